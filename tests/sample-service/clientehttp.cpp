#include "clientehttp.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

ClienteHttp::ClienteHttp(QString base, bool clientePorPeticion)
    : _base(std::move(base)), _porPeticion(clientePorPeticion),
      _red(std::make_unique<QNetworkAccessManager>()) {}

RespuestaHttp ClienteHttp::post(const QString &ruta, const QByteArray &cuerpo, int limiteMs) {
    QNetworkAccessManager propio;
    QNetworkAccessManager &red = _porPeticion ? propio : *_red;
    QNetworkRequest peticion(QUrl(_base + ruta));
    peticion.setRawHeader("Content-type", "application/x-www-form-urlencoded; charset=UTF-8");
    peticion.setRawHeader("User-agent", "BCF-Desk/1");
    peticion.setTransferTimeout(limiteMs);
    return espera(red.post(peticion, cuerpo), limiteMs);
}

RespuestaHttp ClienteHttp::get(const QString &ruta, int limiteMs) {
    QNetworkAccessManager propio;
    QNetworkAccessManager &red = _porPeticion ? propio : *_red;
    QNetworkRequest peticion(QUrl(_base + ruta));
    peticion.setTransferTimeout(limiteMs);
    return espera(red.get(peticion), limiteMs);
}

RespuestaHttp ClienteHttp::espera(QNetworkReply *reply, int limiteMs) {
    std::unique_ptr<QNetworkReply> propia(reply);
    QElapsedTimer reloj;
    reloj.start();
    if (!reply->isFinished()) {
        QEventLoop bucle;
        QObject::connect(reply, &QNetworkReply::finished, &bucle, &QEventLoop::quit);
        // A safety net beyond the transfer time-out, so that no test can hang.
        QTimer::singleShot(limiteMs + 2000, &bucle, [reply] { reply->abort(); });
        bucle.exec();
    }
    RespuestaHttp r;
    r.error = reply->error();
    r.estado = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    r.tipo = reply->rawHeader("Content-Type");
    r.cuerpo = reply->readAll();
    r.ms = reloj.elapsed();
    return r;
}
