/*
 * Scales a picture to fit a box, keeping its proportions: a 40x40 box at ratio 2 gives at most
 * 80x80 pixels, drawn as 40x40.
 */
#include "app/imagen.h"

#include "imagenes.h"

QPixmap ajusta(const QPixmap &original, QSize caja, qreal dpr) {
    if (original.isNull() || caja.isEmpty())
        return {};
    QPixmap escalada = original.scaled(caja * dpr, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    escalada.setDevicePixelRatio(dpr);
    return escalada;
}

QPixmap imagenAjustada(const QString &nombre, QSize caja, qreal dpr) {
    return ajusta(QPixmap(imagenes::ruta(nombre)), caja, dpr);
}
