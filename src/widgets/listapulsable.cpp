/*
 * Gives a list without selection or editing one way to open items: the view's own clicks and an
 * opening key on a valid current item both end in pulsado(). Other keys keep their usual effect in
 * the view.
 */
#include "widgets/listapulsable.h"

#include <QKeyEvent>

bool esPulsacion(const QKeyEvent *e) {
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
    case Qt::Key_Select:
        // Enter on the numeric pad carries KeypadModifier, so it has to pass too; with Shift, Ctrl
        // or Alt held the key doesn't count.
        return e->modifiers() == Qt::NoModifier || e->modifiers() == Qt::KeypadModifier;
    default:
        return false;
    }
}

ListaPulsable::ListaPulsable(QWidget *parent) : QListView(parent) {
    setUniformItemSizes(true);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_Hover);
    viewport()->setBackgroundRole(QPalette::Window);
    connect(this, &QListView::clicked, this, &ListaPulsable::pulsado);
}

void ListaPulsable::disponAhora() {
    // Items are placed first because the scroll ranges follow from the content's size.
    executeDelayedItemsLayout();
    updateGeometries();
}

void ListaPulsable::keyPressEvent(QKeyEvent *e) {
    if (esPulsacion(e) && currentIndex().isValid()) {
        Q_EMIT pulsado(currentIndex());
        return;
    }
    QListView::keyPressEvent(e);
}

#include "moc_listapulsable.cpp"
