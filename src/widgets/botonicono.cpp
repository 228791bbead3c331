/*
 * Draws a tool button as its label alone, inside a margin of `bordePanel` on each side that is
 * left to the focus ring.
 */
#include "widgets/botonicono.h"

#include "widgets/tema.h"

#include <QPainter>
#include <QStyleOptionToolButton>

namespace {

// The slack around the icon inside the ring's room.
constexpr int holgura = 3;
constexpr qreal radio = 6;

} // namespace

BotonIcono::BotonIcono(QWidget *parent) : QToolButton(parent) {
    setAutoRaise(true);
}

QSize BotonIcono::sizeHint() const {
    const int lado = 2 * bordePanel + holgura;
    return iconSize() + QSize(lado, lado);
}

void BotonIcono::paintEvent(QPaintEvent *) {
    QPainter p(this);
    QStyleOptionToolButton opcion;
    initStyleOption(&opcion);
    // The margin that sizeHint() reserves, kept with or without focus, so the icon does not move
    // when the ring appears.
    opcion.rect = rect().adjusted(bordePanel, bordePanel, -bordePanel, -bordePanel);
    style()->drawControl(QStyle::CE_ToolButtonLabel, &opcion, &p, this);
    if (hasFocus())
        pintaAnillo(p, rect(), radio, bordePanel);
}
