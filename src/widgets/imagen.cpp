#include "widgets/imagen.h"

#include "imagenes.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImageReader>
#include <QPixmapCache>

namespace {

// An image is shown at most a window wide; no screen needs more pixels than this.
constexpr int ladoMaximoFoto = 8192;
constexpr int memoriaMaximaFotoMiB = 128;

// Known PNGs are read as such, decoded once. Probing their format would load every image
// plugin (the SVG and JPEG libraries with them) on the way to the first frame.
QPixmap png(const QString &ruta) {
    QPixmap imagen;
    if (QPixmapCache::find(ruta, &imagen))
        return imagen;
    QImageReader lector(ruta, "png");
    lector.setAutoDetectImageFormat(false);
    imagen = QPixmap::fromImage(lector.read());
    QPixmapCache::insert(ruta, imagen);
    return imagen;
}

} // namespace

QPixmap imagenPropia(const QString &nombre) {
    return png(imagenes::ruta(nombre));
}

// What the style does for this icon, but its fallback files added as pixmaps: the style adds
// them as files, and an icon made from a file probes its format.
QIcon iconoRecargar() {
    if (QGuiApplication::desktopSettingsAware() && !QIcon::themeName().isEmpty()) {
        const QIcon delTema = QIcon::fromTheme(QStringLiteral("view-refresh"));
        if (!delTema.isNull())
            return delTema;
    }
    QIcon icono;
    for (const int lado : {24, 32})
        icono.addPixmap(png(
            QStringLiteral(":/qt-project.org/styles/commonstyle/images/refresh-%1.png").arg(lado)));
    return icono;
}

QPixmap ajusta(const QPixmap &original, QSize caja, qreal dpr) {
    if (original.isNull() || caja.isEmpty())
        return {};
    QPixmap escalada = original.scaled(caja * dpr, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    escalada.setDevicePixelRatio(dpr);
    return escalada;
}

QPixmap imagenAjustada(const QString &nombre, QSize caja, qreal dpr) {
    return ajusta(imagenPropia(nombre), caja, dpr);
}

QString dibujoAjustado(std::initializer_list<QString> dibujos, QSize caja, qreal dpr) {
    if (dibujos.size() == 0)
        return {};
    const QSize fisica = caja * dpr;
    for (const QString &nombre : dibujos) {
        // The header alone gives the size.
        QImageReader lector(imagenes::ruta(nombre), "png");
        lector.setAutoDetectImageFormat(false);
        const QSize tamano = lector.size();
        if (tamano.isValid() &&
            tamano.scaled(fisica, Qt::KeepAspectRatio).width() <= tamano.width())
            return nombre;
    }
    return *std::prev(dibujos.end());
}

QPixmap imagenAjustada(std::initializer_list<QString> dibujos, QSize caja, qreal dpr) {
    return imagenAjustada(dibujoAjustado(dibujos, caja, dpr), caja, dpr);
}

QImage decodificaImagen(const QByteArray &bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader lector(&buffer);
    lector.setAllocationLimit(memoriaMaximaFotoMiB);
    // The header's size is checked before any pixel is decoded.
    const QSize tamano = lector.size();
    if (!tamano.isValid() || tamano.width() > ladoMaximoFoto || tamano.height() > ladoMaximoFoto)
        return {};
    return lector.read();
}
