/*
 * Turns the JSON of a loaded match into the texts and rows that the match page and its sheet show.
 * The functions keep no state: each takes a record or one entry and returns plain values, reading
 * person entries through the same few helpers so that numbers, names and ids follow one rule. The
 * header joins two sources, the preview for names, pictures and time, and the list entry for
 * scores, competition and round. Cards are the one case where an entry depends on those before it.
 */
#include "match/filaspartido.h"

#include "core/json.h"

#include <QJsonArray>
#include <QJsonValue>
#include <QRegularExpression>

namespace {

using json::texto;

// The fields that an entry's texts are joined from: a service that sends a shirt number or an id
// as a number still gets it shown and passed on.
QString campo(const QJsonObject &entrada, QLatin1String clave) {
    return json::textoOEntero(entrada, clave);
}

// The number prefix: the shirt number and a space, unless it is absent or "0".
QString prefijoDorsal(const QJsonObject &entrada) {
    const QString dorsal = campo(entrada, QLatin1String("dorsal"));
    if (dorsal.isEmpty() || dorsal == u"0")
        return {};
    return dorsal + u' ';
}

// The same shirt number that is left out marks a staff member.
bool esJugadorSegunDorsal(const QJsonObject &entrada) {
    // A missing number reads as "" and so still counts as a player, though prefijoDorsal leaves
    // out both "" and "0".
    return campo(entrada, QLatin1String("dorsal")) != u"0";
}

bool marca(const QJsonObject &entrada, QLatin1String clave) {
    // Compared as a JSON value: the text "1" sets the mark, the number 1 does not.
    return entrada.value(clave) == QJsonValue(QStringLiteral("1"));
}

// Keeps apart "not given" and "given but no text": absent or null gives nullopt, while a number or
// an object gives an empty text that still counts as present.
std::optional<QString> siPresente(const QJsonObject &o, QLatin1String clave) {
    const QJsonValue v = o.value(clave);
    if (v.isUndefined() || v.isNull())
        return std::nullopt;
    return v.isString() ? v.toString() : QString();
}

} // namespace

bool partidoVisible(const Partido &partido) {
    return partido.estado == 0 && !partido.previa.isEmpty();
}

QString horaPartido(const QString &hora) {
    static const QRegularExpression conSegundos(QStringLiteral("^\\d{1,2}:\\d{2}:\\d{2}$"));
    // The pattern guarantees a tail of a colon and two digits, so cutting three characters turns
    // "18:30:00" into "18:30"; "18:30" does not match and is returned whole.
    return conSegundos.match(hora).hasMatch() ? hora.chopped(3) : hora;
}

CabeceraPartido cabeceraPartido(const Partido &partido) {
    const QJsonObject &p = partido.previa;
    CabeceraPartido c;
    c.fecha = texto(p, QLatin1String("fecha"));
    const QString hora = leePrevia(p).hora;
    c.hora = horaPorDeterminar(hora) ? QStringLiteral("por determinar") : horaPartido(hora);
    // Built from the raw time, not from `c.hora`, which may already be the words "por determinar".
    c.saque = Saque::dePrevia(c.fecha, hora);
    // A preview without its own day: the list's, with the preview's time.
    if (!c.saque.dia().isValid()) {
        FilaPartido fila = filaPartido(partido.resumen, {});
        fila.ponPrevia(leePrevia(p));
        c.saque = fila.saque;
    }
    c.imagenLocal = texto(p, QLatin1String("imagen_local"));
    c.imagenVisitante = texto(p, QLatin1String("imagen_visitante"));
    c.nombreLocal = texto(p, QLatin1String("nombre_local"));
    c.nombreVisitante = texto(p, QLatin1String("nombre_visitante"));
    // The scores are taken from the list entry, not from the preview.
    const FilaPartido resumen = filaPartido(partido.resumen, {});
    c.resultadoLocal = resumen.local.resultado;
    c.resultadoVisitante = resumen.visitante.resultado;
    c.separador = c.resultadoLocal == u"-" ? QString() : QStringLiteral("-");
    c.competicion = resumen.competicion;
    c.jornada = resumen.jornada;
    return c;
}

CampoPartido campoPartido(const QJsonObject &previa) {
    CampoPartido c;
    c.estadio = siPresente(previa, QLatin1String("nombre_estadio"));
    c.direccion = siPresente(previa, QLatin1String("direccion"));
    c.mapa = siPresente(previa, QLatin1String("google_maps"));
    // Tests presence, not content: a stadium name that came as an empty text is enough for "Campo
    // de juego".
    c.titulo = c.estadio || c.direccion || c.mapa ? QStringLiteral("Campo de juego")
                                                  : QStringLiteral("Sin información del campo");
    return c;
}

// Number 1 with both marks gives "1 NOMBRE (C) (P)"; with number "0" the text starts at the name
// and the row opens as staff.
FilaPersona filaAlineado(const QJsonObject &entrada) {
    QString t = prefijoDorsal(entrada) + campo(entrada, QLatin1String("nombre_jugador"));
    if (marca(entrada, QLatin1String("es_capitan")))
        t += u" (C)";
    if (marca(entrada, QLatin1String("es_portero")))
        t += u" (P)";
    return {t, campo(entrada, QLatin1String("id_jugador")), esJugadorSegunDorsal(entrada)};
}

FilaPersona filaGol(const QJsonObject &gol) {
    QString t = prefijoDorsal(gol) + campo(gol, QLatin1String("nombre_jugador")) + u" (min. " +
                campo(gol, QLatin1String("minuto")) + u'\'';
    // The bracket stays open until after the comment: minute 23 gives "(min. 23')", and with a
    // comment "(min. 23'. De penalti)". A comment of a single character is dropped.
    const QString comentario = campo(gol, QLatin1String("comentario"));
    if (comentario.size() > 1)
        t += u". " + comentario;
    t += u')';
    return {t, campo(gol, QLatin1String("id_jugador")), esJugadorSegunDorsal(gol)};
}

// Must be given the whole side in its order, since a second yellow is recognised by looking back
// through the entries before it.
QList<FilaTarjeta> filasTarjetas(const QJsonArray &lado) {
    QList<FilaTarjeta> filas;
    for (qsizetype i = 0; i < lado.size(); ++i) {
        const QJsonObject tarjeta = lado.at(i).toObject();
        FilaTarjeta f;
        const QString prefijo = prefijoDorsal(tarjeta);
        // The prefix ends in a space, trimmed here because each piece stands alone: "7 " and
        // "NOMBRE APELLIDO" become three pieces, and doubled spaces in the name add no empty ones.
        if (!prefijo.isEmpty())
            f.palabras << prefijo.trimmed();
        f.palabras
            << campo(tarjeta, QLatin1String("nombre_jugador")).split(u' ', Qt::SkipEmptyParts);
        f.minuto = campo(tarjeta, QLatin1String("minuto"));
        f.tipo = texto(tarjeta, QLatin1String("tipo"));
        f.idJugador = campo(tarjeta, QLatin1String("id_jugador"));
        f.esJugador = esJugadorSegunDorsal(tarjeta);
        if (f.tipo == u"Tarjeta Roja") {
            f.icono = IconoTarjeta::Roja;
        } else if (f.tipo == u"Tarjeta Amarilla") {
            const QJsonValue persona = tarjeta.value(QLatin1String("id_jugador"));
            bool anterior = false;
            // Any earlier card of the same `id_jugador` counts, whatever its kind. Yellows for A,
            // B and A give Amarilla, Amarilla and SegundaAmarilla.
            for (qsizetype j = 0; j < i && !anterior; ++j)
                anterior = lado.at(j).toObject().value(QLatin1String("id_jugador")) == persona;
            f.icono = anterior ? IconoTarjeta::SegundaAmarilla : IconoTarjeta::Amarilla;
        }
        filas << f;
    }
    return filas;
}

FilaCambio filaCambio(const QJsonObject &cambio) {
    // The number is written even when it is "0"; only a missing one is left out.
    auto persona = [&](QLatin1String dorsal, QLatin1String nombre, QLatin1String id) {
        const QString numero = campo(cambio, dorsal);
        const QString quien = campo(cambio, nombre);
        return FilaPersona{numero.isEmpty() ? quien : numero + u' ' + quien, campo(cambio, id),
                           true};
    };
    // The order is that of FilaCambio's members: minute, who comes on, who goes off. Both players
    // have the same type, so swapping them would still compile.
    return {campo(cambio, QLatin1String("minuto")),
            persona(QLatin1String("dorsal_entrante"), QLatin1String("nombre_entrante"),
                    QLatin1String("id_entrante")),
            persona(QLatin1String("dorsal_saliente"), QLatin1String("nombre_saliente"),
                    QLatin1String("id_saliente"))};
}

std::optional<QUrl> direccionMapa(const QString &direccion) {
    // Tolerant, as map links often carry unencoded characters; the scheme and host still decide.
    const QUrl url(direccion, QUrl::TolerantMode);
    const QString esquema = url.scheme().toLower();
    // The host test also turns away an address written without a scheme, which parses as a
    // relative path with no host.
    if (!url.isValid() || url.host().isEmpty() || (esquema != u"http" && esquema != u"https"))
        return std::nullopt;
    return url;
}

QString archivoIcono(IconoTarjeta icono) {
    switch (icono) {
    case IconoTarjeta::Amarilla:
        return QStringLiteral("amarilla40.png");
    case IconoTarjeta::SegundaAmarilla:
        return QStringLiteral("doble40a.png");
    case IconoTarjeta::Roja:
        return QStringLiteral("roja40.png");
    case IconoTarjeta::Ninguno:
        // No picture: the empty name tells the sheet to leave no room for an icon.
        break;
    }
    return {};
}

QString nombreIcono(const FilaTarjeta &f) {
    switch (f.icono) {
    case IconoTarjeta::Amarilla:
        return QStringLiteral("Tarjeta amarilla");
    case IconoTarjeta::SegundaAmarilla:
        return QStringLiteral("Segunda amarilla");
    case IconoTarjeta::Roja:
        return QStringLiteral("Tarjeta roja");
    case IconoTarjeta::Ninguno:
        break;
    }
    // A card of neither kind is named by the service's own text, which may be empty.
    return f.tipo;
}
