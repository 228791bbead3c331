#include "widgets/barratitulo.h"

#include "widgets/imagen.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QToolButton>

namespace {

// A tool button with its text beside the icon while the bar has room for it, and the icon
// alone in a narrow window: the text never sets how narrow the page can be.
class BotonConTexto final : public QToolButton {
public:
    explicit BotonConTexto(QWidget *parent) : QToolButton(parent) {
        // Tool buttons keep their size hint; this one gives way down to its icon. Its own style
        // stays "icon only", so that its size hints never change with its width.
        setSizePolicy(QSizePolicy::Preferred, sizePolicy().verticalPolicy());
        setToolButtonStyle(Qt::ToolButtonIconOnly);
    }

    // Room for the text beside the icon.
    QSize sizeHint() const override {
        const QSize icono = QToolButton::sizeHint();
        return {icono.width() + fontMetrics().horizontalAdvance(text()) + 8,
                qMax(icono.height(), fontMetrics().height() + 8)};
    }
    QSize minimumSizeHint() const override { return QToolButton::sizeHint(); }

protected:
    void paintEvent(QPaintEvent *) override {
        QStylePainter pintor(this);
        QStyleOptionToolButton opcion;
        initStyleOption(&opcion);
        opcion.toolButtonStyle =
            width() >= sizeHint().width() ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly;
        pintor.drawComplexControl(QStyle::CC_ToolButton, opcion);
    }
};

} // namespace

BarraTitulo::BarraTitulo(const QString &titulo, bool conAtras, QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("barraTitulo"));
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);
    auto *fila = new QHBoxLayout(this);
    fila->setContentsMargins(8, 6, 12, 6);
    if (conAtras) {
        _atras = new QToolButton(this);
        _atras->setObjectName(QStringLiteral("botonAtras"));
        _atras->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
        _atras->setIconSize({24, 24});
        _atras->setAutoRaise(true);
        _atras->setAccessibleName(QStringLiteral("Atrás"));
        _atras->setToolTip(QStringLiteral("Atrás"));
        _atras->setShortcut(QKeySequence::Back);
        connect(_atras, &QToolButton::clicked, this, &BarraTitulo::atras);
        fila->addWidget(_atras);
    }
    _titulo = new QLabel(titulo, this);
    _titulo->setObjectName(QStringLiteral("titulo"));
    // Team names come from the services: shown as they are, never as markup.
    _titulo->setTextFormat(Qt::PlainText);
    QFont f = _titulo->font();
    f.setPixelSize(20);
    f.setWeight(QFont::Medium);
    _titulo->setFont(f);
    fila->addWidget(_titulo, 1);
}

void BarraTitulo::fijaTitulo(const QString &titulo) {
    _titulo->setText(titulo);
}

QToolButton *BarraTitulo::ponActualizar() {
    if (_actualizar)
        return _actualizar;
    _actualizar = new QToolButton(this);
    _actualizar->setObjectName(QStringLiteral("botonActualizar"));
    _actualizar->setIcon(iconoRecargar());
    _actualizar->setIconSize({24, 24});
    _actualizar->setAutoRaise(true);
    _actualizar->setAccessibleName(QStringLiteral("Actualizar"));
    _actualizar->setToolTip(QStringLiteral("Actualizar (F5)"));
    _actualizar->setShortcut(QKeySequence(Qt::Key_F5));
    connect(_actualizar, &QToolButton::clicked, this, &BarraTitulo::actualizar);
    auto *fila = static_cast<QBoxLayout *>(layout());
    // Before the crest when there is one: the crest stays at the end.
    const int indice = _escudo ? fila->indexOf(_escudo) : fila->count();
    fila->insertWidget(indice, _actualizar);
    return _actualizar;
}

QToolButton *BarraTitulo::ponExportar() {
    if (_exportar)
        return _exportar;
    const QString texto = QStringLiteral("Exportar calendario…");
    _exportar = new BotonConTexto(this);
    _exportar->setObjectName(QStringLiteral("botonExportar"));
    _exportar->setText(texto);
    _exportar->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    _exportar->setIconSize({20, 20});
    _exportar->setAutoRaise(true);
    _exportar->setAccessibleName(texto);
    _exportar->setToolTip(texto);
    // Tool buttons take no focus from Tab by default; this one has no shortcut of its own.
    _exportar->setFocusPolicy(Qt::StrongFocus);
    connect(_exportar, &QToolButton::clicked, this, &BarraTitulo::exportar);
    auto *fila = static_cast<QBoxLayout *>(layout());
    // Before the refresh and the crest, which stay at the end.
    const int indice = _actualizar ? fila->indexOf(_actualizar)
                       : _escudo   ? fila->indexOf(_escudo)
                                   : fila->count();
    fila->insertWidget(indice, _exportar);
    return _exportar;
}

BotonCompartir *BarraTitulo::ponCompartir(BotonCompartir::HazLamina hazLamina) {
    if (_compartir)
        return _compartir;
    _compartir = new BotonCompartir(std::move(hazLamina), this);
    auto *fila = static_cast<QBoxLayout *>(layout());
    QWidget *despues = _actualizar ? static_cast<QWidget *>(_actualizar) : _escudo;
    fila->insertWidget(despues ? fila->indexOf(despues) : fila->count(), _compartir);
    return _compartir;
}

void BarraTitulo::ponEscudo() {
    if (_escudo)
        return;
    _escudo = new QLabel(this);
    _escudo->setObjectName(QStringLiteral("escudo"));
    _escudo->setAccessibleName(QStringLiteral("Escudo del club"));
    _escudo->setPixmap(
        imagenAjustada({QStringLiteral("escudo120.png"), QStringLiteral("escudo.png")}, {40, 40},
                       devicePixelRatioF()));
    layout()->addWidget(_escudo);
}

#include "moc_barratitulo.cpp"
