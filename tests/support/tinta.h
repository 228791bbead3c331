#pragma once

#include <QColor>
#include <QImage>

// What an image's text is drawn in, counted by pixel: the highlight colour or plain white, each
// also where antialiasing blends it into a dark background.
struct Tinta {
    int resaltado = 0; // pixels of the highlight's hue, strongly coloured
    int exacta = 0;    // pixels of exactly the highlight colour
    int blanca = 0;    // nearly white, without colour
};

inline Tinta tinta(const QImage &imagen, const QColor &resaltado) {
    Tinta t;
    for (int y = 0; y < imagen.height(); ++y)
        for (int x = 0; x < imagen.width(); ++x) {
            const QColor c = imagen.pixelColor(x, y);
            if (c.rgb() == resaltado.rgb())
                ++t.exacta;
            if (c.hsvSaturationF() > 0.45 && c.valueF() > 0.55 &&
                qAbs(c.hsvHue() - resaltado.hsvHue()) < 12)
                ++t.resaltado;
            else if (c.hsvSaturationF() < 0.12 && c.valueF() > 0.85)
                ++t.blanca;
        }
    return t;
}
