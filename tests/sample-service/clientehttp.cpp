/*
 * Blocking HTTP calls are made from Qt's asynchronous replies by running a local event loop until
 * they finish. Single requests go through espera, which owns and times the reply; posts instead
 * keeps several in flight on the shared manager, even with _porPeticion set, and refills from the
 * finished handler. Both read results with lee, but only espera fills in ms.
 */
#include "clientehttp.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

ClienteHttp::ClienteHttp(QString base, bool clientePorPeticion)
    : _base(std::move(base)), _porPeticion(clientePorPeticion),
      _red(std::make_unique<QNetworkAccessManager>()) {}

QNetworkRequest ClienteHttp::peticion(const QString &ruta, int limiteMs) const {
    QNetworkRequest p(QUrl(_base + ruta));
    p.setRawHeader("Content-type", "application/x-www-form-urlencoded; charset=UTF-8");
    p.setRawHeader("User-agent", "BCF-Desk/1");
    p.setTransferTimeout(limiteMs);
    return p;
}

RespuestaHttp ClienteHttp::post(const QString &ruta, const QByteArray &cuerpo, int limiteMs) {
    QNetworkAccessManager propio;
    // espera destroys the reply before it returns, so propio outlives the reply it made.
    QNetworkAccessManager &red = _porPeticion ? propio : *_red;
    return espera(red.post(peticion(ruta, limiteMs), cuerpo), limiteMs);
}

RespuestaHttp ClienteHttp::get(const QString &ruta, int limiteMs) {
    QNetworkAccessManager propio;
    QNetworkAccessManager &red = _porPeticion ? propio : *_red;
    return espera(red.get(peticion(ruta, limiteMs)), limiteMs);
}

QList<RespuestaHttp> ClienteHttp::posts(const QList<PeticionHttp> &peticiones) {
    constexpr int simultaneas = 6; // what the client opens per host at most
    constexpr int limiteMs = 10000;
    // Sized beforehand, so that each reply lands at its request's index whatever the finishing
    // order.
    QList<RespuestaHttp> respuestas(peticiones.size());
    qsizetype siguiente = 0, pendientes = 0;
    QEventLoop bucle;
    // With 8 requests the first call starts 0 to 5; the first two to finish start 6 and 7.
    std::function<void()> lanza = [&] {
        while (pendientes < simultaneas && siguiente < peticiones.size()) {
            const qsizetype i = siguiente++;
            QNetworkReply *reply =
                _red->post(peticion(peticiones.at(i).first, limiteMs), peticiones.at(i).second);
            ++pendientes;
            QObject::connect(reply, &QNetworkReply::finished, &bucle, [&, reply, i] {
                respuestas[i] = lee(reply);
                reply->deleteLater();
                --pendientes;
                lanza();
                if (pendientes == 0)
                    bucle.quit();
            });
        }
    };
    lanza();
    // With an empty list no handler would ever quit the loop.
    if (pendientes > 0)
        bucle.exec();
    return respuestas;
}

RespuestaHttp ClienteHttp::lee(QNetworkReply *reply) {
    RespuestaHttp r;
    r.error = reply->error();
    r.estado = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    r.tipo = reply->rawHeader("Content-Type");
    r.cuerpo = reply->readAll();
    return r;
}

RespuestaHttp ClienteHttp::espera(QNetworkReply *reply, int limiteMs) {
    std::unique_ptr<QNetworkReply> propia(reply);
    QElapsedTimer reloj;
    reloj.start();
    if (!reply->isFinished()) {
        // The timer's context is this loop, so it cannot abort a reply already destroyed.
        QEventLoop bucle;
        QObject::connect(reply, &QNetworkReply::finished, &bucle, &QEventLoop::quit);
        // A safety net beyond the transfer time-out, so that no test can hang.
        QTimer::singleShot(limiteMs + 2000, &bucle, [reply] { reply->abort(); });
        bucle.exec();
    }
    RespuestaHttp r = lee(reply);
    r.ms = reloj.elapsed();
    return r;
}
