#include "agenda/cargaagenda.h"

#include "agenda/plazas.h"
#include "agenda/semana.h"
#include "club/club.h"
#include "core/errores.h"
#include "core/json.h"
#include "service/peticion.h"
#include "team/equipo.h"

#include <QHash>
#include <QJsonObject>
#include <QSet>
#include <QTimer>

PlazasPeticion &PlazasPeticion::todas() {
    // Never destroyed: a load may still give its place back while the program ends.
    static auto *plazas = new PlazasPeticion;
    return *plazas;
}

void PlazasPeticion::deja() {
    if (_esperando.empty()) {
        --_ocupadas;
        return;
    }
    // Not resumed here: the request that ends is still unwinding.
    const std::coroutine_handle<> siguiente = _esperando.front();
    _esperando.pop_front();
    QTimer::singleShot(0, this, [siguiente] { siguiente.resume(); });
}

namespace {

struct EquipoAgenda {
    QString id;
    QString nombre;
};

// What the workers of one stage share: the queue they take from and the agenda they write.
struct TrabajoAgenda {
    std::weak_ptr<Agenda> agenda;
    QList<EquipoAgenda> equipos;
    qsizetype siguienteEquipo = 0;
    QSet<QString> fallidos;
    QStringList previas;
    qsizetype siguientePrevia = 0;
};

QList<EquipoAgenda> equiposDelClub() {
    QList<EquipoAgenda> r;
    QSet<QString> vistos;
    for (const QJsonValue &v : std::as_const(velmor.equipos)) {
        const QJsonObject o = v.toObject();
        const QJsonValue id = o.value(QLatin1String("id_equipo"));
        // A team listed once per competition is asked for once: its list holds them all.
        if (!id.isString() || vistos.contains(id.toString()))
            continue;
        vistos.insert(id.toString());
        r.append({id.toString(), json::texto(o, QLatin1String("nombre"))});
    }
    return r;
}

// The team's matches as the team page stores them (names, results and dates cleaned); none
// when the list did not come whole.
QCoro::Task<std::optional<QJsonArray>> partidosDe(std::weak_ptr<Agenda> agenda, QString idEquipo) {
    co_await PlazasPeticion::todas().toma(peticionesSimultaneas);
    const PlazaTomada plaza;
    // Left while waiting for a place: nothing to ask for.
    if (agenda.expired())
        co_return std::nullopt;
    try {
        const Respuesta r = co_await postEndpoint(u"teamTrajectory",
                                                  u"param_id_equipo=" + valorFormulario(idEquipo));
        if (r.estado != 200)
            co_return std::nullopt;
        if (const std::shared_ptr<Agenda> a = agenda.lock())
            a->edad.anota(r);
        Equipo equipo;
        if (!equipo.setPartidos(r.texto()))
            co_return std::nullopt;
        co_return equipo.partidos;
    } catch (const ErrorCarga &) {
        co_return std::nullopt;
    }
}

void anotaPartidos(Agenda &agenda, const EquipoAgenda &equipo, const QJsonArray &partidos) {
    for (const QJsonValue &v : partidos) {
        PartidoAgenda p;
        p.fila = filaPartido(v.toObject(), equipo.id);
        p.dia = diaDeFecha(p.fila.fecha);
        if (!semana::contieneDia(agenda.lunes, p.dia))
            continue;
        p.idEquipoClub = equipo.id;
        p.equipoClub = equipo.nombre;
        p.hora = horaDeFecha(p.fila.fecha);
        // The same match twice (two competitions, or two club teams against each other) is
        // listed once, seen from the home side whichever list came first; "-1" names no match,
        // so those are all kept.
        const QString &id = p.fila.idPartido;
        const auto igual =
            id.isEmpty() || id == u"-1"
                ? agenda.partidos.end()
                : std::find_if(agenda.partidos.begin(), agenda.partidos.end(),
                               [&](const PartidoAgenda &o) { return o.fila.idPartido == id; });
        if (igual == agenda.partidos.end())
            agenda.partidos.append(std::move(p));
        else if (p.enCasa() && !igual->enCasa())
            *igual = std::move(p);
    }
}

QCoro::Task<> cargaEquipos(std::shared_ptr<TrabajoAgenda> trabajo) {
    while (trabajo->siguienteEquipo < trabajo->equipos.size()) {
        if (trabajo->agenda.expired())
            co_return;
        const EquipoAgenda equipo = trabajo->equipos.at(trabajo->siguienteEquipo++);
        const std::optional<QJsonArray> partidos = co_await partidosDe(trabajo->agenda, equipo.id);
        const std::shared_ptr<Agenda> agenda = trabajo->agenda.lock();
        if (!agenda)
            co_return;
        ++agenda->equiposCargados;
        if (partidos)
            anotaPartidos(*agenda, equipo, *partidos);
        else
            trabajo->fallidos.insert(equipo.id);
        // In the club's order, whichever reply came first.
        agenda->fallidos.clear();
        for (const EquipoAgenda &e : std::as_const(trabajo->equipos))
            if (trabajo->fallidos.contains(e.id))
                agenda->fallidos << e.nombre;
        Q_EMIT agenda->cambiada();
    }
}

QCoro::Task<> cargaPrevias(std::shared_ptr<TrabajoAgenda> trabajo) {
    while (trabajo->siguientePrevia < trabajo->previas.size()) {
        if (trabajo->agenda.expired())
            co_return;
        const QString id = trabajo->previas.at(trabajo->siguientePrevia++);
        const std::weak_ptr<Agenda> debil = trabajo->agenda;
        // Named, not a lambda inside the co_await expression: GCC 12 built that one into a frame
        // that corrupted the heap.
        const std::function<void(const Respuesta &)> anota = [debil](const Respuesta &r) {
            if (const std::shared_ptr<Agenda> a = debil.lock())
                a->edad.anota(r);
        };
        const std::optional<Previa> previa = co_await fetchPrevia(debil, id, anota);
        const std::shared_ptr<Agenda> agenda = trabajo->agenda.lock();
        if (!agenda)
            co_return;
        if (!previa)
            continue;
        for (PartidoAgenda &p : agenda->partidos) {
            if (p.fila.idPartido != id)
                continue;
            if (previa->horaFijada)
                p.hora = previa->hora;
            p.campo = previa->campo;
            p.direccion = previa->direccion;
            p.mapa = previa->mapa;
        }
        Q_EMIT agenda->cambiada();
    }
}

} // namespace

QCoro::Task<std::optional<Previa>> fetchPrevia(std::weak_ptr<const void> dueno, QString idPartido,
                                               std::function<void(const Respuesta &)> alLlegar) {
    co_await PlazasPeticion::todas().toma(peticionesSimultaneas);
    const PlazaTomada plaza;
    // Let go while waiting for a place: nothing to ask for.
    if (dueno.expired())
        co_return std::nullopt;
    try {
        const Respuesta r =
            co_await postEndpoint(u"preview", u"param_id_partido= " + valorFormulario(idPartido));
        if (r.estado != 200)
            co_return std::nullopt;
        if (alLlegar)
            alLlegar(r);
        const QJsonObject o = json::objetoEn(json::listaDatos(r.texto()), 0);
        Previa previa;
        const QString hora = json::texto(o, QLatin1String("hora"));
        if (!hora.isEmpty()) {
            // "00:00:00" is how the service says the time is not fixed yet.
            previa.horaFijada = true;
            previa.hora = horaDeFecha(QStringLiteral("- ") + hora.section(u':', 0, 1));
        }
        previa.campo = json::texto(o, QLatin1String("nombre_estadio"));
        previa.direccion = json::texto(o, QLatin1String("direccion"));
        previa.mapa = json::texto(o, QLatin1String("google_maps"));
        co_return previa;
    } catch (const ErrorCarga &) {
        co_return std::nullopt;
    } catch (const json::FormaInvalida &) {
        co_return std::nullopt;
    }
}

QCoro::Task<> fetchAgenda(std::weak_ptr<Agenda> agenda) {
    auto trabajo = std::make_shared<TrabajoAgenda>();
    trabajo->agenda = agenda;
    trabajo->equipos = equiposDelClub();
    if (const std::shared_ptr<Agenda> a = agenda.lock()) {
        a->equipos = int(trabajo->equipos.size());
        Q_EMIT a->cambiada();
    } else {
        co_return;
    }

    co_await enParalelo(trabajo, cargaEquipos, peticionesSimultaneas);

    if (const std::shared_ptr<Agenda> a = agenda.lock()) {
        for (const PartidoAgenda &p : std::as_const(a->partidos))
            if (!p.fila.idPartido.isEmpty() && p.fila.idPartido != u"-1" &&
                !trabajo->previas.contains(p.fila.idPartido))
                trabajo->previas << p.fila.idPartido;
    } else {
        co_return;
    }

    co_await enParalelo(trabajo, cargaPrevias, peticionesSimultaneas);

    if (const std::shared_ptr<Agenda> a = agenda.lock()) {
        a->terminada = true;
        Q_EMIT a->cambiada();
    }
}

#include "moc_plazas.cpp"
