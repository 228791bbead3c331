// Mean time per request of the sample service on loopback, for a typical mix of the app's
// requests: answered in-process (no HTTP), over one kept-alive connection, and with a new client
// per request as the app makes them. The service runs in a thread of its own, as it would in a
// process of its own.
#include "generador.h"
#include "servicio.h"
#include "servidor.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTcpSocket>
#include <QThread>

#include <cstdio>
#include <future>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Builds one list of POST requests from a generated season and goes through it in turn by five
// routes: a direct call into the service, a Qt client kept or renewed, and a raw socket kept or
// renewed. main times the direct calls first, then starts the server thread, waits for its port
// and runs the network passes one after another, so requests never overlap. Each network pass
// gives mean microseconds, or -1 on failure, which main checks once the thread has stopped.
struct Peticion {
    QString endpoint;
    QByteArray cuerpo;
};

// The requests of opening a team page and one of its finished matches and a player.
QList<Peticion> mezcla(const muestra::Temporada &t) {
    // first() needs a list that is not empty, so the season must give the club a team, and that
    // team a group and a player.
    const muestra::Equipo *e = t.equipo(t.equiposDelClub.first());
    const muestra::Grupo *g = t.grupo(e->grupos.first());
    const QByteArray equipo = e->id.toUtf8(), grupo = g->id.toUtf8();
    QByteArray partido;
    // There is no break, so the last finished match with a complete record wins. With none,
    // partido stays empty and the three match requests carry a blank id.
    for (const muestra::Partido *p : t.trayectoria(e->id))
        if (p->finalizado() && p->acta == muestra::Acta::Completa)
            partido = p->id.toUtf8();
    return {
        {u"team"_s, "param_id_equipo=" + equipo},
        {u"teamTrajectory"_s, "param_id_equipo=" + equipo},
        {u"teamClassification"_s, "param_id_equipo=" + equipo + "&param_id_grupo=" + grupo},
        {u"classification"_s, "param_id_grupo=" + grupo},
        {u"lastMatchDay"_s, "param_id_grupo=" + grupo},
        {u"results"_s,
         "param_jornada=" + QByteArray::number(g->ultimaJornada) + "&param_id_grupo=" + grupo},
        {u"matchDayDates"_s, "param_id_grupo=" + grupo},
        {u"scorers"_s, "param_id_grupo=" + grupo},
        {u"preview"_s, "param_id_partido= " + partido},
        {u"lineUp"_s, "param_id_partido= " + partido},
        {u"matchRecord"_s, "param_id_partido= " + partido},
        {u"player2"_s, "param_id_jugador=" + e->plantilla.first().toUtf8()},
    };
}

class HiloServidor final : public QThread {
public:
    // Hands the port from the server thread to main. A promise can be set only once, so each
    // HiloServidor can be started only once.
    std::promise<quint16> puerto;

protected:
    void run() override {
        // Built inside run(), so that the server belongs to this thread and the exec() below
        // handles its events. It is destroyed here too, once quit() ends that loop.
        muestra::ServidorMuestra servidor(muestra::generaTemporada());
        puerto.set_value(servidor.escucha(0));
        exec();
    }
};

// Mean microseconds per request over `veces` sequential POSTs.
double mide(const QString &base, const QList<Peticion> &mezcla, int veces, bool clientePorPeticion,
            qint64 *bytes) {
    auto compartido = std::make_unique<QNetworkAccessManager>();
    QElapsedTimer reloj;
    reloj.start();
    for (int i = 0; i < veces; ++i) {
        // With 12 requests in the list and veces at 2000, the first eight go out 167 times and the
        // last four 166.
        const Peticion &p = mezcla.at(i % mezcla.size());
        // Made and destroyed inside the timed loop, so the client's setup counts in the mean. It
        // is declared before reply and so destroyed after it: a reply must not outlive its
        // manager.
        std::unique_ptr<QNetworkAccessManager> propio;
        if (clientePorPeticion)
            propio = std::make_unique<QNetworkAccessManager>();
        QNetworkAccessManager &red = clientePorPeticion ? *propio : *compartido;
        QNetworkRequest peticion(QUrl(base + u"/federacion/"_s + p.endpoint));
        peticion.setRawHeader("Content-type", "application/x-www-form-urlencoded; charset=UTF-8");
        peticion.setRawHeader("User-agent", "BCF-Desk/1");
        std::unique_ptr<QNetworkReply> reply(red.post(peticion, p.cuerpo));
        QEventLoop bucle;
        QObject::connect(reply.get(), &QNetworkReply::finished, &bucle, &QEventLoop::quit);
        // A quit() that comes before exec() is lost, so waiting on a reply that had already
        // finished would block for good.
        if (!reply->isFinished())
            bucle.exec();
        if (reply->error() != QNetworkReply::NoError) {
            std::fprintf(stderr, "request failed: %s\n", qPrintable(reply->errorString()));
            return -1;
        }
        *bytes += reply->readAll().size();
    }
    // Nanoseconds to microseconds, then per request: 1 s for 2000 requests gives 500.
    return double(reloj.nsecsElapsed()) / 1000.0 / veces;
}

// The same over a bare socket, so that the client's own cost hardly counts: one connection kept
// alive, or a new one per request.
double mideCrudo(quint16 puerto, const QList<Peticion> &mezcla, int veces,
                 bool conexionPorPeticion) {
    std::unique_ptr<QTcpSocket> socket;
    QElapsedTimer reloj;
    reloj.start();
    for (int i = 0; i < veces; ++i) {
        const Peticion &p = mezcla.at(i % mezcla.size());
        if (!socket || conexionPorPeticion) {
            socket = std::make_unique<QTcpSocket>();
            socket->connectToHost(QHostAddress::LocalHost, puerto);
            if (!socket->waitForConnected(5000))
                return -1;
        }
        socket->write("POST /federacion/" + p.endpoint.toLatin1() +
                      " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: "
                      "application/x-www-form-urlencoded; charset=UTF-8\r\nContent-Length: " +
                      QByteArray::number(p.cuerpo.size()) + "\r\n\r\n" + p.cuerpo);
        QByteArray llegado;
        qsizetype finCabecera = -1, total = -1;
        // Reads until the whole reply is in, so that no leftover bytes are taken for the start of
        // the next one. The total stays at -1 until the headers have ended.
        while (total < 0 || llegado.size() < total) {
            if (!socket->waitForReadyRead(5000))
                return -1;
            llegado += socket->readAll();
            // The search covers all the bytes so far, so a blank line split between two reads is
            // still found. With it at 150 and a Content-Length of 2000, total is 150 + 4 + 2000 =
            // 2154; the 16 below skips the header's name.
            if (finCabecera < 0 && (finCabecera = llegado.indexOf("\r\n\r\n")) >= 0) {
                const qsizetype largo = llegado.indexOf("Content-Length: ");
                total =
                    finCabecera + 4 + llegado.mid(largo + 16, 12).split('\r').first().toLongLong();
            }
        }
    }
    return double(reloj.nsecsElapsed()) / 1000.0 / veces;
}

} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    const int veces = argc > 1 ? QByteArray(argv[1]).toInt() : 2000;

    QElapsedTimer reloj;
    reloj.start();
    // The server thread generates a season of its own, so the ids taken from this one have to
    // exist there too.
    const muestra::Temporada temporada = muestra::generaTemporada();
    const double msGenera = double(reloj.nsecsElapsed()) / 1e6;
    const QList<Peticion> peticiones = mezcla(temporada);

    muestra::Servicio servicio(temporada);
    servicio.setBase(u"http://127.0.0.1:47811"_s);
    qint64 bytesDirectos = 0;
    reloj.restart();
    for (int i = 0; i < veces; ++i) {
        const Peticion &p = peticiones.at(i % peticiones.size());
        bytesDirectos +=
            servicio.federacion(p.endpoint, muestra::Formulario::lee(p.cuerpo)).cuerpo.size();
    }
    const double usDirecto = double(reloj.nsecsElapsed()) / 1000.0 / veces;

    HiloServidor hilo;
    auto futuro = hilo.puerto.get_future();
    hilo.start();
    // Blocks until run() has set the port. The server's season is generated by then, which keeps
    // that work out of the network timings.
    const quint16 puerto = futuro.get();
    if (!puerto) {
        std::fprintf(stderr, "cannot listen on 127.0.0.1\n");
        return 1;
    }
    const QString base = u"http://127.0.0.1:"_s + QString::number(puerto);
    qint64 bytes = 0;
    mide(base, peticiones, 100, false, &bytes); // warm-up: images, caches, first connection
    bytes = 0;
    const double usSostenida = mide(base, peticiones, veces, false, &bytes);
    qint64 bytesNuevas = 0;
    const double usNueva = mide(base, peticiones, veces, true, &bytesNuevas);
    const double usCrudo = mideCrudo(puerto, peticiones, veces, false);
    const double usCrudoNueva = mideCrudo(puerto, peticiones, veces, true);
    // Ends the server's loop and waits for run() to return before hilo goes out of scope, since
    // destroying a running QThread aborts the program.
    hilo.quit();
    hilo.wait();
    if (usSostenida < 0 || usNueva < 0 || usCrudo < 0 || usCrudoNueva < 0) {
        std::fprintf(stderr, "a request failed\n");
        return 1;
    }

    std::printf("sample service, %d sequential requests of a mix of %lld endpoints "
                "(%.1f KiB per reply on average)\n",
                veces, qlonglong(peticiones.size()), double(bytes) / veces / 1024.0);
    std::printf("  season generation:                 %8.1f ms\n", msGenera);
    std::printf("  answer in-process, no HTTP:        %8.1f us per request\n", usDirecto);
    std::printf("  bare socket, one connection:       %8.1f us per request\n", usCrudo);
    std::printf("  bare socket, a connection each:    %8.1f us per request\n", usCrudoNueva);
    std::printf("  Qt client, one connection:         %8.1f us per request\n", usSostenida);
    std::printf("  Qt client, a new client each:      %8.1f us per request (as the app)\n",
                usNueva);
    std::printf("  ratio bare socket / in-process:    %8.1f\n", usCrudo / usDirecto);
    Q_UNUSED(bytesDirectos);
    return 0;
}
