// P10, what opening the tab "Plantilla" again costs: the tab built and shown until its table
// holds every player's figures, the line-ups and match records all read from the reply store,
// divided by the tab "Equipo" of the same team built and shown from its loaded record. Both are
// painted once before the clock stops. Medians of interleaved runs.
#include "medicion.h"

#include "club/club.h"
#include "core/preferencias.h"
#include "service/almacen.h"
#include "service/peticion.h"
#include "team/cargaequipo.h"
#include "team/equipo.h"
#include "team/pestanaplantilla.h"
#include "team/pestanasequipo.h"
#include "widgets/tema.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace {

// Shown, laid out and painted once: what the user sees first.
void muestra(QWidget &w) {
    w.resize(800, 700);
    w.show();
    QCoreApplication::processEvents();
    w.repaint();
}

PestanaPlantilla *nuevaPlantilla() {
    return new PestanaPlantilla(tuEquipo->idEquipo, tuEquipo->partidos, tuEquipo->jugadores,
                                tuEquipo->nombreEquipo + u' ' + tuEquipo->nombreCompeticion);
}

// The tab until its table holds the season; negative when it does not get there.
double abrePlantilla(int *filas = nullptr) {
    QElapsedTimer reloj;
    reloj.start();
    std::unique_ptr<PestanaPlantilla> pestana(nuevaPlantilla());
    muestra(*pestana);
    QTimer latido;
    latido.start(1);
    QWidget *barra = pestana->findChild<QWidget *>(QStringLiteral("barraPlantilla"));
    while (barra->isVisible() || pestana->modelo()->rowCount() == 0) {
        if (reloj.elapsed() > 20'000) {
            std::fprintf(stderr, "the tab \"Plantilla\" did not load\n");
            return -1;
        }
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    pestana->repaint();
    const double ms = double(reloj.nsecsElapsed()) / 1e6;
    if (filas)
        *filas = pestana->modelo()->rowCount();
    pestana.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return ms;
}

double abreEquipo() {
    QElapsedTimer reloj;
    reloj.start();
    auto pestana = std::make_unique<PestanaEquipo>(tuEquipo.get(), QStringList{});
    muestra(*pestana);
    const double ms = double(reloj.nsecsElapsed()) / 1e6;
    pestana.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return ms;
}

} // namespace

int main(int argc, char *argv[]) {
    medicion::callaAvisosDePlataforma();
    QApplication app(argc, argv);
    aplicaTema(app);
    const int veces = medicion::rondas(argc, argv, 21);

    QTemporaryDir temporal;
    preferencias::fijaRuta(temporal.filePath(QStringLiteral("preferencias.ini")));
    almacen::fijaRuta(temporal.filePath(QStringLiteral("respuestas.sqlite")));

    medicion::HiloServicio servicio(24660, 0);
    const std::optional<QString> base = servicio.arranca();
    if (!base) {
        std::fprintf(stderr, "no free port from 24660 on 127.0.0.1\n");
        return 1;
    }
    fijaDireccionDatos(*base + u"/federacion");

    // The club team with the most finished matches.
    const muestra::Temporada &t = servicio.temporada();
    QString idEquipo;
    int maximo = -1;
    for (const QString &e : t.equiposDelClub) {
        int jugados = 0;
        for (const muestra::Partido &p : t.partidos)
            jugados += p.finalizado() && (p.local == e || p.visitante == e) ? 1 : 0;
        if (jugados > maximo) {
            maximo = jugados;
            idEquipo = e;
        }
    }
    velmor.setEqp(idEquipo, t.equipo(idEquipo)->grupos.first());
    QCoro::waitFor(fetchEquipo());
    if (!tuEquipo || tuEquipo->estado != 0) {
        std::fprintf(stderr, "the team did not load\n");
        return 1;
    }

    // Warm-up: the first opening asks the service and fills the store.
    int filas = 0;
    if (abrePlantilla() < 0 || abreEquipo() < 0)
        return 1;
    almacen::esperaEscrituras();
    if (abrePlantilla(&filas) < 0)
        return 1;

    const auto medianas = medicion::alternadas(
        veces, [] { return abrePlantilla(); }, abreEquipo);
    if (!medianas)
        return 1;
    std::printf("P10 squad-tab-reopen ratio=%.3f squad-median=%.1fms team-tab-median=%.1fms "
                "runs=%d matches=%d players=%d target<=1.5 load=%s\n",
                medianas->a / medianas->b, medianas->a, medianas->b, veces, maximo, filas,
                qPrintable(medicion::cargaMedia()));
    return 0;
}
