/*
 * Turns a 270-degree arc while the widget is on show: showing starts a timer, each tick moves the
 * angle on and asks for a repaint, and hiding stops the ticks.
 */
#include "widgets/indicadorprogreso.h"

#include "widgets/tema.h"

#include <QPainter>
#include <QTimerEvent>

IndicadorProgreso::IndicadorProgreso(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("indicadorProgreso"));
    setAccessibleName(QStringLiteral("Cargando"));
    setFixedSize(sizeHint());
}

void IndicadorProgreso::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(colorResaltado, 4.0, Qt::SolidLine, Qt::RoundCap);
    p.setPen(pen);
    // The inset leaves room for the 4-wide pen, which reaches 2 beyond the arc's line.
    const QRectF caja = QRectF(rect()).adjusted(4, 4, -4, -4);
    // Qt angles are in 1/16 degree, counter-clockwise.
    p.drawArc(caja, -_angulo * 16, 270 * 16);
}

void IndicadorProgreso::timerEvent(QTimerEvent *e) {
    if (e->timerId() != _reloj.timerId())
        return QWidget::timerEvent(e);
    // 12 degrees every 33 ms make a turn in 30 ticks, about a second.
    _angulo = (_angulo + 12) % 360;
    update();
}

void IndicadorProgreso::showEvent(QShowEvent *) {
    _reloj.start(33, this);
}
void IndicadorProgreso::hideEvent(QHideEvent *) {
    _reloj.stop();
}

#include "moc_indicadorprogreso.cpp"
