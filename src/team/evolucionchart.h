#pragma once

#include "team/evolucion.h"

#include <QList>
#include <QString>
#include <QWidget>

class QPainter;

// Paints the position chart of its first series over whatever lies behind it. Matchdays after
// `jornada` (the team page's selected matchday) are drawn faint.
class EvolucionChart final : public QWidget {
    Q_OBJECT
public:
    EvolucionChart(QList<Serie> series, QString jornada, QWidget *parent = nullptr);
    Q_DISABLE_COPY_MOVE(EvolucionChart)

    QList<Serie> series;

protected:
    void paintEvent(QPaintEvent *evento) override;

private:
    QString _jornada;
};

// Draws the chart of `serie` on a surface of `superficie` at the painter's origin, its texts in
// `base` and sizes from it: the page's chart and the shared picture alike.
void pintaEvolucion(QPainter &p, const Serie &serie, QSizeF superficie, const QString &jornada,
                    const QFont &base);

// The card with the position chart of `tuEquipo`, sized from the window that holds `pagina` and
// following its resizes; a card with a notice when there is nothing to draw.
QWidget *grafCalificacion(QWidget *pagina);
