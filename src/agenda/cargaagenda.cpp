#include "agenda/cargaagenda.h"

#include "agenda/semana.h"
#include "club/club.h"
#include "core/errores.h"
#include "core/json.h"
#include "federacion/plazas.h"
#include "federacion/previa.h"
#include "service/peticion.h"
#include "team/equipo.h"

#include <QHash>
#include <QJsonObject>
#include <QSet>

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
    Pedido pedido = Pedido::Red;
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

// The team's matches in `r` as the team page stores them (names, results and dates cleaned);
// none when the list is not whole.
std::optional<QJsonArray> partidosEn(const Respuesta &r) {
    if (r.estado != 200)
        return std::nullopt;
    Equipo equipo;
    try {
        if (!equipo.setPartidos(r.texto()))
            return std::nullopt;
    } catch (const ErrorCarga &) {
        return std::nullopt;
    }
    return equipo.partidos;
}

// The team's matches; none when the list did not come whole.
QCoro::Task<std::optional<QJsonArray>> partidosDe(std::weak_ptr<Agenda> agenda, QString idEquipo,
                                                  Pedido pedido) {
    co_await PlazasPeticion::todas().toma(peticionesSimultaneas);
    const PlazaTomada plaza;
    // Left while waiting for a place: nothing to ask for.
    if (agenda.expired())
        co_return std::nullopt;
    const QString cuerpo = u"param_id_equipo=" + valorFormulario(idEquipo);
    try {
        Respuesta r = co_await postEndpoint(u"teamTrajectory", cuerpo, pedido);
        std::optional<QJsonArray> partidos = partidosEn(r);
        // A stored list that no longer decodes (an older version's, a login page) is no
        // answer: the service is asked, as when nothing is stored.
        if (!partidos && r.provisional && !agenda.expired()) {
            r = co_await postEndpoint(u"teamTrajectory", cuerpo, Pedido::Red);
            partidos = partidosEn(r);
        }
        if (const std::shared_ptr<Agenda> a = agenda.lock(); a && r.estado == 200)
            a->edad.anota(r);
        if (partidos)
            r.acepta();
        co_return partidos;
    } catch (const ErrorCarga &) {
        co_return std::nullopt;
    }
}

void anotaPartidos(Agenda &agenda, const EquipoAgenda &equipo, const QJsonArray &partidos) {
    for (const QJsonValue &v : partidos) {
        PartidoAgenda p;
        p.fila = filaPartido(v.toObject(), equipo.id);
        if (!semana::contieneDia(agenda.lunes, p.fila.saque.dia()))
            continue;
        p.idEquipoClub = equipo.id;
        p.equipoClub = equipo.nombre;
        // The same match twice (two competitions, or two club teams against each other) is
        // listed once, seen from the home side whichever list came first; "-1" names no match,
        // so those are all kept.
        const QString &id = p.fila.idPartido;
        const auto igual =
            !p.fila.tieneId()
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
        const std::optional<QJsonArray> partidos =
            co_await partidosDe(trabajo->agenda, equipo.id, trabajo->pedido);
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

} // namespace

QCoro::Task<> fetchAgenda(std::weak_ptr<Agenda> agenda, Pedido pedido) {
    auto trabajo = std::make_shared<TrabajoAgenda>();
    trabajo->pedido = pedido;
    trabajo->agenda = agenda;
    trabajo->equipos = equiposDelClub();
    if (const std::shared_ptr<Agenda> a = agenda.lock()) {
        a->equipos = int(trabajo->equipos.size());
        Q_EMIT a->cambiada();
    } else {
        co_return;
    }

    co_await enParalelo(trabajo, cargaEquipos, peticionesSimultaneas);

    QStringList previas;
    if (const std::shared_ptr<Agenda> a = agenda.lock()) {
        for (const PartidoAgenda &p : std::as_const(a->partidos))
            if (p.fila.tieneId() && !previas.contains(p.fila.idPartido))
                previas << p.fila.idPartido;
    } else {
        co_return;
    }

    // Named, not lambdas inside the co_await expression: GCC 12 built such a frame that
    // corrupted the heap.
    const std::function<void(const QString &, const std::optional<Previa> &)> anota =
        [agenda](const QString &id, const std::optional<Previa> &previa) {
            const std::shared_ptr<Agenda> a = agenda.lock();
            if (!a || !previa)
                return;
            for (PartidoAgenda &p : a->partidos)
                if (p.fila.idPartido == id)
                    p.fila.ponPrevia(*previa);
            Q_EMIT a->cambiada();
        };
    const std::function<void(const Respuesta &)> edad = [agenda](const Respuesta &r) {
        if (const std::shared_ptr<Agenda> a = agenda.lock())
            a->edad.anota(r);
    };
    co_await fetchPrevias(agenda, previas, anota, edad, pedido);

    if (const std::shared_ptr<Agenda> a = agenda.lock()) {
        a->terminada = true;
        Q_EMIT a->cambiada();
    }
}
