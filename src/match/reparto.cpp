/*
 * Turns the texts of the preview and match record replies into a `Partido` with its lists split by
 * side. `leePrevia` has to succeed first, because `leeActa` takes the home team's id from the
 * stored preview. `leeActa` splits the line-up and then hands it to `reparteIncidencias`, which
 * looks up there the side of cards and substitutions. A `FormaInvalida` from the helpers becomes
 * false in `leePrevia` and passes through `leeActa` to its caller.
 */
#include "match/reparto.h"

#include "core/json.h"
#include "service/texto.h"

#include <QJsonValue>

using json::FormaInvalida;

void limpiaNombreEn(QJsonObject &entrada, QLatin1String clave) {
    const QJsonValue v = entrada.value(clave);
    // An absent key fails here too, since its value is undefined and so no string.
    if (!v.isString())
        throw FormaInvalida{};
    entrada.insert(clave, fixName(v.toString()));
}

namespace {

// For the home id "12", an entry with the text "12" gives 0; the number 12, another id or no id at
// all gives 1.
int ladoDe(const QJsonObject &entrada, const QJsonValue &idLocal) {
    return entrada.value(QLatin1String("id_equipo")) == idLocal ? 0 : 1;
}

// The side of the first line-up entry of the person `idJugador`. A person in no entry (a
// glitch of the service) must not cost the whole match record: the incident's own team id
// places it when it is a text, else it goes to the away side like any unknown team.
int ladoDePersona(const QJsonObject &incidencia, const QJsonArray &alineacion,
                  const QJsonValue &idJugador, const QJsonValue &idLocal) {
    for (const QJsonValue &v : alineacion) {
        const QJsonObject entrada = v.toObject();
        if (entrada.value(QLatin1String("id_jugador")) == idJugador)
            return ladoDe(entrada, idLocal);
    }
    return ladoDe(incidencia, idLocal);
}

QJsonArray listaEn(const QJsonObject &acta, QLatin1String clave) {
    const QJsonValue v = acta.value(clave);
    if (!v.isArray())
        throw FormaInvalida{};
    return v.toArray();
}

} // namespace

Alineaciones reparteAlineacion(QJsonArray &alineacion, const QString &idLocal) {
    const QJsonValue local(idLocal);
    const QJsonValue jugador(QStringLiteral("Jugador"));
    const QJsonValue titular(QStringLiteral("1"));
    Alineaciones a;
    for (qsizetype i = 0; i < alineacion.size(); ++i) {
        QJsonObject entrada = json::objetoEn(alineacion, i);
        limpiaNombreEn(entrada, QLatin1String("nombre_jugador"));
        // `entrada` is a separate object, so the cleaned name has to be written back for the
        // caller's list to hold it.
        alineacion.replace(i, entrada);
        const int lado = ladoDe(entrada, local);
        // Staff are sorted out before the starter flag is read, so a coach whose `titular` is "1"
        // still lands in `tecnicos`.
        if (entrada.value(QLatin1String("tipo_humano")) != jugador)
            a.tecnicos[lado].append(entrada);
        else if (entrada.value(QLatin1String("titular")) == titular)
            a.titulares[lado].append(entrada);
        else
            a.suplentes[lado].append(entrada);
    }
    return a;
}

bool leePrevia(Partido &partido, const QString &texto) {
    try {
        const QJsonArray datos = json::listaDatos(texto);
        if (datos.isEmpty())
            throw FormaInvalida{};
        QJsonObject previa = json::objetoEn(datos, 0);
        const QJsonValue local = previa.value(QLatin1String("nombre_local"));
        // Set before the names are cleaned: a null home name leaves `estado` at 1 even though the
        // cleaning then throws and the result is false.
        partido.estado = local.isUndefined() || local.isNull() ? 1 : 0;
        limpiaNombreEn(previa, QLatin1String("nombre_local"));
        limpiaNombreEn(previa, QLatin1String("nombre_visitante"));
        // Stored only after both names have passed, so the preview is either complete or empty.
        partido.previa = previa;
        return true;
    } catch (const FormaInvalida &) {
        partido.previa = QJsonObject();
    }
    return false;
}

void leeActa(Partido &partido, QJsonArray &alineacion, const QString &texto) {
    const QJsonArray datos = json::listaDatos(texto);
    if (datos.isEmpty())
        throw FormaInvalida{};
    const QJsonObject acta = json::objetoEn(datos, 0);
    const QJsonValue idLocal = partido.previa.value(QLatin1String("id_local"));
    // After a failed preview `previa` is empty, and the record is refused here before any pair is
    // touched.
    if (!idLocal.isString())
        throw FormaInvalida{};

    const Alineaciones lados = reparteAlineacion(alineacion, idLocal.toString());
    partido.titulares = lados.titulares;
    partido.suplentes = lados.suplentes;
    partido.tecnicos = lados.tecnicos;

    // The incidents are gathered in a separate result. If one of the three lists fails, the new
    // line-up pairs are already stored, but the incident pairs keep their former content.
    const Incidencias incidencias = reparteIncidencias(acta, alineacion, idLocal.toString());
    partido.goles = incidencias.goles;
    partido.amonestaciones = incidencias.amonestaciones;
    partido.sustituciones = incidencias.sustituciones;
    partido.hayActa = true;
}

Incidencias reparteIncidencias(const QJsonObject &acta, const QJsonArray &alineacion,
                               const QString &idLocal) {
    const QJsonValue local(idLocal);
    Incidencias r;

    const QJsonArray goles = listaEn(acta, QLatin1String("goles"));
    for (qsizetype i = 0; i < goles.size(); ++i) {
        QJsonObject gol = json::objetoEn(goles, i);
        limpiaNombreEn(gol, QLatin1String("nombre_jugador"));
        r.goles[ladoDe(gol, local)].append(gol);
    }

    const QJsonArray tarjetas = listaEn(acta, QLatin1String("amonestaciones"));
    for (qsizetype i = 0; i < tarjetas.size(); ++i) {
        QJsonObject tarjeta = json::objetoEn(tarjetas, i);
        limpiaNombreEn(tarjeta, QLatin1String("nombre_jugador"));
        const int lado =
            ladoDePersona(tarjeta, alineacion, tarjeta.value(QLatin1String("id_jugador")), local);
        r.amonestaciones[lado].append(tarjeta);
    }

    const QJsonArray cambios = listaEn(acta, QLatin1String("sustituciones"));
    for (qsizetype i = 0; i < cambios.size(); ++i) {
        QJsonObject cambio = json::objetoEn(cambios, i);
        limpiaNombreEn(cambio, QLatin1String("nombre_entrante"));
        limpiaNombreEn(cambio, QLatin1String("nombre_saliente"));
        // The player coming on decides the side; the one going off is not looked up.
        const int lado =
            ladoDePersona(cambio, alineacion, cambio.value(QLatin1String("id_entrante")), local);
        r.sustituciones[lado].append(cambio);
    }
    return r;
}
