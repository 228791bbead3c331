/*
 * Draws team crests and portraits of people in memory and returns them as PNG bytes. Pattern and
 * colours follow from the numeric id and, for crests, the kit's colours, with no random draw, so
 * the same data gives the same picture. An id that is not a number reads as 0.
 */
#include "imagenes.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <cmath>

namespace muestra {

namespace {

// Splits a text such as #1B7A3A/#FFFFFF and skips parts that are no colour. The list is never
// empty, which first(), last() and the modulo in pngEscudo rely on.
QList<QColor> coloresDe(const QString &rgb) {
    QList<QColor> lista;
    for (const QString &parte : rgb.split(u'/', Qt::SkipEmptyParts)) {
        const QColor c = QColor::fromString(parte.trimmed());
        if (c.isValid())
            lista.append(c);
    }
    if (lista.isEmpty())
        lista.append(Qt::gray);
    return lista;
}

QByteArray png(const QImage &imagen) {
    QByteArray datos;
    QBuffer buffer(&datos);
    buffer.open(QIODevice::WriteOnly);
    imagen.save(&buffer, "PNG");
    return datos;
}

// The sides are straight for 55% of the height, then two curves meet at the bottom centre: in the
// frame below, at (80, 184).
QPainterPath escudo(const QRectF &r) {
    QPainterPath p;
    p.moveTo(r.left(), r.top());
    p.lineTo(r.right(), r.top());
    p.lineTo(r.right(), r.top() + r.height() * 0.55);
    p.quadTo(r.right(), r.bottom() - r.height() * 0.12, r.center().x(), r.bottom());
    p.quadTo(r.left(), r.bottom() - r.height() * 0.12, r.left(), r.top() + r.height() * 0.55);
    p.closeSubpath();
    return p;
}

} // namespace

QByteArray pngEscudo(const Equipo &equipo) {
    QImage imagen(160, 192, QImage::Format_ARGB32_Premultiplied);
    imagen.fill(Qt::transparent);
    QPainter p(&imagen);
    p.setRenderHint(QPainter::Antialiasing);

    const QList<QColor> camiseta = coloresDe(equipo.equipacion.camisetaRgb);
    const QList<QColor> medias = coloresDe(equipo.equipacion.mediasRgb);
    const QRectF marco(8, 8, 144, 176);
    const QPainterPath forma = escudo(marco);
    p.setClipPath(forma);
    // Fixes the pattern for each team: 104203 leaves 1 and gets the diagonal halves.
    const int dibujo = int(equipo.id.toLongLong() % 3);
    if (dibujo == 0) {
        // Vertical stripes in the shirt's colours.
        const int franjas = 6;
        for (int i = 0; i < franjas; ++i)
            p.fillRect(QRectF(marco.left() + i * marco.width() / franjas, marco.top(),
                              marco.width() / franjas + 1, marco.height()),
                       camiseta.at(i % camiseta.size()));
    } else if (dibujo == 1) {
        // Halved diagonally.
        p.fillRect(marco, camiseta.first());
        QPainterPath mitad;
        mitad.moveTo(marco.topRight());
        mitad.lineTo(marco.bottomRight());
        mitad.lineTo(marco.bottomLeft());
        mitad.closeSubpath();
        // A one-colour shirt takes the last sock colour for its second half.
        p.fillPath(mitad, camiseta.last() == camiseta.first() ? medias.last() : camiseta.last());
    } else {
        // A plain field with a band across it.
        p.fillRect(marco, camiseta.first());
        p.fillRect(QRectF(marco.left(), marco.top() + marco.height() * 0.38, marco.width(),
                          marco.height() * 0.18),
                   medias.size() > 1 ? medias.at(1) : QColor(Qt::white));
    }
    // Clipping must end here, or it would cut off the outer half of the outline, 3 of its 6
    // pixels.
    p.setClipping(false);
    // A ball in the middle, and the outline.
    const QPointF centro(marco.center().x(), marco.top() + marco.height() * 0.47);
    p.setPen(QPen(Qt::black, 3));
    p.setBrush(Qt::white);
    p.drawEllipse(centro, 22, 22);
    // A ball: a black pentagon with seams running out to the edge.
    QPolygonF pentagono;
    for (int i = 0; i < 5; ++i) {
        // Starts at the top, as y grows downwards. Corners lie 9 from the centre and seams end at
        // 9 * 2.4 = 21.6, just inside the radius of 22.
        const double a = qDegreesToRadians(-90.0 + 72.0 * i);
        pentagono << centro + QPointF(std::cos(a), std::sin(a)) * 9.0;
    }
    p.setPen(QPen(Qt::black, 2));
    for (const QPointF &v : std::as_const(pentagono))
        p.drawLine(v, centro + (v - centro) * 2.4);
    p.setBrush(Qt::black);
    p.drawPolygon(pentagono);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(30, 30, 30), 6));
    p.drawPath(forma);
    p.end();
    return png(imagen);
}

QByteArray pngFoto(const Persona &persona) {
    // Must not be negative, as it indexes pieles through the remainder by 4.
    const qlonglong semilla = persona.id.toLongLong();
    QImage imagen(240, 300, QImage::Format_RGB32);
    imagen.fill(QColor::fromHsv(int(semilla * 37 % 360), 60, 225));
    QPainter p(&imagen);
    p.setRenderHint(QPainter::Antialiasing);
    static const QColor pieles[] = {QColor(241, 194, 167), QColor(224, 172, 135),
                                    QColor(198, 134, 96), QColor(141, 85, 54)};
    const QColor piel = pieles[semilla % 4];
    const QColor ropa = persona.esJugador ? QColor(27, 122, 58) : QColor(40, 40, 60);
    p.setPen(Qt::NoPen);
    p.setBrush(ropa);
    // Reaches below the picture's edge at 300, so only the shoulders show.
    p.drawEllipse(QRectF(30, 200, 180, 180));
    p.setBrush(piel);
    p.drawRect(QRectF(100, 160, 40, 50));
    p.drawEllipse(QRectF(70, 60, 100, 120));
    p.setBrush(QColor::fromHsv(int(semilla * 11 % 40), 120, 40 + int(semilla % 5) * 20));
    // Qt counts sixteenths of a degree, so this is the upper half of the ellipse.
    p.drawChord(QRectF(66, 52, 108, 90), 0, 180 * 16);
    p.end();
    return png(imagen);
}

} // namespace muestra
