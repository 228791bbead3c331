/*
 * Compares what was known of a team's matches with what has just arrived and turns each difference
 * worth telling into a CambioPartido. For lists, the old rows are indexed by match identifier and
 * each new row is looked up there; a pitch is compared on its own, for one match. Keys are built
 * from the kind, the match and the new value, so a later correction gets a key of its own. Nothing
 * is kept between calls.
 */
#include "avisos/cambios.h"

#include <QHash>
#include <QJsonObject>

namespace {

// Serves for comparison, key and text alike, so changing its format changes the keys too: "2" and
// "1" give "2–1".
QString marcador(const FilaPartido &f) {
    return f.local.resultado + u'\u2013' + f.visitante.resultado;
}

// Within the seven days from `hoy`, by the old or the new date: a match moved out of the week
// is news too.
bool enLaSemana(const Saque &saque, QDate hoy) {
    const QDate dia = saque.dia();
    // With `hoy` on the 15th, the 15th to the 21st pass and the 22nd does not.
    return dia.isValid() && dia >= hoy && dia < hoy.addDays(7);
}

QString rival(const FilaPartido &f) {
    return f.local.propio ? f.visitante.nombre : f.local.nombre;
}

} // namespace

QString textoNuevaFecha(const Saque &saque) {
    static const char16_t *const dias[] = {u"lunes",   u"martes", u"miércoles", u"jueves",
                                           u"viernes", u"sábado", u"domingo"};
    const QDate dia = saque.dia();
    if (!dia.isValid())
        return QStringLiteral("fecha por determinar");
    const QString texto =
        QString::fromUtf16(dias[dia.dayOfWeek() - 1]) + u' ' + QString::number(dia.day());
    if (!saque.tieneHora())
        return texto + QStringLiteral(", hora por determinar");
    return texto + QStringLiteral(" a las ") + saque.textoHora();
}

QList<CambioPartido> cambiosPartidos(const QJsonArray &anteriores, const QJsonArray &nuevos,
                                     const QString &idEquipo, const QString &equipoClub,
                                     const QDateTime &ahora, const QTimeZone &zona) {
    QHash<QString, FilaPartido> antes;
    for (const FilaPartido &f : filasPartido(anteriores, idEquipo))
        if (f.tieneId())
            antes.insert(f.idPartido, f);
    const QDate hoy = hoyEn(ahora, zona);

    QList<CambioPartido> cambios;
    for (const FilaPartido &f : filasPartido(nuevos, idEquipo)) {
        const auto anterior = antes.constFind(f.idPartido);
        if (anterior == antes.cend())
            continue;
        CambioPartido c;
        c.idEquipo = idEquipo;
        c.equipoClub = equipoClub;
        c.fila = f;
        // A first result counts, and so does a corrected one, as from 2–1 to 2–2; a result that
        // disappears does not.
        if (f.jugado() && (!anterior->jugado() || marcador(f) != marcador(*anterior))) {
            c.tipo = CambioPartido::Tipo::Resultado;
            c.clave = u"resultado|" + f.idPartido + u'|' + marcador(f);
            c.texto =
                u"Resultado: " + f.local.nombre + u' ' + marcador(f) + u' ' + f.visitante.nombre;
            cambios << c;
        }
        // A played match is left out, so a row yields at most one change.
        if (f.fecha != anterior->fecha && !f.jugado() &&
            (enLaSemana(f.saque, hoy) || enLaSemana(anterior->saque, hoy))) {
            c.tipo = CambioPartido::Tipo::Horario;
            c.clave = u"horario|" + f.idPartido + u'|' + f.fecha;
            c.texto = u"Cambio de horario: " + equipoClub + u" \u2013 " + rival(f) +
                      u", ahora el " + textoNuevaFecha(f.saque);
            // "ahora el" needs a day after it, so a date still to be fixed gets its own wording.
            if (!f.saque.dia().isValid())
                c.texto = u"Cambio de horario: " + equipoClub + u" \u2013 " + rival(f) +
                          u", ahora con fecha por determinar";
            cambios << c;
        }
    }
    return cambios;
}

std::optional<CambioPartido> cambioCampo(const QString &anterior, const QString &nuevo,
                                         const FilaPartido &fila, const QString &idEquipo,
                                         const QString &equipoClub, const QDateTime &ahora,
                                         const QTimeZone &zona) {
    // An empty pitch means unknown, so learning or losing it yields nothing.
    if (anterior.isEmpty() || nuevo.isEmpty() || anterior == nuevo ||
        !enLaSemana(fila.saque, hoyEn(ahora, zona)) || !fila.tieneId())
        return std::nullopt;
    CambioPartido c;
    c.tipo = CambioPartido::Tipo::Campo;
    c.idEquipo = idEquipo;
    c.equipoClub = equipoClub;
    c.fila = fila;
    c.clave = u"campo|" + fila.idPartido + u'|' + nuevo;
    c.texto =
        u"Cambio de campo: " + equipoClub + u" \u2013 " + rival(fila) + u", ahora en " + nuevo;
    return c;
}
