// How long a page waits for the reply store while its thread writes: the time of each read of a
// stored reply on the main thread while 1,000 replies of 20 kB go to the store, from the file's
// opening on, as at start. The 99th percentile of every read of every round.
#include "medicion.h"

#include "service/almacen.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

namespace {

constexpr int escrituras = 1000;

almacen::Guardada respuesta(int i) {
    QByteArray cuerpo = "{\"datos\":[\"" + QByteArray::number(i) + "\"";
    cuerpo.append(QByteArray(20 * 1024, 'x'));
    cuerpo.append("]}");
    return {cuerpo, "application/json; charset=utf-8",
            QDateTime::fromMSecsSinceEpoch(1'765'000'000'000 + i, Qt::UTC)};
}

const QString direccion = QStringLiteral("http://127.0.0.1:1/federacion/teamTrajectory");

// One round in a new file: a reply stored, the store named again as at start, then the writes
// asked all at once and the main thread reading, one read a millisecond, until they are on disk.
bool ronda(const QString &archivo, QList<double> &tiempos) {
    almacen::fijaRuta(archivo);
    almacen::guarda(direccion, QStringLiteral("param_id_equipo=1"), respuesta(-1));
    almacen::fijaRuta(QString());
    almacen::esperaEscrituras();

    almacen::fijaRuta(archivo);
    for (int i = 0; i < escrituras; ++i)
        almacen::guarda(direccion, QStringLiteral("param_id_equipo=") + QString::number(i + 2),
                        respuesta(i));
    // Another thread waits for the writes, so that the main thread reads until they are done.
    std::atomic<bool> escritas = false;
    std::thread espera([&] {
        almacen::esperaEscrituras();
        escritas = true;
    });
    bool vista = false;
    while (!escritas.load()) {
        QElapsedTimer uno;
        uno.start();
        const auto leida = almacen::lee(direccion, QStringLiteral("param_id_equipo=1"));
        tiempos.append(double(uno.nsecsElapsed()) / 1e6);
        vista = vista || leida.has_value();
        // A page reads a handful of replies a frame, not without end.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    espera.join();
    almacen::fijaRuta(QString());
    almacen::esperaEscrituras();
    return vista;
}

} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    const int veces = medicion::rondas(argc, argv, 9);
    QList<double> tiempos;
    int vistas = 0;
    for (int i = 0; i < veces; ++i) {
        QTemporaryDir temporal;
        vistas += ronda(temporal.filePath(QStringLiteral("respuestas.sqlite")), tiempos);
    }
    std::sort(tiempos.begin(), tiempos.end());
    const auto percentil = [&](double p) {
        return tiempos[std::min<qsizetype>(tiempos.size() - 1, qsizetype(p * tiempos.size()))];
    };
    std::printf("store-read p99=%.2fms p50=%.3fms max=%.2fms reads=%lld found-in=%d/%d "
                "writes=%d target-p99<=16ms load=%s\n",
                percentil(0.99), percentil(0.5), tiempos.last(),
                static_cast<long long>(tiempos.size()), vistas, veces, escrituras,
                qPrintable(medicion::cargaMedia()));
    return vistas == veces ? 0 : 1;
}
