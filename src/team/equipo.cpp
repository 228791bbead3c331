/*
 * Turns the body texts of service replies into the fields of a team record. The list setters share
 * `guardaLista`, which parses the list and runs a cleaner over each element; one bad element
 * empties the whole list. `setTeam` also splits the squad into players and staff, and `setLastJor`
 * falls back to matchday "1". The setters return whether the reply had the expected shape, which
 * the loads use to decide whether to accept it.
 */
#include "team/equipo.h"

#include "club/club.h"
#include "core/json.h"
#include "service/texto.h"

// Null until a load puts a record here. Loads keep their own pointer and compare it with this one
// after each wait, so replacing the record makes the older loads stop writing.
std::shared_ptr<Equipo> tuEquipo;

namespace {

using json::FormaInvalida;
using json::listaDatos;
using json::objetoEn;

void limpiaNombre(QJsonObject &o, QLatin1String clave) {
    const QJsonValue v = o.value(clave);
    // A missing key gives Undefined and fails here too. The exception reaches the setter, which
    // then rejects the whole reply.
    if (!v.isString())
        throw FormaInvalida{};
    o.insert(clave, fixName(v.toString()));
}

void limpiaFecha(QJsonObject &o, QLatin1String clave) {
    const QJsonValue v = o.value(clave);
    if (!v.isString())
        throw FormaInvalida{};
    o.insert(clave, fixFecha(v.toString()));
}

// Only the text "-1" means "not played"; a number is left as it came.
void marcaNoJugado(QJsonObject &o, QLatin1String clave) {
    // An absent key compares as Undefined, so it is not added.
    if (o.value(clave) == QJsonValue(QStringLiteral("-1")))
        o.insert(clave, QStringLiteral("-"));
}

void limpiaPartido(QJsonObject &o) {
    limpiaNombre(o, QLatin1String("nombre_local"));
    limpiaNombre(o, QLatin1String("nombre_visitante"));
    marcaNoJugado(o, QLatin1String("resultado_local"));
    marcaNoJugado(o, QLatin1String("resultado_visitante"));
    limpiaFecha(o, QLatin1String("fecha"));
}

void limpiaClasificacion(QJsonObject &o) {
    limpiaNombre(o, QLatin1String("nombre_equipo"));
}

void limpiaGoleador(QJsonObject &o) {
    limpiaNombre(o, QLatin1String("nombre_jugador"));
    limpiaNombre(o, QLatin1String("nombre_equipo"));
}

// For lists stored as they came; their elements still pass through objetoEn.
void sinCambios(QJsonObject &) {}

// Stores the reply's `datos` list in `campo` and cleans its elements there, one by one.
bool guardaLista(QJsonArray &campo, const QString &texto, void (*limpia)(QJsonObject &)) {
    try {
        campo = listaDatos(texto);
        for (qsizetype i = 0; i < campo.size(); ++i) {
            QJsonObject elemento = objetoEn(campo, i);
            limpia(elemento);
            // `elemento` is a copy, so the cleaned object has to be put back.
            campo.replace(i, elemento);
        }
        return true;
    } catch (const FormaInvalida &) {
        // `campo` was filled before the cleaning, so a failure halfway must empty it or a partly
        // cleaned list would remain.
        campo = QJsonArray();
        return false;
    }
}

// Decimal digits with an optional sign, within 64 bits: what a matchday number may be.
bool esEntero(const QString &texto) {
    qsizetype i = texto.startsWith(u'-') || texto.startsWith(u'+') ? 1 : 0;
    // Catches both the empty text (0 of 0) and a lone sign (1 of 1).
    if (i == texto.size())
        return false;
    for (; i < texto.size(); ++i)
        if (texto[i] < u'0' || texto[i] > u'9')
            return false;
    // The conversion only checks the range: "9223372036854775808" is one too many for 64 bits. The
    // digits are tested above because toLongLong also takes surrounding spaces.
    bool ok = false;
    texto.toLongLong(&ok, 10);
    return ok;
}

} // namespace

// A snapshot: later changes in `velmor` do not reach this record. `cargaEquipo` compares these ids
// with `velmor` to tell whether the record can be reused.
Equipo::Equipo()
    : idEquipo(velmor.idEquipo), idGrupo(velmor.idGrupo), nombreEquipo(velmor.nombre),
      nombreCompeticion(velmor.cmpnom) {}

bool Equipo::setTeam(const QString &texto) {
    // Emptied first because the loop appends: a second reply would otherwise add its squad to the
    // earlier one.
    jugadores = QJsonArray();
    tecnicos = QJsonArray();
    try {
        const QJsonArray datos = listaDatos(texto);
        // The team is the first element, so an empty list counts as a malformed reply here, unlike
        // in `guardaLista`.
        if (datos.isEmpty())
            throw FormaInvalida{};
        QJsonObject objeto = objetoEn(datos, 0);
        const QJsonValue plantillaRecibida = objeto.value(QLatin1String("plantilla"));
        if (!plantillaRecibida.isArray())
            throw FormaInvalida{};
        QJsonArray plantilla = plantillaRecibida.toArray();
        const QJsonValue esJugador(QStringLiteral("1"));
        for (qsizetype i = 0; i < plantilla.size(); ++i) {
            QJsonObject miembro = objetoEn(plantilla, i);
            limpiaNombre(miembro, QLatin1String("nombre_jugador"));
            plantilla.replace(i, miembro);
            // Only the text "1" makes a player; any other value, or none, puts the member in
            // `tecnicos`.
            if (miembro.value(QLatin1String("es_jugador")) == esJugador)
                jugadores.append(miembro);
            else
                tecnicos.append(miembro);
        }
        // `plantilla` is a copy, so it goes back into the object for `team` to carry the cleaned
        // names too.
        objeto.insert(QLatin1String("plantilla"), plantilla);
        team = objeto;
        return true;
    } catch (const FormaInvalida &) {
        team = QJsonObject();
        return false;
    }
}

bool Equipo::setPartidos(const QString &texto) {
    return guardaLista(partidos, texto, limpiaPartido);
}

bool Equipo::setProgreso(const QString &texto) {
    return guardaLista(progreso, texto, sinCambios);
}

bool Equipo::setClasificacion(const QString &texto) {
    return guardaLista(clasificacion, texto, limpiaClasificacion);
}

bool Equipo::setResultados(const QString &texto) {
    return guardaLista(resultados, texto, limpiaPartido);
}

bool Equipo::setJornadas(const QString &texto) {
    return guardaLista(jornadas, texto, sinCambios);
}

bool Equipo::setScorers(const QString &texto) {
    return guardaLista(scorers, texto, limpiaGoleador);
}

bool Equipo::setLastJor(const QString &texto) {
    // Set before parsing, so the early returns leave both fields at "1". This also overwrites a
    // matchday the user picked meanwhile, which is why `cargaGrupo` saves `jornada` before the
    // call and restores it.
    lastJor = QStringLiteral("1");
    jornada = lastJor;
    try {
        const QJsonValue datos = json::datos(texto);
        if (!datos.isString())
            return false;
        lastJor = datos.toString();
    } catch (const FormaInvalida &) {
        return false;
    }
    // Text that is no number still counts as a reply: the group has no usable last matchday.
    if (!esEntero(lastJor))
        lastJor = QStringLiteral("1");
    // "12" leaves both fields at "12"; "final" leaves both at "1" and still returns true.
    jornada = lastJor;
    return true;
}
