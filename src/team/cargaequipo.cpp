#include "team/cargaequipo.h"

#include "club/club.h"
#include "core/errores.h"
#include "core/json.h"
#include "core/preferencias.h"
#include "service/peticion.h"
#include "service/texto.h"

namespace {

// Overlapping loads: a newer load supersedes the older ones that write the same fields.
// Every competition load takes a new competition turn and a new results turn; every matchday
// pick takes a new results turn. A load whose turn is no longer the newest, or whose record is
// no longer `tuEquipo`, sends no further request and writes nothing more. A competition load
// that lost only its results turn goes on with its other lists but leaves `jornada` and
// `resultados` to the newer pick. So, in whatever order replies arrive, once the newest load
// has completed `resultados` holds the matchday that `jornada` names.
struct Turno {
    quint64 cmp;
    quint64 resultados;
};

Turno nuevoTurno(Equipo &equipo) {
    return {++equipo.turnoCmp, ++equipo.turnoResultados};
}

bool sigueActual(const std::shared_ptr<Equipo> &equipo) {
    return tuEquipo == equipo;
}

bool escribeGrupo(const std::shared_ptr<Equipo> &equipo, const Turno &turno) {
    return sigueActual(equipo) && equipo->turnoCmp == turno.cmp;
}

bool eligeJornada(const std::shared_ptr<Equipo> &equipo, quint64 turnoResultados) {
    return sigueActual(equipo) && equipo->turnoResultados == turnoResultados;
}

std::shared_ptr<Equipo> equipoActual() {
    if (!tuEquipo)
        tuEquipo = std::make_shared<Equipo>();
    return tuEquipo;
}

QCoro::Task<std::shared_ptr<Equipo>> cargaGrupo(std::shared_ptr<Equipo> equipo, Turno turno,
                                                Pedido pedido) {
    if (!escribeGrupo(equipo, turno))
        co_return equipo;
    // The group is read once: a selector that changes it meanwhile starts a load of its own.
    const QString grupo = valorFormulario(equipo->idGrupo);
    const QString idEquipo = valorFormulario(equipo->idEquipo);
    equipo->estado = 5;

    Respuesta r =
        co_await postEndpoint(u"teamClassification",
                              u"param_id_equipo=" + idEquipo + u"&param_id_grupo=" + grupo, pedido);
    if (!escribeGrupo(equipo, turno) || r.estado != 200)
        co_return equipo;
    equipo->edad.anota(r);
    if (equipo->setProgreso(r.texto()))
        r.acepta();
    equipo->estado = 4;

    r = co_await postEndpoint(u"classification", u"param_id_grupo=" + grupo, pedido);
    if (!escribeGrupo(equipo, turno) || r.estado != 200)
        co_return equipo;
    equipo->edad.anota(r);
    if (equipo->setClasificacion(r.texto()))
        r.acepta();
    equipo->estado = 3;

    r = co_await postEndpoint(u"lastMatchDay", u"param_id_grupo=" + grupo, pedido);
    if (!escribeGrupo(equipo, turno) || r.estado != 200)
        co_return equipo;
    equipo->edad.anota(r);
    const QString ultima = r.texto();
    const QString elegida = equipo->jornada;
    if (equipo->setLastJor(ultima))
        r.acepta();
    if (!eligeJornada(equipo, turno.resultados))
        equipo->jornada = elegida;
    equipo->estado = 2;

    if (eligeJornada(equipo, turno.resultados)) {
        r = co_await postEndpoint(u"results",
                                  u"param_jornada=" + valorFormulario(equipo->lastJor) +
                                      u"&param_id_grupo=" + grupo,
                                  pedido);
        if (!escribeGrupo(equipo, turno) || r.estado != 200)
            co_return equipo;
        equipo->edad.anota(r);
        if (eligeJornada(equipo, turno.resultados) && equipo->setResultados(r.texto()))
            r.acepta();
    }
    equipo->estado = 1;

    r = co_await postEndpoint(u"matchDayDates", u"param_id_grupo=" + grupo, pedido);
    if (!escribeGrupo(equipo, turno) || r.estado != 200)
        co_return equipo;
    equipo->edad.anota(r);
    if (equipo->setJornadas(r.texto()))
        r.acepta();
    equipo->estado = 11;

    r = co_await postEndpoint(u"scorers", u"param_id_grupo=" + grupo, pedido);
    if (!escribeGrupo(equipo, turno) || r.estado != 200)
        co_return equipo;
    equipo->edad.anota(r);
    if (equipo->setScorers(r.texto()))
        r.acepta();
    equipo->estado = 0;
    co_return equipo;
}

QCoro::Task<std::shared_ptr<Equipo>> cargaEquipo(Pedido pedido) {
    // A copy: QCoro moves from a non-const lvalue given to co_return, global or not.
    const std::shared_ptr<Equipo> actual = tuEquipo;
    if (actual && actual->idEquipo == velmor.idEquipo && actual->idGrupo == velmor.idGrupo &&
        actual->estado == 0)
        co_return actual;

    const auto equipo = std::make_shared<Equipo>();
    tuEquipo = equipo;
    // Taken now, so that a competition change made while the team loads wins over the group
    // part of this load.
    const Turno turno = nuevoTurno(*equipo);
    const QString idEquipo = equipo->idEquipo;
    velmor.lastEqp = idEquipo;
    // Not waited for: a store that cannot be written only loses the memory of the last team.
    preferencias::escribeSinEsperar(velmor.claveUltimoEquipo(), idEquipo);

    // Only this load writes the team and its matches; `estado` belongs to the group's load too.
    Respuesta r =
        co_await postEndpoint(u"team", u"param_id_equipo=" + valorFormulario(idEquipo), pedido);
    if (!sigueActual(equipo))
        co_return equipo;
    if (escribeGrupo(equipo, turno))
        equipo->estado = 7;
    if (r.estado != 200)
        co_return equipo;
    equipo->edad.anota(r);
    if (equipo->setTeam(r.texto()))
        r.acepta();
    QJsonObject objeto = equipo->team.toObject();
    const QString nombre = fixName(json::textoRequerido(objeto, QLatin1String("nombre_equipo")));
    objeto.insert(QLatin1String("nombre_equipo"), nombre);
    equipo->team = objeto;
    if (equipo->nombreEquipo.isEmpty())
        equipo->nombreEquipo = nombre;
    if (escribeGrupo(equipo, turno))
        equipo->estado = 6;

    r = co_await postEndpoint(u"teamTrajectory", u"param_id_equipo=" + valorFormulario(idEquipo),
                              pedido);
    if (!sigueActual(equipo))
        co_return equipo;
    if (r.estado == 200) {
        equipo->edad.anota(r);
        if (equipo->setPartidos(r.texto()))
            r.acepta();
        if (equipo->nombreCompeticion.isEmpty()) {
            if (!equipo->partidos.isEmpty()) {
                equipo->nombreCompeticion = json::textoRequerido(
                    equipo->partidos.first().toObject(), QLatin1String("nombre_competicion"));
            } else {
                const QString competicion =
                    json::textoRequerido(objeto, QLatin1String("competicion"));
                const QString fase = json::textoRequerido(objeto, QLatin1String("fase"));
                const QString grupo = json::textoRequerido(objeto, QLatin1String("grupo"));
                equipo->nombreCompeticion = competicion + u' ' + fase + u' ' + grupo;
            }
        }
    }

    co_return co_await cargaGrupo(equipo, turno, pedido);
}

} // namespace

QCoro::Task<std::shared_ptr<Equipo>> fetchEquipo(Pedido pedido) {
    if (pedido != Pedido::Provisional)
        co_return co_await cargaEquipo(pedido);
    co_return co_await guardadaPrimero(
        cargaEquipo, [] { return tuEquipo; },
        [](const Equipo &e) { return e.estado == 0 || !e.edad.provisional; });
}

QCoro::Task<std::shared_ptr<Equipo>> fetchEquipoCmp() {
    const std::shared_ptr<Equipo> equipo = equipoActual();
    co_return co_await cargaGrupo(equipo, nuevoTurno(*equipo), Pedido::Red);
}

QCoro::Task<std::shared_ptr<Equipo>> fetchResultados() {
    const std::shared_ptr<Equipo> equipo = equipoActual();
    const quint64 turno = ++equipo->turnoResultados;
    const Respuesta r = co_await postEndpoint(
        u"results", u"param_jornada=" + valorFormulario(equipo->jornada) + u"&param_id_grupo=" +
                        valorFormulario(equipo->idGrupo));
    if (!eligeJornada(equipo, turno))
        co_return equipo;
    if (r.estado != 200)
        throw Excepcion(QStringLiteral("Servidor de datos del equipo no disponible"));
    equipo->edad.anota(r);
    if (equipo->setResultados(r.texto()))
        r.acepta();
    co_return equipo;
}

namespace {

// A refreshed record that can stand in for the one shown: whole, and all of it from the service.
bool recargaCompleta(const Equipo &equipo) {
    return equipo.estado == 0 && !equipo.edad.guardada.isValid();
}

} // namespace

QCoro::Task<bool> actualizaEquipo() {
    const std::shared_ptr<Equipo> anterior = tuEquipo;
    const QString jornada = anterior ? anterior->jornada : QString();
    std::shared_ptr<Equipo> nuevo;
    bool completa = false;
    try {
        // No record to reuse: fetchEquipo makes a new one for velmor's selection.
        tuEquipo.reset();
        nuevo = co_await fetchEquipo();
        completa = tuEquipo == nuevo && recargaCompleta(*nuevo);
        if (completa && !jornada.isEmpty() && nuevo->jornada != jornada) {
            nuevo->jornada = jornada;
            co_await fetchResultados();
            completa = tuEquipo == nuevo && recargaCompleta(*nuevo);
        }
    } catch (const ErrorCarga &) {
        completa = false;
    }
    // Unless the user went to another team meanwhile.
    const bool mismo = !tuEquipo || tuEquipo == nuevo ||
                       (anterior && tuEquipo->idEquipo == anterior->idEquipo &&
                        tuEquipo->idGrupo == anterior->idGrupo);
    if (!completa && mismo) {
        tuEquipo = anterior;
        if (anterior)
            anterior->edad.trasFallo(nuevo ? nuevo->edad : EdadDatos());
    }
    co_return completa;
}
