#include "widgets/barratitulo.h"

#include "widgets/imagen.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QToolButton>

namespace {

// A tool button with its text beside the icon while the bar has room for it, and the icon
// alone in a narrow window: the text never sets how narrow the page can be.
class BotonConTexto final : public QToolButton {
public:
    explicit BotonConTexto(QWidget *parent) : QToolButton(parent) {
        // Tool buttons keep their size hint; this one gives way down to its icon.
        setSizePolicy(QSizePolicy::Preferred, sizePolicy().verticalPolicy());
    }

    QSize sizeHint() const override {
        mide();
        return _conTexto;
    }
    QSize minimumSizeHint() const override {
        mide();
        return _soloIcono;
    }

protected:
    void resizeEvent(QResizeEvent *e) override {
        mide();
        setToolButtonStyle(width() >= _conTexto.width() ? Qt::ToolButtonTextBesideIcon
                                                        : Qt::ToolButtonIconOnly);
        QToolButton::resizeEvent(e);
    }
    void changeEvent(QEvent *e) override {
        if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange)
            _conTexto = {};
        QToolButton::changeEvent(e);
    }

private:
    // Both sizes, taken from the button itself in each style.
    void mide() const {
        if (_conTexto.isValid())
            return;
        auto *boton = const_cast<BotonConTexto *>(this);
        const Qt::ToolButtonStyle estilo = toolButtonStyle();
        boton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        _conTexto = QToolButton::sizeHint();
        boton->setToolButtonStyle(Qt::ToolButtonIconOnly);
        _soloIcono = QToolButton::sizeHint();
        boton->setToolButtonStyle(estilo);
    }

    mutable QSize _conTexto;
    mutable QSize _soloIcono;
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
    _actualizar->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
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
    _exportar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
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
