/*
 * Paints a five-pointed star on a transparent square and returns it as an icon, with the flag
 * choosing between the two fill colours.
 */
#include "club/estrella.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cmath>

QIcon iconoEstrella(bool favorito) {
    // Drawn large once; the icon engine scales it down sharply for any screen.
    const int lado = 96;
    QPixmap pixmap(lado, lado);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath estrella;
    const QPointF centro(lado / 2.0, lado / 2.0 + 3);
    for (int i = 0; i < 10; ++i) {
        // Even points are tips at radius 45.12, odd ones notches at 18.24. Steps of 36 degrees
        // start at the top, since y grows downwards.
        const double radio = i % 2 == 0 ? lado * 0.47 : lado * 0.19;
        const double angulo = -M_PI / 2 + i * M_PI / 5;
        const QPointF punto = centro + QPointF(radio * std::cos(angulo), radio * std::sin(angulo));
        if (i == 0)
            estrella.moveTo(punto);
        else
            estrella.lineTo(punto);
    }
    estrella.closeSubpath();
    p.fillPath(estrella, favorito ? colorFavorito : colorNoFavorito);
    p.end();
    return QIcon(pixmap);
}
