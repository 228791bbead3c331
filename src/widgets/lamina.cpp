/*
 * Lays a sheet out in one pass and paints it into a picture or onto printer pages. planifica()
 * measures header, rows and footer from top to bottom; dispon() hands out that geometry and
 * imagen() paints it as one piece. paginas() and imprime() share reparte(), so the page split that
 * is reported is the one that is printed. The builders at the end turn models, delegates and
 * headings into rows, of which the layout needs only the heights and texts.
 */
#include "widgets/lamina.h"

#include "core/ajustes.h"
#include "core/reloj.h"
#include "widgets/imagen.h"
#include "widgets/tema.h"
#include "widgets/temaimpreso.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemModel>
#include <QBrush>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QStyleOptionViewItem>
#include <QTimeZone>

namespace lamina {

namespace {

constexpr double ladoEscudo = 56;
constexpr double separacionEscudo = 14;
constexpr double escalaClub = 1.35;
constexpr double escalaTitulo = 1.15;
constexpr double escalaSubtitulo = 0.95;
constexpr double escalaPie = 0.85;
// The base text size, in pixels.
constexpr int tamanoBase = 15;

QFont fuenteDe(const Texto &t) {
    QFont f = fuente(t.escala);
    f.setBold(t.negrita);
    return f;
}

QPixmap pixmapEscudo(qreal dpr) {
    // Drawings go from small to large, the order dibujoAjustado() expects; the square needs 56
    // pixels a side at a ratio of 1, 112 in the picture and 224 in print.
    return imagenAjustada({QStringLiteral("escudo120.png"), QStringLiteral("escudo.png")},
                          QSize(int(ladoEscudo), int(ladoEscudo)), dpr);
}

// The crest fitted in its square, centred, keeping its proportions.
QRectF cajaEscudo(QPointF origen) {
    // Without a crest the whole square is kept, so the header lays out the same. A 60 x 120 crest
    // becomes 28 x 56, moved 14 to the right to be centred.
    const QPixmap escudo = pixmapEscudo(1);
    QSizeF tamano = escudo.isNull() ? QSizeF(ladoEscudo, ladoEscudo)
                                    : escudo.deviceIndependentSize().scaled(ladoEscudo, ladoEscudo,
                                                                            Qt::KeepAspectRatio);
    return {origen + QPointF((ladoEscudo - tamano.width()) / 2, (ladoEscudo - tamano.height()) / 2),
            tamano};
}

// The texts of the header and the footer, with their fonts, in the order of Disposicion::textos.
struct TextoFijo {
    QRectF caja;
    QString texto;
    QFont fuente;
    QColor color;
};

// The public layout plus what only painting needs: the fonts and colours of header and footer,
// which `d` leaves out.
struct Plan {
    Disposicion d;
    // Where the rows start, under the header.
    double inicioFilas = 0;
    QList<TextoFijo> cabecera;
    TextoFijo pie;
};

// `y` runs down the sheet and each block starts where the one before it ended, so the order of
// these steps is the order on the sheet.
Plan planifica(const Lamina &l) {
    Plan plan;
    Disposicion &d = plan.d;
    d.escudo = cajaEscudo({margen, margen});
    // 20 + 56 + 14 puts the header texts at x = 90, which leaves them 540 - 90 - 20 = 430 units to
    // wrap in.
    const double x = margen + ladoEscudo + separacionEscudo;
    const double anchoTextos = ancho - x - margen;
    double y = margen;
    // Adds a header text below the previous one. An empty text takes neither height nor gap; the
    // 1e6 is just a height that wrapping won't reach, so the measured height is the one the text
    // needs.
    const auto anade = [&](const QString &texto, double escala, bool negrita, QColor color) {
        if (texto.isEmpty())
            return;
        QFont f = fuente(escala);
        f.setBold(negrita);
        const double alto = QFontMetricsF(f)
                                .boundingRect(QRectF(0, 0, anchoTextos, 1e6),
                                              Qt::TextWordWrap | Qt::AlignLeft, texto)
                                .height();
        plan.cabecera.append({QRectF(x, y, anchoTextos, alto), texto, f, color});
        y += alto + 2;
    };
    anade(ajustes::nombreClub(), escalaClub, true, Qt::white);
    anade(l.titulo, escalaTitulo, false, colorResaltado);
    anade(l.subtitulo, escalaSubtitulo, false, tarjetaLista::tenue);
    // The rows clear both the texts and the crest, whichever reaches lower, so they never start
    // above 20 + 56 + 14 = 90.
    y = qMax(y, margen + ladoEscudo) + 14;
    plan.inicioFilas = y;

    for (const Fila &f : l.filas) {
        d.filas.append(QRectF(margen, y, anchoContenido, f.alto));
        y += f.alto;
    }
    y += 12;
    const QFont fPie = fuente(escalaPie);
    const QString linea = lineaDatos(l.datosDe, reloj::zona());
    const double altoPie = QFontMetricsF(fPie)
                               .boundingRect(QRectF(0, 0, anchoContenido, 1e6),
                                             Qt::TextWordWrap | Qt::AlignLeft, linea)
                               .height();
    // On a short sheet the footer drops to the bottom of the minimum height: with 540 and a footer
    // 16 high it starts at 540 - 16 - 20 = 504. Taller content leaves `y` as it is.
    y = qMax(y, l.altoMinimo - altoPie - margen);
    plan.pie = {QRectF(margen, y, anchoContenido, altoPie), linea, fPie, tarjetaLista::tenue};
    y += altoPie + margen;
    d.tamano = QSizeF(ancho, std::ceil(y));

    for (const TextoFijo &t : plan.cabecera)
        d.textos.append({t.caja, t.texto});
    // Row texts come in row coordinates and are moved to the sheet's here. Those that `pinta`
    // draws have no known place, so they get the box of the whole row.
    for (qsizetype i = 0; i < l.filas.size(); ++i) {
        const QRectF &caja = d.filas[i];
        for (const Texto &t : l.filas[i].textos)
            d.textos.append({t.caja.translated(caja.topLeft()), t.texto});
        for (const QString &t : l.filas[i].textosPintados)
            d.textos.append({caja, t});
    }
    d.textos.append({plan.pie.caja, plan.pie.texto});
    return plan;
}

void pintaTextoFijo(QPainter &p, const TextoFijo &t) {
    p.setFont(t.fuente);
    p.setPen(t.color);
    p.drawText(t.caja, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, t.texto);
}

void pintaCabecera(QPainter &p, const Plan &plan, qreal dpr) {
    // The target box is in sheet units and the source in the pixmap's own pixels, so a crest made
    // for any ratio lands in the same place.
    const QPixmap escudo = pixmapEscudo(dpr);
    if (!escudo.isNull())
        p.drawPixmap(plan.d.escudo, escudo, QRectF(escudo.rect()));
    for (const TextoFijo &t : plan.cabecera)
        pintaTextoFijo(p, t);
}

void pintaFila(QPainter &p, const Fila &fila, const QRectF &caja) {
    // Whatever pen, clip or transform `pinta` leaves behind must not reach the texts or the next
    // row.
    p.save();
    if (fila.pinta)
        fila.pinta(p, caja);
    p.restore();
    for (const Texto &t : fila.textos) {
        const QFont f = fuenteDe(t);
        const QRectF c = t.caja.translated(caja.topLeft());
        p.setFont(f);
        p.setPen(t.color);
        // A text that wraps was given the height it needs; any other is cut to its box.
        p.drawText(c, t.alineacion,
                   t.alineacion & Qt::TextWordWrap
                       ? t.texto
                       : QFontMetricsF(f).elidedText(t.texto, Qt::ElideRight, c.width() + 0.5));
    }
}

} // namespace

QFont fuente(double escala) {
    QFont f(QStringLiteral("DejaVu Sans"));
    // Sizes round to whole pixels: 1.35 gives 20.25, so 20, and 0.85 gives 12.75, so 13. The floor
    // of 1 is there because Qt rejects a pixel size of 0.
    f.setPixelSize(qMax(1, qRound(tamanoBase * escala)));
    return f;
}

QString lineaDatos(const QDateTime &datosDe, const QTimeZone &zona) {
    const QString origen = QStringLiteral("Datos de la federación");
    if (!datosDe.isValid())
        return origen;
    return origen + QStringLiteral(" · ") +
           datosDe.toTimeZone(zona).toString(QStringLiteral("dd/MM/yyyy HH:mm"));
}

Disposicion dispon(const Lamina &l) {
    return planifica(l).d;
}

QImage imagen(const Lamina &l) {
    const Plan plan = planifica(l);
    QImage img((plan.d.tamano * escalaImagen).toSize(), QImage::Format_ARGB32_Premultiplied);
    // Set before the painter opens, so that everything below paints in sheet units: a 540 x 540
    // sheet fills 1080 x 1080 pixels.
    img.setDevicePixelRatio(escalaImagen);
    img.fill(fondo);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    pintaCabecera(p, plan, escalaImagen);
    for (qsizetype i = 0; i < l.filas.size(); ++i)
        pintaFila(p, l.filas[i], plan.d.filas[i]);
    pintaTextoFijo(p, plan.pie);
    return img;
}

namespace {

// Returns the row indices of each page. With pages of 700, rows starting at 100 and three rows of
// 300, the second ends exactly at 700 and still fits; the third opens page two.
QList<QList<int>> reparte(const Plan &plan, double altoPagina) {
    const Disposicion &d = plan.d;
    QList<QList<int>> resultado(1);
    // Below the header on the first page, from the top on the others.
    double y = plan.inicioFilas;
    for (qsizetype i = 0; i < d.filas.size(); ++i) {
        const double alto = d.filas[i].height();
        // The first page always holds the header; a later one that is still empty takes a row
        // taller than itself.
        if (y + alto > altoPagina && (resultado.size() == 1 || !resultado.last().isEmpty())) {
            // When the very first row doesn't fit under the header, page one keeps an empty list
            // and shows the header alone.
            resultado.append(QList<int>());
            y = 0;
        }
        resultado.last().append(int(i));
        y += alto;
    }
    // What follows the last row (gap, footer, margin and any room added by the minimum height)
    // moves as one block; if it doesn't fit, a last page without rows takes it.
    const double finFilas = d.filas.isEmpty() ? plan.inicioFilas : d.filas.last().bottom();
    if (y + (d.tamano.height() - finFilas) > altoPagina)
        resultado.append(QList<int>());
    return resultado;
}

} // namespace

QList<QList<int>> paginas(const Lamina &l, double altoPagina) {
    return reparte(planifica(l), altoPagina);
}

void imprime(const Lamina &l, QPrinter &impresora) {
    const Plan plan = planifica(l);
    QPainter destino;
    if (!destino.begin(&impresora))
        return;
    // The rows paint as on the screen; the sheet turns their colours to the print theme.
    HojaImpresa papel(destino);
    QPainter p(&papel);
    const QRectF hoja = impresora.pageLayout().paintRectPixels(impresora.resolution());
    // The sheet's width fills the printable width, and the page height is turned into sheet units:
    // 1080 x 1600 printable pixels give a scale of 2 and pages of 800.
    const double escala = hoja.width() / ancho;
    const double altoPagina = hoja.height() / escala;
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.scale(escala, escala);

    const QList<QList<int>> reparto = reparte(plan, altoPagina);
    for (qsizetype n = 0; n < reparto.size(); ++n) {
        // The painter opens on the first page, so only later ones are asked for.
        if (n > 0)
            impresora.newPage();
        double y = 0;
        if (n == 0) {
            pintaCabecera(p, plan, 4);
            // The club's yellow as a bar under the header, where it reads on white.
            p.fillRect(QRectF(margen, plan.inicioFilas - 8, anchoContenido, 3), colorResaltado);
            y = plan.inicioFilas;
        }
        for (int i : reparto[n]) {
            const QRectF caja = plan.d.filas[i];
            p.save();
            // Rows keep the boxes planned for one continuous sheet, so each is shifted to its
            // place on the page: one planned at 900 that opens page two moves up by 900.
            p.translate(0, y - caja.top());
            pintaFila(p, l.filas[i], caja);
            p.restore();
            y += caja.height();
        }
        if (n == reparto.size() - 1) {
            // The same end of rows as in reparte(), so the footer keeps the distance that was
            // allowed for when the pages were split.
            const double desde =
                plan.d.filas.isEmpty() ? plan.inicioFilas : plan.d.filas.last().bottom();
            p.save();
            p.translate(0, y - desde);
            pintaTextoFijo(p, plan.pie);
            p.restore();
        }
    }
    // `p` paints through `papel`, which works on `destino`, so it has to finish first.
    p.end();
    destino.end();
}

QList<Fila> filasTabla(const QAbstractItemModel &modelo, QList<double> anchos, double escala) {
    const int columnas = modelo.columnCount();
    // Widths that are missing become 0 and are filled in below; surplus ones are dropped.
    anchos.resize(columnas);
    double fijos = 0;
    for (double a : anchos)
        fijos += a;
    // With 200, 0 and 100 the middle column gets 500 - 300 = 200; a crowded table still gives it
    // 40.
    for (double &a : anchos)
        if (a <= 0)
            a = qMax(40.0, anchoContenido - fijos);
    constexpr double relleno = 6;
    const double alto = std::ceil(QFontMetricsF(fuente(escala)).height() + 10 * escala);

    // `dato(columna, rol)` reads a heading or a cell.
    const auto fila = [&](const std::function<QVariant(int, int)> &dato) {
        Fila f;
        f.alto = alto;
        double x = 0;
        for (int c = 0; c < columnas; ++c) {
            Texto t;
            t.caja = QRectF(x + relleno, 0, anchos[c] - 2 * relleno, alto);
            t.texto = dato(c, Qt::DisplayRole).toString();
            t.escala = escala;
            const QVariant alineacion = dato(c, Qt::TextAlignmentRole);
            if (alineacion.isValid())
                t.alineacion = alineacion.toInt();
            const QVariant color = dato(c, Qt::ForegroundRole);
            if (color.canConvert<QBrush>())
                t.color = color.value<QBrush>().color();
            t.negrita = dato(c, Qt::FontRole).value<QFont>().bold();
            // An empty cell adds no text, but `x` still advances so that later columns stay in
            // line.
            if (!t.texto.isEmpty())
                f.textos.append(t);
            x += anchos[c];
        }
        // The first column's background stands for the whole row. The brush is captured by copy
        // because `pinta` runs after this function has returned.
        const QVariant fondoFila = dato(0, Qt::BackgroundRole);
        if (fondoFila.canConvert<QBrush>()) {
            const QBrush brocha = fondoFila.value<QBrush>();
            f.pinta = [brocha](QPainter &p, const QRectF &caja) { p.fillRect(caja, brocha); };
        }
        return f;
    };
    QList<Fila> filas;
    // The heading comes first, so model row r is at index r + 1.
    filas.append(fila([&](int c, int rol) { return modelo.headerData(c, Qt::Horizontal, rol); }));
    for (int r = 0; r < modelo.rowCount(); ++r)
        filas.append(fila([&](int c, int rol) { return modelo.data(modelo.index(r, c), rol); }));
    return filas;
}

QList<Fila> filasLista(std::shared_ptr<const QAbstractItemModel> modelo,
                       std::shared_ptr<const QAbstractItemDelegate> delegado,
                       const std::function<QStringList(int)> &textos) {
    // No view fills in this option, so the font, text colour, state and width are set by hand; the
    // delegate's size hint supplies the height.
    QStyleOptionViewItem opcion;
    opcion.font = fuente();
    opcion.palette.setColor(QPalette::Text, Qt::white);
    opcion.state = QStyle::State_Enabled;
    opcion.rect = QRect(0, 0, int(anchoContenido), 0);
    QList<Fila> filas;
    for (int i = 0; i < modelo->rowCount(); ++i) {
        Fila f;
        f.alto = delegado->sizeHint(opcion, modelo->index(i, 0)).height();
        // The shared pointers keep model and delegate alive as long as the row. The model is read
        // again at painting time, while the height and `textos` are taken now, so it must not
        // change in between.
        f.pinta = [modelo, delegado, opcion, i](QPainter &p, const QRectF &caja) {
            QStyleOptionViewItem o = opcion;
            o.rect = caja.toRect();
            delegado->paint(&p, o, modelo->index(i, 0));
        };
        f.textosPintados = textos(i);
        filas.append(f);
    }
    return filas;
}

Fila titulo(const QString &texto) {
    Fila f;
    const double alto = altoTexto(texto, anchoContenido, 1.1);
    // 10 units above the text and 6 below: a text 22 high makes a row of 38.
    f.alto = std::ceil(alto + 16);
    f.textos.append({QRectF(0, 10, anchoContenido, alto), texto, 1.1, colorResaltado,
                     Qt::AlignLeft | Qt::AlignVCenter, true});
    return f;
}

double altoTexto(const QString &texto, double anchoTexto, double escala) {
    return QFontMetricsF(fuente(escala))
        .boundingRect(QRectF(0, 0, anchoTexto, 1e6), Qt::TextWordWrap | Qt::AlignLeft, texto)
        .height();
}

} // namespace lamina
