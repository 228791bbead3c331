#pragma once

#include <QByteArray>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QString>

#include <initializer_list>

// An application image ("assets/images/<nombre>") as drawn, decoded once per run.
QPixmap imagenPropia(const QString &nombre);

// Qt's reload icon, the one the style gives: the desktop theme's when it has one, else the
// style's own drawings, read as the PNGs they are.
QIcon iconoRecargar();

// An application image scaled to fit `caja` (logical pixels) with
// its proportions kept, sharp at the screen's device pixel ratio.
QPixmap imagenAjustada(const QString &nombre, QSize caja, qreal dpr);

// Of an image drawn at several sizes, named smallest first, the first drawing that needs no
// enlarging to fill `caja` at `dpr` (the largest when none is enough).
QString dibujoAjustado(std::initializer_list<QString> dibujos, QSize caja, qreal dpr);
// imagenAjustada of that drawing: only that one is decoded.
QPixmap imagenAjustada(std::initializer_list<QString> dibujos, QSize caja, qreal dpr);

// The same for an image already in memory.
QPixmap ajusta(const QPixmap &original, QSize caja, qreal dpr);

// Decodes image bytes from the web (photos, crests); a null image when they are no image or too
// large to decode.
QImage decodificaImagen(const QByteArray &bytes);
