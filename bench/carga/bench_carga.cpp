// What the team load adds to the network's own time: fetchEquipo complete (its eight requests)
// against the sample service with every reply 20 ms late, divided by the same eight requests
// sent bare through QNetworkAccessManager, one client per request, nothing decoded. The load
// writes its replies to the reply store as the app does. Medians of
// interleaved runs: the network is the physical limit of a load, so the ratio is its overhead.
#include "medicion.h"

#include "club/club.h"
#include "core/preferencias.h"
#include "core/resultado.h"
#include "service/almacen.h"
#include "service/peticion.h"
#include "team/cargaequipo.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

constexpr int retrasoMs = 20;

struct Peticion {
    QString endpoint;
    QByteArray cuerpo;
};

// The load from nothing: the record is dropped first so that it is never reused.
double cargaApp() {
    tuEquipo.reset();
    QElapsedTimer reloj;
    reloj.start();
    const Resultado<std::shared_ptr<Equipo>> r = QCoro::waitFor(capturar(fetchEquipo()));
    const double ms = double(reloj.nsecsElapsed()) / 1e6;
    if (!r.ok() || (*r.valor)->estado != 0) {
        std::fprintf(stderr, "the team load did not complete: %s\n", qPrintable(r.error));
        return -1;
    }
    return ms;
}

// The same requests with nothing but the network: a client each, the body read and dropped.
double cargaDesnuda(const QString &base, const QList<Peticion> &peticiones) {
    QElapsedTimer reloj;
    reloj.start();
    for (const Peticion &p : peticiones) {
        QNetworkAccessManager cliente;
        QNetworkRequest peticion(QUrl(base + u"/federacion/" + p.endpoint));
        peticion.setRawHeader("Content-type", "application/x-www-form-urlencoded; charset=UTF-8");
        peticion.setRawHeader("User-agent", "BCF-Desk/1");
        std::unique_ptr<QNetworkReply> respuesta(cliente.post(peticion, p.cuerpo));
        QEventLoop bucle;
        QObject::connect(respuesta.get(), &QNetworkReply::finished, &bucle, &QEventLoop::quit);
        if (!respuesta->isFinished())
            bucle.exec();
        if (respuesta->error() != QNetworkReply::NoError ||
            respuesta->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200) {
            std::fprintf(stderr, "bare request %s failed\n", qPrintable(p.endpoint));
            return -1;
        }
        respuesta->readAll();
    }
    return double(reloj.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    const int veces = medicion::rondas(argc, argv, 25);

    QTemporaryDir preferenciasTemporales;
    preferencias::fijaRuta(preferenciasTemporales.filePath(QStringLiteral("preferencias.ini")));
    // As in the app: every reply is written to the reply store as it comes.
    almacen::fijaRuta(preferenciasTemporales.filePath(QStringLiteral("respuestas.sqlite")));

    medicion::HiloServicio servicio(24610, retrasoMs);
    const std::optional<QString> base = servicio.arranca();
    if (!base) {
        std::fprintf(stderr, "no free port from 24610 on 127.0.0.1\n");
        return 1;
    }
    fijaDireccionDatos(*base + u"/federacion");

    // The club's first team in its main competition.
    const muestra::Temporada &t = servicio.temporada();
    const QString idEquipo = t.equiposDelClub.first();
    const QString idGrupo = t.equipo(idEquipo)->grupos.first();
    velmor.setEqp(idEquipo, idGrupo);

    // Warm-up: first connections, caches; it also gives the matchday the results are asked for.
    if (cargaApp() < 0)
        return 1;
    const QByteArray equipo = idEquipo.toUtf8(), grupo = idGrupo.toUtf8();
    const QList<Peticion> peticiones = {
        {u"team"_qs, "param_id_equipo=" + equipo},
        {u"teamTrajectory"_qs, "param_id_equipo=" + equipo},
        {u"teamClassification"_qs, "param_id_equipo=" + equipo + "&param_id_grupo=" + grupo},
        {u"classification"_qs, "param_id_grupo=" + grupo},
        {u"lastMatchDay"_qs, "param_id_grupo=" + grupo},
        {u"results"_qs, "param_jornada=" + tuEquipo->lastJor.toUtf8() + "&param_id_grupo=" + grupo},
        {u"matchDayDates"_qs, "param_id_grupo=" + grupo},
        {u"scorers"_qs, "param_id_grupo=" + grupo},
    };
    if (cargaDesnuda(*base, peticiones) < 0)
        return 1;

    const auto medianas =
        medicion::alternadas(veces, cargaApp, [&] { return cargaDesnuda(*base, peticiones); });
    if (!medianas)
        return 1;
    const double mApp = medianas->a, mDesnuda = medianas->b;
    std::printf("P1 load-overhead ratio=%.3f app-median=%.1fms bare-median=%.1fms runs=%d "
                "delay=%dms target<=1.02 load=%s\n",
                mApp / mDesnuda, mApp, mDesnuda, veces, retrasoMs,
                qPrintable(medicion::cargaMedia()));
    return 0;
}
