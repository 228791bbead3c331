#pragma once

#include "widgets/lamina.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>

// A sheet printed to a PDF through QPrinter, and the first page of that PDF as Ghostscript
// renders it: what the paper shows, not what the painter was asked for.
struct PaginaRenderizada {
    QImage pagina;
    // Sheet units to the page image's pixels.
    QPointF origen;
    double escala = 1;
    // Where the printable area ends: a row that would cross it went on to the next page.
    double fin = 0;
    QString error;

    QRectF enPagina(const QRectF &caja) const {
        return {origen + caja.topLeft() * escala, caja.size() * escala};
    }
};

inline PaginaRenderizada imprimeEnImagen(const lamina::Lamina &l, int ppp = 150) {
    PaginaRenderizada r;
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("hoja.pdf"));
    const QString png = dir.filePath(QStringLiteral("hoja.png"));
    QPrinter impresora(QPrinter::HighResolution);
    impresora.setOutputFormat(QPrinter::PdfFormat);
    impresora.setOutputFileName(pdf);
    impresora.setPageSize(QPageSize(QPageSize::A4));
    lamina::imprime(l, impresora);

    const QString gs = QStandardPaths::findExecutable(QStringLiteral("gs"));
    if (gs.isEmpty()) {
        r.error = QStringLiteral("gs (ghostscript) is not installed: make deps");
        return r;
    }
    QProcess proceso;
    proceso.start(gs, {QStringLiteral("-q"), QStringLiteral("-dNOPAUSE"), QStringLiteral("-dBATCH"),
                       QStringLiteral("-dSAFER"), QStringLiteral("-sDEVICE=png16m"),
                       QStringLiteral("-dFirstPage=1"), QStringLiteral("-dLastPage=1"),
                       QStringLiteral("-dTextAlphaBits=4"), QStringLiteral("-dGraphicsAlphaBits=4"),
                       QStringLiteral("-r%1").arg(ppp), u"-sOutputFile="_qs + png, pdf});
    if (!proceso.waitForFinished(60000) || proceso.exitCode() != 0) {
        r.error = QString::fromUtf8(proceso.readAllStandardError());
        return r;
    }
    r.pagina = QImage(png).convertToFormat(QImage::Format_RGB32);
    const QRectF area = impresora.pageLayout().paintRect(QPageLayout::Point);
    const double puntoAPixel = ppp / 72.0;
    r.origen = area.topLeft() * puntoAPixel;
    r.escala = area.width() / lamina::ancho * puntoAPixel;
    r.fin = area.bottom() * puntoAPixel;
    return r;
}

// WCAG's relative luminance and contrast ratio.
inline double luminancia(QColor c) {
    const auto canal = [](double v) {
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * canal(c.redF()) + 0.7152 * canal(c.greenF()) + 0.0722 * canal(c.blueF());
}

inline double contraste(QColor a, QColor b) {
    const double la = luminancia(a), lb = luminancia(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

// What a text's box shows: its background (the commonest colour) and its ink (the pixel that
// stands out most from it).
struct TintaCaja {
    QColor fondo;
    QColor tinta;
};

inline TintaCaja tintaCaja(const QImage &pagina, const QRect &caja) {
    QHash<QRgb, int> cuantos;
    const QRect dentro = caja.intersected(pagina.rect());
    for (int y = dentro.top(); y <= dentro.bottom(); ++y)
        for (int x = dentro.left(); x <= dentro.right(); ++x)
            ++cuantos[pagina.pixel(x, y)];
    TintaCaja r;
    int mas = -1;
    for (auto i = cuantos.cbegin(); i != cuantos.cend(); ++i)
        if (i.value() > mas) {
            mas = i.value();
            r.fondo = QColor::fromRgb(i.key());
        }
    r.tinta = r.fondo;
    for (auto i = cuantos.cbegin(); i != cuantos.cend(); ++i)
        if (contraste(QColor::fromRgb(i.key()), r.fondo) > contraste(r.tinta, r.fondo))
            r.tinta = QColor::fromRgb(i.key());
    return r;
}

// The texts of the sheet's first printed page that are not dark ink on a light background with a
// contrast ratio of at least 4.5, each with what it showed; empty when all read.
inline QStringList textosIlegibles(const lamina::Lamina &l, const PaginaRenderizada &hoja) {
    QStringList r;
    for (const lamina::Colocado &c : lamina::dispon(l).textos) {
        const QRect caja = hoja.enPagina(c.caja).toAlignedRect();
        if (caja.bottom() > hoja.fin)
            continue; // on a later page
        const TintaCaja t = tintaCaja(hoja.pagina, caja);
        if (luminancia(t.fondo) < 0.5 || luminancia(t.tinta) >= luminancia(t.fondo) ||
            contraste(t.tinta, t.fondo) < 4.5)
            r << QStringLiteral("%1: ink %2 on %3").arg(c.texto, t.tinta.name(), t.fondo.name());
    }
    return r;
}
