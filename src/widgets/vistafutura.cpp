#include "widgets/vistafutura.h"

#include "widgets/indicadorprogreso.h"

#include "widgets/tema.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

VistaFutura::VistaFutura(QWidget *parent) : QStackedWidget(parent) {
    auto *carga = new QWidget(this);
    auto *columna = new QVBoxLayout(carga);
    columna->addWidget(new IndicadorProgreso(carga), 0, Qt::AlignCenter);
    fijaCarga(carga);

    _fallo = new QWidget(this);
    auto *columnaFallo = new QVBoxLayout(_fallo);
    columnaFallo->addStretch(1);
    _error = new QLabel(_fallo);
    _error->setObjectName(QStringLiteral("textoError"));
    // Error texts can carry what a server sent: shown as they are, never as markup.
    _error->setTextFormat(Qt::PlainText);
    _error->setWordWrap(true);
    _error->setAlignment(Qt::AlignCenter);
    _error->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    _error->setFocusPolicy(Qt::StrongFocus);
    _error->setMargin(16);
    columnaFallo->addWidget(_error);
    columnaFallo->addStretch(1);
    addWidget(_fallo);

    fijaDatos(new QWidget(this));
    muestraCarga();
}

void VistaFutura::fijaCarga(QWidget *carga) {
    if (_carga)
        retira(_carga);
    _carga = carga;
    insertWidget(0, _carga);
}

void VistaFutura::fijaDatos(QWidget *datos) {
    const bool visible = _datos && currentWidget() == _datos;
    if (_datos)
        retira(_datos);
    _datos = datos;
    addWidget(_datos);
    if (visible)
        setCurrentWidget(_datos);
}

// The old view may be the sender of what triggered the change: it is taken out of the tree now
// and deleted once control is back in the event loop.
void VistaFutura::retira(QWidget *w) {
    removeWidget(w);
    w->hide();
    w->setParent(nullptr);
    w->deleteLater();
}

void VistaFutura::muestraCarga() {
    setCurrentWidget(_carga);
}
void VistaFutura::muestraDatos() {
    setCurrentWidget(_datos);
}

void VistaFutura::muestraError(const QString &texto) {
    _error->setText(texto);
    _error->setAccessibleName(texto);
    setCurrentWidget(_fallo);
}

bool VistaFutura::muestraFallo() const {
    return currentWidget() == _fallo;
}

void VistaFutura::ofreceReintento() {
    if (_fallo->findChild<QPushButton *>())
        return;
    auto *boton = new QPushButton(QStringLiteral("Reintentar"), _fallo);
    boton->setObjectName(QStringLiteral("botonReintentarCarga"));
    boton->setAccessibleName(boton->text());
    boton->setToolTip(QStringLiteral("Reintentar (F5)"));
    conContorno(boton);
    auto *columna = static_cast<QVBoxLayout *>(_fallo->layout());
    columna->insertWidget(columna->count() - 1, boton, 0, Qt::AlignHCenter);
    connect(boton, &QPushButton::clicked, this, &VistaFutura::reintentar);
}

QString VistaFutura::textoError() const {
    return _error->text();
}

#include "moc_vistafutura.cpp"
