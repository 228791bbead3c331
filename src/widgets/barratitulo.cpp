#include "widgets/barratitulo.h"

#include "widgets/imagen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QToolButton>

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
