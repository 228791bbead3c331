/*
 * Serves the season over HTTP on the loopback address. Club, federation and image requests become
 * a form, get a reply from the service and go through responde, which applies the first matching
 * fault and any delay before sending. Control requests and unknown paths are answered directly, so
 * faults and delays never touch them. Call escucha before serving, because it gives the service
 * the address used in its replies.
 */
#include "servidor.h"

#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace muestra {

namespace {

using Estado = QHttpServerResponder::StatusCode;

// Written by hand for a reply that is cut halfway. Content-Length announces the whole body
// although the caller sends half: for 1000 bytes it says 1000 and 500 follow, so the client can
// tell that the body is incomplete. The space after the status stays even with no reason phrase,
// as HTTP/1.1 requires.
QByteArray cabeceraCruda(const Respuesta &r) {
    return "HTTP/1.1 " + QByteArray::number(r.estado) + " \r\nContent-Type: " + r.tipo +
           "\r\nContent-Length: " + QByteArray::number(r.cuerpo.size()) + "\r\n\r\n";
}

void escribe(QHttpServerResponder &responder, const Respuesta &r) {
    // Inside this unnamed namespace Estado is the HTTP status alias, which hides the match state
    // of the same name from temporada.h.
    responder.write(r.cuerpo, {{"Content-Type", r.tipo}}, Estado(r.estado));
}

} // namespace

// The service keeps a reference to the season, so _temporada must be declared before _servicio in
// the class: members are initialised in declaration order.
ServidorMuestra::ServidorMuestra(Temporada temporada, QObject *parent)
    : QObject(parent), _temporada(std::make_unique<Temporada>(std::move(temporada))),
      _servicio(*_temporada), _http(std::make_unique<QHttpServer>()) {
    rutas();
}

// Defined here because destroying the unique_ptr needs the full QHttpServer type, which the header
// only declares.
ServidorMuestra::~ServidorMuestra() = default;

quint16 ServidorMuestra::escucha(quint16 puerto) {
    _puerto = _http->listen(QHostAddress::LocalHost, puerto);
    // Must follow listen: when puerto is 0, the real port is known only now.
    _servicio.setBase(base());
    return _puerto;
}

void ServidorMuestra::enDirecto(const QDateTime &inicio, double velocidad) {
    _directo = std::make_unique<Directo>(*_temporada, inicio, velocidad);
}

QString ServidorMuestra::base() const {
    return u"http://127.0.0.1:"_s + QString::number(_puerto);
}

void ServidorMuestra::rutas() {
    using Metodo = QHttpServerRequest::Method;
    _http->route(u"/velmor/velmor.php"_s, Metodo::Post | Metodo::Get,
                 [this](const QHttpServerRequest &peticion, QHttpServerResponder &&responder) {
                     // Query and body are joined into one form, so club may arrive in either.
                     // FullyEncoded keeps an escaped %26 inside a value from being read as a
                     // separator.
                     const Formulario form = Formulario::lee(
                         peticion.url().query(QUrl::FullyEncoded).toUtf8() + '&' + peticion.body());
                     responde(u"club"_s, peticion, form, _servicio.club(form.valor(u"club"_s)),
                              std::move(responder));
                 });
    _http->route(u"/federacion/<arg>"_s, Metodo::Post,
                 [this](const QString &endpoint, const QHttpServerRequest &peticion,
                        QHttpServerResponder &&responder) {
                     const Formulario form = Formulario::lee(peticion.body());
                     // Runs before federacion builds the answer, so this same reply already
                     // reflects what the live clock has applied to the season.
                     if (_directo)
                         _directo->aplica();
                     responde(endpoint, peticion, form, _servicio.federacion(endpoint, form),
                              std::move(responder));
                 });
    _http->route(u"/img/<arg>/<arg>"_s, Metodo::Get,
                 [this](const QString &tipo, const QString &fichero,
                        const QHttpServerRequest &peticion, QHttpServerResponder &&responder) {
                     // An image request has no form of its own. This one, id=12 for 12.png, lets a
                     // fault single out one image.
                     Formulario form = Formulario::lee("id=" + fichero.chopped(4).toUtf8());
                     responde(u"img"_s, peticion, form, _servicio.imagen(tipo, fichero),
                              std::move(responder));
                 });
    _http->route(
        u"/_control/<arg>"_s, Metodo::Get | Metodo::Post | Metodo::Delete,
        [this](const QString &, const QHttpServerRequest &peticion,
               QHttpServerResponder &&responder) { control(peticion, std::move(responder)); });
    _http->setMissingHandler([](const QHttpServerRequest &, QHttpServerResponder &&responder) {
        escribe(responder, {404, "text/html; charset=utf-8",
                            "<!DOCTYPE html>\n<html><head><title>404 Not Found</title></head>"
                            "<body><h1>Not Found</h1></body></html>\n"});
    });
}

void ServidorMuestra::responde(const QString &destino, const QHttpServerRequest &peticion,
                               const Formulario &form, Respuesta respuesta,
                               QHttpServerResponder &&responder) {
    Fallo fallo;
    bool hayFallo = false;
    for (Fallo &f : _fallos) {
        if (f.aplicaA(destino, form)) {
            fallo = f;
            hayFallo = true;
            // Only a positive count goes down, as in 2, 1, 0. The copy above was taken first, so
            // the log shows the count from before this request.
            if (f.veces > 0)
                --f.veces;
            break;
        }
    }
    if (hayFallo)
        respuesta = fallo.altera(std::move(respuesta));
    // The delays add up: 200 ms for the server and 300 ms for the fault make 500 ms.
    const int retraso = _retrasoMs + (hayFallo ? fallo.retrasoMs : 0);
    const auto accion = hayFallo ? fallo.accion : Fallo::Accion::Responder;

    if (_registro) {
        qInfo().noquote() << peticion.url().path() << QString::fromUtf8(peticion.body().left(80))
                          << "->" << respuesta.estado << respuesta.cuerpo.size() << "bytes"
                          << (hayFallo ? u"fault: "_s + fallo.texto() : QString());
    }

    // The connection may be gone by the time a late reply is due: then nothing is written.
    const QPointer<QTcpSocket> socket = responder.socket();
    // The socket had to be read before this move empties the responder. Shared ownership lets the
    // closure outlive this call and lets Colgar keep the responder even longer.
    auto guardado = std::make_shared<QHttpServerResponder>(std::move(responder));
    auto envia = [socket, guardado, accion, r = std::move(respuesta)]() {
        if (!socket || socket->state() != QAbstractSocket::ConnectedState)
            return;
        switch (accion) {
        case Fallo::Accion::Responder:
            escribe(*guardado, r);
            break;
        case Fallo::Accion::Cortar:
            // Drops the connection at once, with no reply written.
            socket->abort();
            break;
        case Fallo::Accion::CortarAMitad:
            // Goes straight to the socket, since the responder would send a full, consistent
            // reply. disconnectFromHost waits for pending data, so the half body leaves before the
            // connection closes.
            socket->write(cabeceraCruda(r) + r.cuerpo.left(r.cuerpo.size() / 2));
            socket->disconnectFromHost();
            break;
        case Fallo::Accion::Colgar:
            // Held until the client closes the connection.
            QObject::connect(socket.data(), &QObject::destroyed, [guardado] {});
            break;
        }
    };
    // With this as context, a pending reply is dropped if the server object is destroyed first.
    // Without a delay the reply is written before the handler returns.
    if (retraso > 0)
        QTimer::singleShot(retraso, this, std::move(envia));
    else
        envia();
}

void ServidorMuestra::control(const QHttpServerRequest &peticion,
                              QHttpServerResponder &&responder) {
    const auto texto = [&responder](int estado, const QString &t) {
        escribe(responder, {estado, "text/plain; charset=utf-8", t.toUtf8() + '\n'});
    };
    if (!peticion.remoteAddress().isLoopback())
        return texto(403, u"control is only for loopback clients"_s);

    const QString ruta = peticion.url().path();
    const QString cuerpo = QString::fromUtf8(peticion.body()).trimmed();
    const auto metodo = peticion.method();
    if (ruta == "/_control/fault"_L1) {
        if (metodo == QHttpServerRequest::Method::Post) {
            QString error;
            const auto fallo = Fallo::lee(cuerpo, &error);
            // A fault that cannot be read leaves the list as it was.
            if (!fallo)
                return texto(400, error);
            anadeFallo(*fallo);
            return texto(200, fallo->texto());
        }
        if (metodo == QHttpServerRequest::Method::Delete) {
            quitaFallos();
            return texto(200, u"no faults"_s);
        }
        // Only GET reaches this point, as the route admits three methods and the other two have
        // returned. With no faults the body is a lone newline.
        QStringList lineas;
        for (const Fallo &f : std::as_const(_fallos))
            lineas << f.texto();
        return texto(200, lineas.join(u'\n'));
    }
    if (ruta == "/_control/delay"_L1 && metodo == QHttpServerRequest::Method::Post) {
        bool ok = false;
        const int ms = cuerpo.toInt(&ok);
        // An empty body or "1.5" fails to parse and "-5" is refused here, while "0" is valid and
        // removes the server's delay.
        if (!ok || ms < 0)
            return texto(400, u"the body must be a whole number of milliseconds"_s);
        setRetrasoMs(ms);
        return texto(200, QString::number(ms));
    }
    texto(404, u"POST /_control/fault (body: a fault), DELETE /_control/fault, "
               "GET /_control/fault, POST /_control/delay (body: milliseconds)"_s);
}

} // namespace muestra

#include "moc_servidor.cpp"
