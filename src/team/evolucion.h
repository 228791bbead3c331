#pragma once

#include <QJsonArray>
#include <QLineF>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <functional>

// The team's league position per matchday, both lists in the service's order and of equal length.
struct Serie {
    QList<int> jornadas;
    QList<int> posiciones;
};

// The series of a `progreso` list. Elements whose `jornada` or `posicion` is missing or not a
// whole number (digits only, at most 999) are left out.
Serie serieProgreso(const QJsonArray &progreso);

// What a stroke is drawn with.
enum class Pintura {
    Eje,     // axes and ticks
    Rejilla, // grid lines
    Solida,  // the series up to the selected matchday
    Tenue,   // the series after it
};

struct Trazo {
    QLineF linea;
    Pintura pintura;
};

// A white text centred in `caja`, whose size is the laid-out size rounded up.
struct Rotulo {
    QString texto;
    QRectF caja;
    double escala = 1.0;
};

// A text drawn in a box of `tamano` with its top left at `origen`, after turning the drawing
// about `origen` by `angulo` radians.
struct RotuloGirado {
    QString texto;
    QPointF origen;
    QSizeF tamano;
    double angulo = 0;
};

// Everything the chart draws, in coordinates of its surface (origin top left, y downwards).
struct DibujoEvolucion {
    static constexpr double radioPunto = 4.0;

    QList<Trazo> trazos;
    QList<QPointF> puntos; // filled circles of radioPunto
    QList<Rotulo> rotulos;
    RotuloGirado rotuloPosicion;
};

// Laid-out size of a text at `escala` times the normal text size.
using MideTexto = std::function<QSizeF(const QString &texto, double escala)>;

// The chart of `serie` on a surface of `superficie`; matchdays after `jornada` (when it is a
// number) are faint and without points. Nothing for an empty series.
DibujoEvolucion dibujaEvolucion(const Serie &serie, QSizeF superficie, const QString &jornada,
                                const MideTexto &mide);

// The chart in words for screen readers: the position at the selected matchday, the best and
// worst positions up to it and which matchdays are drawn faint.
QString describeEvolucion(const Serie &serie, const QString &jornada);

// Side S of the chart's box (S wide, 0.8 S high) for a window of `ventana`; never negative.
double ladoEvolucion(QSizeF ventana);
