/*
 * Lays out a match as a sheet: title and subtitle, a header with both names and the score, then
 * goals and bookings in two columns. laminaPartido takes its texts from the same row functions as
 * the match page and passes both sides to dosLados, which measures each pair of entries and
 * appends one row for it. A row carries its height, its texts placed relative to its own corner,
 * and a callback that paints the background and icons into the box it is given. The callbacks hold
 * copies of what they need, so they do not depend on the match record.
 */
#include "match/laminapartido.h"

#include "federacion/archivo.h"
#include "match/filaspartido.h"
#include "widgets/imagen.h"
#include "widgets/tema.h"

#include <QPainter>

#include <array>

namespace {

constexpr double separacion = 12;
// Two columns and the gap fill the content width exactly: a width of 612 would give 300 + 12 +
// 300.
constexpr double anchoLado = (lamina::anchoContenido - separacion) / 2;
constexpr double altoIcono = 18;

// Two columns, home and away, as the match page lays out its sections: each entry is
// `textoDe(lado, i)`; `conIcono` leaves room for a card's picture before the text.
template <typename Entrada>
void dosLados(lamina::Lamina &l, const QString &titulo, const QString &local,
              const QString &visitante, const std::array<QList<Entrada>, 2> &lados,
              const std::function<QString(const Entrada &)> &textoDe,
              const std::function<QString(const Entrada &)> &iconoDe = {}) {
    // A section with no entries on either side leaves out its title as well.
    if (lados[0].isEmpty() && lados[1].isEmpty())
        return;
    l.filas.append(lamina::titulo(titulo));
    lamina::Fila nombres;
    // One line high, measured on a single letter and not on the names.
    nombres.alto = std::ceil(lamina::altoTexto(u"X"_qs, anchoLado, 0.95) + 6);
    for (int lado = 0; lado < 2; ++lado)
        nombres.textos.append({QRectF(lado * (anchoLado + separacion), 0, anchoLado, nombres.alto),
                               lado == 0 ? local : visitante, 0.95, tarjetaLista::tenue,
                               Qt::AlignLeft | Qt::AlignVCenter, true});
    l.filas.append(nombres);

    // The longer side sets the number of rows: with three home entries and one away, the away half
    // of the last two rows stays blank.
    const qsizetype filas = qMax(lados[0].size(), lados[1].size());
    for (qsizetype i = 0; i < filas; ++i) {
        lamina::Fila f;
        std::array<QString, 2> iconos;
        double alto = 0;
        std::array<QString, 2> textos;
        for (int lado = 0; lado < 2; ++lado) {
            if (i >= lados[lado].size())
                continue;
            const Entrada &e = lados[lado].at(i);
            textos[lado] = textoDe(e);
            if (iconoDe)
                iconos[lado] = iconoDe(e);
            // The icon's 18 and a gap of 6: text beside a picture starts 24 further in.
            const double sangria = iconos[lado].isEmpty() ? 0 : altoIcono + 6;
            // The 16 is a margin of 8 on each side. This width must equal that of the text box
            // below, or the text could wrap into more lines than were measured.
            alto = qMax(alto, lamina::altoTexto(textos[lado], anchoLado - sangria - 16));
        }
        // A text 20 high gives a row of 34: a cell of 30 starting at 2, and in it a text box of 26
        // starting at 4.
        f.alto = std::ceil(alto + 14);
        for (int lado = 0; lado < 2; ++lado) {
            if (i >= lados[lado].size())
                continue;
            const double x = lado * (anchoLado + separacion);
            const double sangria = iconos[lado].isEmpty() ? 0 : altoIcono + 6;
            lamina::Texto t;
            t.caja = QRectF(x + 8 + sangria, 4, anchoLado - sangria - 16, f.alto - 8);
            t.texto = textos[lado];
            t.alineacion = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap;
            f.textos.append(t);
        }
        // Captured by value, as the lists and icon names of this pass are gone when the row is
        // painted. The texts are not drawn here; they go in `f.textos`.
        f.pinta = [lados = std::array<bool, 2>{i < lados[0].size(), i < lados[1].size()}, iconos,
                   alto = f.alto](QPainter &p, const QRectF &caja) {
            for (int lado = 0; lado < 2; ++lado) {
                if (!lados[lado])
                    continue;
                const QRectF celda(caja.left() + lado * (anchoLado + separacion), caja.top() + 2,
                                   anchoLado, alto - 4);
                p.setPen(Qt::NoPen);
                p.setBrush(tarjetaLista::fondo);
                p.drawRoundedRect(celda, 6, 6);
                if (iconos[lado].isEmpty())
                    continue;
                const QPixmap icono =
                    imagenAjustada(iconos[lado], QSize(int(altoIcono), int(altoIcono)),
                                   p.device()->devicePixelRatioF());
                // Fitted inside 18 by 18 with its proportions kept: a picture of 20 by 40 is drawn
                // at 9 by 18.
                const QSizeF tamano =
                    icono.deviceIndependentSize().scaled(altoIcono, altoIcono, Qt::KeepAspectRatio);
                // The target is in logical units but the source in the pixmap's own pixels, so on
                // a screen of ratio 2 all 36 by 36 pixels land in 18 by 18.
                p.drawPixmap(
                    QRectF(QPointF(celda.left() + 8, celda.center().y() - tamano.height() / 2),
                           tamano),
                    icono, QRectF(icono.rect()));
            }
        };
        l.filas.append(f);
    }
}

} // namespace

lamina::Lamina laminaPartido(const Partido &partido) {
    const CabeceraPartido c = cabeceraPartido(partido);
    lamina::Lamina l;
    l.titulo = c.competicion.isEmpty() ? QStringLiteral("Partido") : c.competicion;
    // Collected as pieces so that a missing round or date leaves no stray separator.
    QStringList sub;
    if (!c.jornada.isEmpty())
        sub << QStringLiteral("Jornada ") + c.jornada;
    if (!c.fecha.isEmpty())
        sub << (c.hora.isEmpty() ? c.fecha : c.fecha + u' ' + c.hora);
    l.subtitulo = sub.join(QStringLiteral(" · "));
    // The time of stored data goes first when there is one; the network time serves only without
    // it.
    l.datosDe = partido.edad.guardada.isValid() ? partido.edad.guardada : partido.edad.red;
    // Named by what it shows, never by the service's identifier.
    l.nombreArchivo =
        nombreArchivo(QStringLiteral("burnaleda ") + c.nombreLocal + u' ' + c.nombreVisitante);

    // The header: both names with the score between them.
    lamina::Fila cabecera;
    constexpr double anchoMarcador = 120;
    // What the score column leaves is halved: a width of 620 would give 250 for each name.
    const double anchoNombre = (lamina::anchoContenido - anchoMarcador) / 2;
    const double altoNombres = qMax(lamina::altoTexto(c.nombreLocal, anchoNombre - 16, 1.1),
                                    lamina::altoTexto(c.nombreVisitante, anchoNombre - 16, 1.1));
    // The tallest of the two names and the score decides. Of the extra 28, the name boxes use 8
    // above and 8 below.
    cabecera.alto =
        std::ceil(qMax(altoNombres, lamina::altoTexto(u"0"_qs, anchoMarcador, 2.2)) + 28);
    const int envolver = Qt::AlignVCenter | Qt::TextWordWrap;
    cabecera.textos.append({QRectF(8, 8, anchoNombre - 16, cabecera.alto - 16), c.nombreLocal, 1.1,
                            Qt::white, Qt::AlignRight | envolver, true});
    // An empty separator means no result yet, shown as a single "-"; otherwise the text reads like
    // "2 - 1".
    const QString marcador =
        c.separador.isEmpty() ? QStringLiteral("-")
                              : c.resultadoLocal + u' ' + c.separador + u' ' + c.resultadoVisitante;
    cabecera.textos.append({QRectF(anchoNombre, 0, anchoMarcador, cabecera.alto), marcador, 2.2,
                            colorResaltado, Qt::AlignCenter, true});
    cabecera.textos.append(
        {QRectF(anchoNombre + anchoMarcador + 8, 8, anchoNombre - 16, cabecera.alto - 16),
         c.nombreVisitante, 1.1, Qt::white, Qt::AlignLeft | envolver, true});
    cabecera.pinta = [](QPainter &p, const QRectF &caja) {
        p.setPen(Qt::NoPen);
        p.setBrush(tarjetaLista::fondo);
        // The panel ends 6 short of the row, which leaves a gap before the next section.
        p.drawRoundedRect(caja.adjusted(0, 0, 0, -6), tarjetaLista::radio, tarjetaLista::radio);
    };
    l.filas.append(cabecera);

    std::array<QList<FilaPersona>, 2> goles;
    std::array<QList<FilaTarjeta>, 2> tarjetas;
    // Index 0 is home and 1 is away, the order in which dosLados places its columns and names.
    for (int lado = 0; lado < 2; ++lado) {
        for (const QJsonValue &g : partido.goles[lado])
            goles[lado].append(filaGol(g.toObject()));
        tarjetas[lado] = filasTarjetas(partido.amonestaciones[lado]);
    }
    dosLados<FilaPersona>(l, QStringLiteral("Goles"), c.nombreLocal, c.nombreVisitante, goles,
                          [](const FilaPersona &f) { return f.texto; });
    dosLados<FilaTarjeta>(
        l, QStringLiteral("Amonestaciones"), c.nombreLocal, c.nombreVisitante, tarjetas,
        [](const FilaTarjeta &f) {
            QString texto = f.palabras.join(u' ');
            texto += u" (min. " + f.minuto + u"')";
            // The type is written only when no picture tells it: minute 55 gives "7 NOMBRE (min.
            // 55')", followed by the type for a card of another kind.
            if (f.icono == IconoTarjeta::Ninguno && !f.tipo.isEmpty())
                texto += u' ' + f.tipo;
            return texto;
        },
        [](const FilaTarjeta &f) { return archivoIcono(f.icono); });
    return l;
}
