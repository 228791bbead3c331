// P9, what the season figures' first load adds to the network's own time: fetchPlantilla for 30
// finished matches of the sample season's club teams (a line-up and a match record each, three
// requests at a time) and the sum of their figures, with every reply 50 ms late and the reply
// store off, divided by the same requests sent bare through QNetworkAccessManager, three at a
// time, a client each, nothing decoded. Medians of interleaved runs.
#include "medicion.h"

#include "service/peticion.h"
#include "team/cargaplantilla.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <memory>

namespace {

constexpr int retrasoMs = 50;
constexpr int partidosBanco = 30;

QList<PartidoTemporada> partidos;
QString equipoBanco;

double cargaApp() {
    auto carga = std::make_shared<CargaPlantilla>();
    QElapsedTimer reloj;
    reloj.start();
    QCoro::waitFor(fetchPlantilla(carga, partidos, 90));
    const QList<CifrasJugador> cifras = cifrasTemporada(carga->actas, equipoBanco);
    const double ms = double(reloj.nsecsElapsed()) / 1e6;
    if (!carga->terminada || carga->hechas != partidos.size() || cifras.isEmpty()) {
        std::fprintf(stderr, "the season figures' load did not complete\n");
        return -1;
    }
    return ms;
}

} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    const int veces = medicion::rondas(argc, argv, 9);

    medicion::HiloServicio servicio(24640, retrasoMs);
    const std::optional<QString> base = servicio.arranca();
    if (!base) {
        std::fprintf(stderr, "no free port from 24640 on 127.0.0.1\n");
        return 1;
    }
    fijaDireccionDatos(*base + u"/federacion");

    // The club team with the most finished matches first, the others after it, up to 30: the
    // requests are what is measured, not whose they are.
    const muestra::Temporada &t = servicio.temporada();
    QList<medicion::Peticion> peticiones;
    QString masJugados;
    qsizetype maximo = -1;
    QHash<QString, QList<const muestra::Partido *>> porEquipo;
    for (const muestra::Partido &p : t.partidos)
        for (const QString &e : {p.local, p.visitante})
            if (p.finalizado() && t.equiposDelClub.contains(e))
                porEquipo[e].append(&p);
    for (const QString &e : t.equiposDelClub)
        if (porEquipo.value(e).size() > maximo) {
            maximo = porEquipo.value(e).size();
            masJugados = e;
        }
    equipoBanco = masJugados;
    QStringList orden{masJugados};
    for (const QString &e : t.equiposDelClub)
        if (e != masJugados)
            orden << e;
    QSet<QString> vistos;
    for (const QString &e : std::as_const(orden))
        for (const muestra::Partido *p : porEquipo.value(e)) {
            if (partidos.size() == partidosBanco || vistos.contains(p->id))
                continue;
            vistos.insert(p->id);
            partidos.append({p->id, t.grupo(p->grupo)->nombre(), QString::number(p->jornada)});
            const QByteArray cuerpo = "param_id_partido= " + p->id.toUtf8();
            peticiones.append({u"lineUp"_qs, cuerpo});
            // As the load: no record is asked for a line-up of two entries or fewer.
            if (p->acta != muestra::Acta::SinAlineacion)
                peticiones.append({u"matchRecord"_qs, cuerpo});
        }

    const auto desnuda = [&] {
        QElapsedTimer reloj;
        reloj.start();
        if (!medicion::enviaDesnudas(*base, peticiones, 3)) {
            std::fprintf(stderr, "a bare request failed\n");
            return -1.0;
        }
        return double(reloj.nsecsElapsed()) / 1e6;
    };
    // Warm-up: first connections.
    const auto medianas = medicion::alternadasTrasCalentar(veces, cargaApp, desnuda);
    if (!medianas)
        return 1;
    const double mApp = medianas->a, mDesnuda = medianas->b;
    std::printf("P9 season-figures-load ratio=%.3f app-median=%.1fms bare-median=%.1fms runs=%d "
                "matches=%lld requests=%lld delay=%dms target<=1.15 load=%s\n",
                mApp / mDesnuda, mApp, mDesnuda, veces, qlonglong(partidos.size()),
                qlonglong(peticiones.size()), retrasoMs, qPrintable(medicion::cargaMedia()));
    return 0;
}
