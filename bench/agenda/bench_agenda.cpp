// What the agenda's load adds to the network's own time: fetchAgenda for the week of the sample
// season's day (a match list per club team, then a preview per match of the week, three requests
// at a time) against the sample service with every reply 20 ms late, divided by the same requests
// sent bare through QNetworkAccessManager, three at a time in the same two stages, a client each,
// nothing decoded. Medians of interleaved runs.
#include "medicion.h"

#include "agenda/cargaagenda.h"
#include "agenda/semana.h"
#include "club/club.h"
#include "federacion/previa.h"
#include "service/peticion.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>
#include <memory>

namespace {

constexpr int retrasoMs = 20;

using medicion::Peticion;

QDate lunesBanco;
QStringList partidosVistos;

double cargaApp() {
    auto agenda = std::make_shared<Agenda>(lunesBanco);
    QElapsedTimer reloj;
    reloj.start();
    QCoro::waitFor(fetchAgenda(agenda));
    const double ms = double(reloj.nsecsElapsed()) / 1e6;
    if (!agenda->terminada || !agenda->fallidos.isEmpty() || agenda->partidos.isEmpty()) {
        std::fprintf(stderr, "the agenda's load did not complete\n");
        return -1;
    }
    partidosVistos.clear();
    for (const PartidoAgenda &p : std::as_const(agenda->partidos))
        partidosVistos << p.fila.idPartido;
    return ms;
}

double cargaDesnuda(const QString &base, const QList<Peticion> &listas,
                    const QList<Peticion> &previas) {
    QElapsedTimer reloj;
    reloj.start();
    if (!medicion::enviaDesnudas(base, listas, peticionesSimultaneas) ||
        !medicion::enviaDesnudas(base, previas, peticionesSimultaneas)) {
        std::fprintf(stderr, "a bare request failed\n");
        return -1;
    }
    return double(reloj.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    const int veces = medicion::rondas(argc, argv, 15);

    medicion::HiloServicio servicio(24620, retrasoMs);
    const std::optional<QString> base = servicio.arranca();
    if (!base) {
        std::fprintf(stderr, "no free port from 24620 on 127.0.0.1\n");
        return 1;
    }
    fijaDireccionDatos(*base + u"/federacion");

    // The club's teams as the club server lists them, and the week the season stands at.
    const muestra::Temporada &t = servicio.temporada();
    QJsonArray equipos;
    QList<Peticion> listas;
    for (const QString &id : t.equiposDelClub) {
        equipos.append(QJsonObject{{u"id_equipo"_qs, id},
                                   {u"nombre"_qs, t.equipo(id)->nombreClub},
                                   {u"competiciones"_qs, QJsonArray()}});
        listas.append({u"teamTrajectory"_qs, "param_id_equipo=" + id.toUtf8()});
    }
    if (!velmor.setEquipos(QString::fromUtf8(QJsonDocument(equipos).toJson()))) {
        std::fprintf(stderr, "the club's teams could not be set\n");
        return 1;
    }
    lunesBanco = t.hoy.addDays(1 - t.hoy.dayOfWeek());

    // Warm-up: first connections; it also names the week's matches whose previews are asked.
    if (cargaApp() < 0)
        return 1;
    QList<Peticion> previas;
    for (const QString &id : std::as_const(partidosVistos))
        previas.append({u"preview"_qs, "param_id_partido= " + id.toUtf8()});
    if (cargaDesnuda(*base, listas, previas) < 0)
        return 1;

    const auto medianas =
        medicion::alternadas(veces, cargaApp, [&] { return cargaDesnuda(*base, listas, previas); });
    if (!medianas)
        return 1;
    const double mApp = medianas->a, mDesnuda = medianas->b;
    std::printf("P7 agenda-overhead ratio=%.3f app-median=%.1fms bare-median=%.1fms runs=%d "
                "teams=%lld previews=%lld delay=%dms target<=1.1 load=%s\n",
                mApp / mDesnuda, mApp, mDesnuda, veces, qlonglong(listas.size()),
                qlonglong(previas.size()), retrasoMs, qPrintable(medicion::cargaMedia()));
    return 0;
}
