/*
 * Downloads one image into memory as a coroutine that returns the body of a 200 reply or throws
 * ErrorRed. The address is checked before any request is built; once the transfer ends, status,
 * network error and size are checked in turn. The time limit is shared by the loads and read as
 * each request is prepared.
 */
#include "service/imagenremota.h"

#include "core/ajustes.h"
#include "core/errores.h"
#include "service/transferencia.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

#include <memory>

namespace {

int tiempoMaximoImagenMs = ajustes::tiempoMaximoMs;

} // namespace

void fijaTiempoMaximoImagenMs(int ms) {
    tiempoMaximoImagenMs = ms;
}

QCoro::Task<QByteArray> descargaImagen(QString direccion) {
    // Strict parsing rejects a malformed address instead of repairing it. "http:/a.png" parses but
    // has no host, so it is refused below.
    const QUrl url(direccion, QUrl::StrictMode);
    const QString esquema = url.scheme().toLower();
    // Addresses come from the services: never let one read a local file or another scheme.
    if (!url.isValid() || url.host().isEmpty() || (esquema != u"http" && esquema != u"https"))
        throw ErrorRed(QStringLiteral("Dirección de imagen no admitida"));

    QNetworkRequest peticion(url);
    peticion.setRawHeader("User-agent", ajustes::agenteUsuario().toUtf8());
    // Redirects stay on http(s) and never go from https to http.
    peticion.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                          QNetworkRequest::NoLessSafeRedirectPolicy);
    peticion.setMaximumRedirectsAllowed(5);
    peticion.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    // Qt counts this limit from the last bytes moved, not from the start.
    peticion.setTransferTimeout(tiempoMaximoImagenMs);

    // One client per load: its connection closes with it.
    std::unique_ptr<QNetworkAccessManager, BorradoDiferido> cliente(new QNetworkAccessManager);
    // Declared after the client so that it is released first: the manager is the reply's parent.
    std::unique_ptr<QNetworkReply, BorradoDiferido> respuesta(cliente->get(peticion));

    QNetworkReply *r = respuesta.get();
    co_await esperaTransferencia(r, tamanoMaximoImagen,
                                 QStringLiteral("La imagen es demasiado grande"),
                                 tiempoMaximoImagenMs);

    // Without an HTTP answer the attribute is missing and this gives 0, so the message comes from
    // Qt.
    const int estado = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (estado != 200)
        throw ErrorRed(estado > 0
                           ? QStringLiteral("La imagen no está disponible (estado %1)").arg(estado)
                           : r->errorString());
    // A connection cut after the headers still shows status 200.
    if (r->error() != QNetworkReply::NoError)
        throw ErrorRed(r->errorString());
    QByteArray bytes = r->readAll();
    if (bytes.size() > tamanoMaximoImagen)
        throw ErrorRed(QStringLiteral("La imagen es demasiado grande"));
    co_return bytes;
}
