// What stored data first is worth when the service is slow (800 ms a reply, as a federation
// server on a weekend):
// - the whole app as a process, its store warm, from its start until the home list has painted
//   its first frame, divided by a bare Qt Widgets program that shows one label and quits after
//   its first frame;
// - the team page opened until its "Partidos" list holds the team's matches, its store warm,
//   divided by the same page over a service that answers at once with the store off.
// Medians of interleaved runs.
#include "medicion.h"

#include "club/club.h"
#include "core/preferencias.h"
#include "service/almacen.h"
#include "service/peticion.h"
#include "team/equipo.h"
#include "team/paginaequipo.h"
#include "widgets/tema.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace {

constexpr int lentoMs = 800;

// The team page from nothing until its "Partidos" list has rows; negative when it does not
// get there.
double abrePartidos(const QString &direccionDatos) {
    fijaDireccionDatos(direccionDatos);
    tuEquipo = std::make_shared<Equipo>();
    almacen::esperaEscrituras();
    QElapsedTimer reloj;
    reloj.start();
    auto pagina = std::make_unique<PaginaEquipo>();
    pagina->resize(800, 700);
    pagina->show();
    QTimer latido;
    latido.start(1);
    QAbstractItemView *lista = nullptr;
    while (!lista || !lista->model() || lista->model()->rowCount() == 0) {
        if (reloj.elapsed() > 30'000) {
            std::fprintf(stderr, "the team page showed no matches\n");
            return -1;
        }
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        lista = pagina->findChild<QAbstractItemView *>(QStringLiteral("listaPartidos"));
    }
    const double ms = double(reloj.nsecsElapsed()) / 1e6;
    // The refresh behind it ends before the next round.
    while (reloj.elapsed() < 30'000 && tuEquipo->edad.provisional)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    pagina.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return ms;
}

} // namespace

int main(int argc, char *argv[]) {
    medicion::callaAvisosDePlataforma();
    QApplication app(argc, argv);
    aplicaTema(app);
    const int veces = medicion::rondas(argc, argv, 11);

    medicion::HiloServicio lento(24660, lentoMs), presto(24670, 0);
    const std::optional<QString> baseLenta = lento.arranca(), basePresta = presto.arranca();
    if (!baseLenta || !basePresta) {
        std::fprintf(stderr, "no free port from 24660 on 127.0.0.1\n");
        return 1;
    }

    // The home list, as a process with the app's own folders of this run.
    QTemporaryDir hogar;
    QProcessEnvironment entorno = medicion::entornoDeRonda(hogar.path());
    const QStringList argumentosApp = {u"--servicio"_qs, *baseLenta};
    auto arranqueApp = [&] {
        return medicion::ejecutaProceso(QStringLiteral(BENCH_APP), argumentosApp, entorno);
    };
    auto arranqueDesnudo = [&] {
        return medicion::ejecutaProceso(QStringLiteral(BENCH_ETIQUETA), {}, entorno);
    };
    // Warm-up: the first start waits for the slow service and stores its list.
    const auto inicio = medicion::alternadasTrasCalentar(veces, arranqueApp, arranqueDesnudo);
    if (!inicio)
        return 1;
    std::printf("P8 home-from-store ratio=%.3f app-median=%.1fms bare-median=%.1fms runs=%d "
                "service-delay=%dms target<=1.3 load=%s\n",
                inicio->a / inicio->b, inicio->a, inicio->b, veces, lentoMs,
                qPrintable(medicion::cargaMedia()));

    // The team page, in this process.
    QTemporaryDir temporal;
    preferencias::fijaRuta(temporal.filePath(QStringLiteral("preferencias.ini")));
    const QString archivo = temporal.filePath(QStringLiteral("respuestas.sqlite"));
    const muestra::Temporada &t = lento.temporada();
    const QString idEquipo = t.equiposDelClub.first();
    velmor.setEqp(idEquipo, t.equipo(idEquipo)->grupos.first());
    const QString lenta = *baseLenta + u"/federacion", presta = *basePresta + u"/federacion";
    const auto conAlmacen = [&] {
        almacen::fijaRuta(archivo);
        return abrePartidos(lenta);
    };
    const auto sinAlmacen = [&] {
        almacen::fijaRuta(QString());
        return abrePartidos(presta);
    };
    // Warm-up: fills the store from the slow service.
    const auto pagina = medicion::alternadasTrasCalentar(veces, conAlmacen, sinAlmacen);
    if (!pagina)
        return 1;
    std::printf("P8 team-from-store ratio=%.3f store-median=%.1fms at-once-median=%.1fms runs=%d "
                "service-delay=%dms target<=1.1 load=%s\n",
                pagina->a / pagina->b, pagina->a, pagina->b, veces, lentoMs,
                qPrintable(medicion::cargaMedia()));
    return 0;
}
