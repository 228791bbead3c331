/*
 * Keeps the pages in a QStackedWidget used as a stack, where the last index is the top. Adding,
 * replacing or removing a page also moves the keyboard focus to the page that becomes visible. The
 * window's size is copied to variables outside the class whenever it is shown or resized.
 */
#include "app/ventana.h"

#include "core/ajustes.h"
#include "core/compartido.h"

#include <QStackedWidget>

Ventana::Ventana(QWidget *parent) : QMainWindow(parent), _pila(new QStackedWidget(this)) {
    setWindowTitle(ajustes::nombreClub());
    setCentralWidget(_pila);
    resize(1000, 800);
}

void Ventana::push(QWidget *pagina) {
    _pila->addWidget(pagina);
    _pila->setCurrentWidget(pagina);
    pagina->setFocus();
}

void Ventana::replaceTop(QWidget *pagina) {
    QWidget *anterior = paginaActual();
    // The old page is read before this call, since push changes the current one; pushing first
    // also keeps the stack from being empty in between.
    push(pagina);
    if (anterior) {
        _pila->removeWidget(anterior);
        anterior->deleteLater();
    }
}

void Ventana::pop() {
    // The home page stays at the bottom.
    if (_pila->count() <= 1)
        return;
    QWidget *arriba = paginaActual();
    _pila->removeWidget(arriba);
    // removeWidget only takes the page out of the stack. Deletion waits for the event loop,
    // because the page's own signal may have led here.
    arriba->deleteLater();
    _pila->setCurrentIndex(_pila->count() - 1);
    if (QWidget *w = paginaActual())
        w->setFocus();
}

QWidget *Ventana::paginaActual() const {
    return _pila->currentWidget();
}
QList<QWidget *> Ventana::paginasAbiertas() const {
    QList<QWidget *> r;
    for (int i = 0; i < _pila->count(); ++i)
        r << _pila->widget(i);
    return r;
}

void Ventana::aparece() {
    if (isMinimized())
        showNormal();
    else
        show();
    raise();
    activateWindow();
}

int Ventana::paginas() const {
    return _pila->count();
}

// Recorded here rather than by a page, so that it is right whichever page is on top.
void Ventana::anotaTamano() {
    screenWidth = width();
    screenHeight = height();
}

void Ventana::resizeEvent(QResizeEvent *e) {
    QMainWindow::resizeEvent(e);
    anotaTamano();
}

void Ventana::showEvent(QShowEvent *e) {
    QMainWindow::showEvent(e);
    anotaTamano();
}

#include "moc_ventana.cpp"
