// What showing the last data costs when the service is down: the team page opened until its
// tabs show a complete record, every reply taken from the reply store because nothing listens at
// the service's address, divided by the same page loaded from the sample service on loopback
// (its replies written to the store as they come). Medians of interleaved runs.
#include "medicion.h"

#include "club/club.h"
#include "core/preferencias.h"
#include "service/almacen.h"
#include "service/peticion.h"
#include "team/equipo.h"
#include "team/paginaequipo.h"
#include "widgets/indicadorprogreso.h"
#include "widgets/tema.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTabWidget>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace {

// The page from nothing (the record dropped first, so that it is never reused), opened, until
// its tabs are shown with the whole record; negative when it does not get there.
double abrePaginaEquipo(const QString &direccionDatos, bool desdeAlmacen) {
    fijaDireccionDatos(direccionDatos);
    tuEquipo = std::make_shared<Equipo>();
    // The other side's writes are its own: they are done before the clock starts.
    almacen::esperaEscrituras();
    QElapsedTimer reloj;
    reloj.start();
    auto pagina = std::make_unique<PaginaEquipo>();
    pagina->resize(800, 700);
    pagina->show();
    // Wakes the loop below every millisecond: the last reply from the store can leave nothing
    // else to wake it, and the time until the next event would count against that side.
    QTimer latido;
    latido.start(1);
    QTabWidget *pestanas = nullptr;
    while (!pestanas || !pestanas->isVisible() || tuEquipo->estado != 0) {
        if (reloj.elapsed() > 10'000) {
            std::fprintf(stderr, "the team page did not load (estado %lld)\n",
                         static_cast<long long>(tuEquipo->estado));
            return -1;
        }
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        pestanas = pagina->findChild<QTabWidget *>(QStringLiteral("pestanas"));
    }
    pagina->repaint();
    const double ms = double(reloj.nsecsElapsed()) / 1e6;
    if (tuEquipo->edad.guardada.isValid() != desdeAlmacen) {
        std::fprintf(stderr, "the replies came from the %s\n", desdeAlmacen ? "network" : "store");
        return -1;
    }
    pagina.reset();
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

    medicion::HiloServicio servicio(24640, 0);
    const std::optional<QString> base = servicio.arranca();
    if (!base) {
        std::fprintf(stderr, "no free port from 24640 on 127.0.0.1\n");
        return 1;
    }
    // The service down: an address where nothing listens, the same for every request of a run
    // so that the stored replies are those of its requests.
    QTcpServer libre;
    libre.listen(QHostAddress::LocalHost, 0);
    const QString caido = QStringLiteral("http://127.0.0.1:") + QString::number(libre.serverPort());
    libre.close();

    const muestra::Temporada &t = servicio.temporada();
    const QString idEquipo = t.equiposDelClub.first();
    velmor.setEqp(idEquipo, t.equipo(idEquipo)->grupos.first());

    // Warm-up, which also fills the store under the service's address. The store keys a reply
    // by its address: the same replies are copied under the address where nothing listens.
    const QString vivo = *base + u"/federacion";
    const QString muerto = caido + u"/federacion";
    if (abrePaginaEquipo(vivo, false) < 0)
        return 1;
    almacen::esperaEscrituras();
    const QString equipo = u"param_id_equipo="_qs + idEquipo;
    const QString grupo = u"param_id_grupo="_qs + tuEquipo->idGrupo;
    const std::pair<QString, QString> peticiones[] = {
        {u"team"_qs, equipo},
        {u"teamTrajectory"_qs, equipo},
        {u"teamClassification"_qs, equipo + u'&' + grupo},
        {u"classification"_qs, grupo},
        {u"lastMatchDay"_qs, grupo},
        {u"results"_qs, u"param_jornada="_qs + tuEquipo->lastJor + u'&' + grupo},
        {u"matchDayDates"_qs, grupo},
        {u"scorers"_qs, grupo},
    };
    for (const auto &[endpoint, cuerpo] : peticiones) {
        const auto guardada = almacen::lee(vivo + u'/' + endpoint, cuerpo);
        if (!guardada) {
            std::fprintf(stderr, "%s was not stored\n", qPrintable(endpoint));
            return 1;
        }
        almacen::guarda(muerto + u'/' + endpoint, cuerpo, *guardada);
    }
    almacen::esperaEscrituras();
    if (abrePaginaEquipo(muerto, true) < 0)
        return 1;

    const auto medianas = medicion::alternadas(
        veces, [&] { return abrePaginaEquipo(muerto, true); },
        [&] { return abrePaginaEquipo(vivo, false); });
    if (!medianas)
        return 1;
    std::printf("P6 stored-load ratio=%.3f store-median=%.1fms service-median=%.1fms runs=%d "
                "target<=1.0 load=%s\n",
                medianas->a / medianas->b, medianas->a, medianas->b, veces,
                qPrintable(medicion::cargaMedia()));
    return 0;
}
