// How long until the home page shows: the whole app as a process, from its start until the home
// list (club loaded from the sample service) has painted its first frame, divided by a bare Qt
// Widgets program that shows one label and quits after its first frame. Both offscreen, run
// interleaved; medians.
#include "medicion.h"

#include <QCoreApplication>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    const int veces = medicion::rondas(argc, argv, 21);

    medicion::HiloServicio servicio(24620, 0);
    const std::optional<QString> base = servicio.arranca();
    if (!base) {
        std::fprintf(stderr, "no free port from 24620 on 127.0.0.1\n");
        return 1;
    }
    // The app's preferences go to a place of this run, never to the user's.
    QTemporaryDir hogar;
    QProcessEnvironment entorno = medicion::entornoDeRonda(hogar.path());

    const QString programaApp = QStringLiteral(BENCH_APP);
    const QString programaDesnudo = QStringLiteral(BENCH_ETIQUETA);
    const QStringList argumentosApp = {u"--servicio"_qs, *base};
    auto arranqueApp = [&] {
        return medicion::ejecutaProceso(programaApp, argumentosApp, entorno);
    };
    auto arranqueDesnudo = [&] { return medicion::ejecutaProceso(programaDesnudo, {}, entorno); };

    // Warm-up: both programs and their libraries in the page cache, the favourites written once.
    const auto medianas = medicion::alternadasTrasCalentar(veces, arranqueApp, arranqueDesnudo);
    if (!medianas)
        return 1;
    const double mApp = medianas->a, mDesnudo = medianas->b;
    std::printf("P2 start-up ratio=%.3f app-median=%.1fms bare-median=%.1fms runs=%d "
                "target<=1.5 load=%s\n",
                mApp / mDesnudo, mApp, mDesnudo, veces, qPrintable(medicion::cargaMedia()));
    return 0;
}
