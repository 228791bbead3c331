/*
 * Stacks a loading view, a data view and a failure view, and shows one at a time. The constructor
 * puts an empty widget in the data place, so muestraDatos has something to show before the first
 * fijaDatos. The failure view is built by the first muestraError and then reused. Its retry button
 * emits reintentar and leaves the loading to whoever listens.
 */
#include "widgets/vistafutura.h"

#include "widgets/indicadorprogreso.h"

#include "widgets/tema.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QWidget *cargaPorDefecto() {
    // Made without a parent; adding it to the stack gives it one.
    auto *carga = new QWidget;
    auto *columna = new QVBoxLayout(carga);
    columna->addWidget(new IndicadorProgreso(carga), 0, Qt::AlignCenter);
    return carga;
}

} // namespace

VistaFutura::VistaFutura(QWidget *parent) : VistaFutura(cargaPorDefecto(), parent) {}

VistaFutura::VistaFutura(QWidget *carga, QWidget *parent) : QStackedWidget(parent), _carga(carga) {
    addWidget(_carga);
    fijaDatos(new QWidget(this));
    muestraCarga();
}

void VistaFutura::creaFallo() {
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
    if (_conReintento)
        anadeReintento();
    addWidget(_fallo);
}

void VistaFutura::fijaDatos(QWidget *datos) {
    // Asked before the old view leaves, because removing the current page makes the stack pick
    // another. Without it, replacing data on screen would leave the user on a different view.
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
    // The stack only forgets the page: it stays a child until the parent is cleared below.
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
    if (!_fallo)
        creaFallo();
    _error->setText(texto);
    // Gives screen readers the same text as the one shown.
    _error->setAccessibleName(texto);
    setCurrentWidget(_fallo);
}

bool VistaFutura::muestraFallo() const {
    return _fallo && currentWidget() == _fallo;
}

// May come before or after the first failure: the flag makes creaFallo add the button later, and
// an existing failure view gets it now. Repeated calls add no second button.
void VistaFutura::ofreceReintento() {
    if (_conReintento)
        return;
    _conReintento = true;
    if (_fallo)
        anadeReintento();
}

QPushButton *botonReintentar(const QString &nombre, QWidget *padre) {
    auto *boton = new QPushButton(QStringLiteral("Reintentar"), padre);
    boton->setObjectName(nombre);
    boton->setAccessibleName(boton->text());
    boton->setToolTip(QStringLiteral("Reintentar (F5)"));
    conContorno(boton);
    return boton;
}

void VistaFutura::anadeReintento() {
    auto *boton = botonReintentar(QStringLiteral("botonReintentarCarga"), _fallo);
    auto *columna = static_cast<QVBoxLayout *>(_fallo->layout());
    // The column holds stretch, label, stretch, so count() - 1 is 2: the button goes under the
    // text and above the last stretch, and the group stays centred.
    columna->insertWidget(columna->count() - 1, boton, 0, Qt::AlignHCenter);
    // Added to a failure already on screen, it shows with it.
    boton->show();
    connect(boton, &QPushButton::clicked, this, &VistaFutura::reintentar);
}

// Gives the last error even after another view is shown, as the label is not cleared; empty if
// none has happened. Use muestraFallo to learn whether it is on screen.
QString VistaFutura::textoError() const {
    return _error ? _error->text() : QString();
}

#include "moc_vistafutura.cpp"
