#include "service/peticion.h"

#include "core/ajustes.h"
#include "core/errores.h"
#include "core/reloj.h"
#include "service/almacen.h"
#include "service/novedades.h"
#include "service/transferencia.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringDecoder>
#include <QUrl>

#include <memory>
#include <optional>
#include <utility>

namespace {

enum class Juego { Utf8, Latin1, Ascii };

Juego juegoDeCaracteres(QByteArrayView contentType) {
    const QList<QByteArray> partes = contentType.toByteArray().split(';');
    for (qsizetype i = 1; i < partes.size(); ++i) {
        const QByteArray parte = partes[i].trimmed();
        const qsizetype igual = parte.indexOf('=');
        if (igual < 0 || parte.left(igual).trimmed().toLower() != "charset")
            continue;
        QByteArray valor = parte.mid(igual + 1).trimmed();
        if (valor.size() >= 2 && valor.startsWith('"') && valor.endsWith('"'))
            valor = valor.mid(1, valor.size() - 2);
        const QByteArray nombre = valor.toLower();
        static const QByteArrayView utf8[] = {"utf-8", "csutf8"};
        static const QByteArrayView ascii[] = {
            "us-ascii",  "iso-ir-6", "ansi_x3.4-1968", "ansi_x3.4-1986", "iso_646.irv:1991",
            "iso646-us", "us",       "ibm367",         "cp367",          "csascii"};
        for (auto n : utf8)
            if (nombre == n)
                return Juego::Utf8;
        for (auto n : ascii)
            if (nombre == n)
                return Juego::Ascii;
        // ISO-8859-1 and its aliases, and every unknown name, read as Latin-1.
        return Juego::Latin1;
    }
    return Juego::Latin1;
}

// A reply that carries an HTTP status is a reply with that status, whichever of its own error
// classes Qt files the status under (400 and 418 as protocol errors, 407 as a proxy error). Only
// a network-layer error (codes below 100) with a status means the body was cut short.
bool esRespuesta(const QVariant &estado, QNetworkReply::NetworkError error) {
    const int codigo = error;
    return estado.isValid() && (codigo == QNetworkReply::NoError || codigo >= 100);
}

int tiempoMaximoMs = ajustes::tiempoMaximoMs;

QString &direccionDatosVigente() {
    static QString direccion = ajustes::direccionDatos();
    return direccion;
}

QString &direccionClubVigente() {
    static QString direccion = ajustes::direccionClub();
    return direccion;
}

// A 404 kept for a finished match's record is believed for a few hours: a federation may
// publish a record the day after the match, and nothing else would ask for it again.
constexpr qint64 vidaNegativaMs = qint64(6) * 60 * 60 * 1000;

bool negativaVigente(const almacen::Guardada &negativa) {
    const qint64 edad = negativa.llegada.msecsTo(reloj::ahora());
    return edad >= 0 && edad < vidaNegativaMs;
}

// The service failed at its end: what it gave is no answer to the request.
bool esFalloServidor(int estado) {
    return estado >= 500 && estado <= 599;
}

Respuesta respuestaGuardada(const almacen::Guardada &guardada) {
    Respuesta r;
    r.estado = guardada.estado;
    if (!guardada.contentType.isEmpty())
        r.cabeceras.append({QByteArrayLiteral("Content-Type"), guardada.contentType});
    r.cuerpo = guardada.cuerpo;
    r.llegada = guardada.llegada;
    r.guardada = true;
    return r;
}

QCoro::Task<Respuesta> postRed(QString direccion, QString cuerpo) {
    QNetworkRequest peticion{QUrl(direccion)};
    peticion.setRawHeader("Content-type", "application/x-www-form-urlencoded; charset=UTF-8");
    peticion.setRawHeader("User-agent", ajustes::agenteUsuario().toUtf8());
    // A redirected POST must not come back as a GET: 3xx is handed to the caller as a status.
    peticion.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                          QNetworkRequest::ManualRedirectPolicy);
    peticion.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    peticion.setTransferTimeout(tiempoMaximoMs);

    // One client per request: its connection closes with it.
    std::unique_ptr<QNetworkAccessManager, BorradoDiferido> cliente(new QNetworkAccessManager);
    std::unique_ptr<QNetworkReply, BorradoDiferido> respuesta(
        cliente->post(peticion, cuerpo.toUtf8()));

    QNetworkReply *r = respuesta.get();
    co_await esperaTransferencia(r, ajustes::tamanoMaximoRespuesta,
                                 QStringLiteral("La respuesta del servidor es demasiado grande"),
                                 tiempoMaximoMs);

    const QVariant estado = r->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!esRespuesta(estado, r->error()))
        throw ErrorRed(r->errorString());

    Respuesta resultado;
    resultado.estado = estado.toInt();
    resultado.cabeceras = r->rawHeaderPairs();
    resultado.cuerpo = r->readAll();
    resultado.llegada = reloj::ahora();
    co_return resultado;
}

} // namespace

void EdadDatos::anota(const Respuesta &respuesta) {
    QDateTime &masAntigua = respuesta.guardada ? guardada : red;
    if (respuesta.guardada && respuesta.servicioCaido)
        servicioCaido = true;
    if (respuesta.provisional)
        provisional = true;
    if (respuesta.llegada.isValid() && (!masAntigua.isValid() || respuesta.llegada < masAntigua))
        masAntigua = respuesta.llegada;
}

void EdadDatos::trasFallo(const EdadDatos &intento) {
    if (!provisional)
        return;
    provisional = false;
    if (red.isValid() && (!guardada.isValid() || red < guardada))
        guardada = red;
    red = {};
    servicioCaido = servicioCaido || intento.servicioCaido;
}

void fijaTiempoMaximoMs(int ms) {
    tiempoMaximoMs = ms;
}

void Respuesta::acepta() const {
    if (!alAceptar || !*alAceptar)
        return;
    const std::function<void()> guarda = std::exchange(*alAceptar, {});
    guarda();
}

QByteArray Respuesta::cabecera(QByteArrayView nombre) const {
    for (const auto &[clave, valor] : cabeceras)
        if (clave.compare(nombre, Qt::CaseInsensitive) == 0)
            return valor;
    return {};
}

QString Respuesta::texto() const {
    return decodificaCuerpo(cuerpo, cabecera("Content-Type"));
}

QString decodificaCuerpo(const QByteArray &cuerpo, QByteArrayView contentType) {
    switch (juegoDeCaracteres(contentType)) {
    case Juego::Latin1:
        return QString::fromLatin1(cuerpo);
    case Juego::Ascii:
        for (char c : cuerpo)
            if (static_cast<unsigned char>(c) > 127)
                throw ErrorFormato(QStringLiteral(
                    "Error de formato: la respuesta tiene bytes que no son US-ASCII"));
        return QString::fromLatin1(cuerpo);
    case Juego::Utf8: {
        QStringDecoder decodificador(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString texto = decodificador.decode(cuerpo);
        if (decodificador.hasError())
            throw ErrorFormato(
                QStringLiteral("Error de formato: la respuesta no es texto UTF-8 válido"));
        return texto;
    }
    }
    return {};
}

QString valorFormulario(const QString &valor) {
    return QString::fromLatin1(QUrl::toPercentEncoding(valor));
}

QString direccionEndpoint(QStringView endpoint) {
    return direccionDatosVigente() + u'/' + endpoint;
}

QCoro::Task<Respuesta> postEndpoint(QStringView endpoint, QString cuerpo, Pedido pedido) {
    return postServer(direccionEndpoint(endpoint), std::move(cuerpo), pedido);
}

QString direccionServidorClub() {
    return direccionClubVigente();
}

void fijaDireccionDatos(const QString &direccion) {
    direccionDatosVigente() = direccion;
}

void fijaDireccionClub(const QString &direccion) {
    direccionClubVigente() = direccion;
}

QCoro::Task<Respuesta> postServer(QString direccion, QString cuerpo, Pedido pedido) {
    const bool conNegativas = pedido == Pedido::GuardadaPrimero;
    if (pedido != Pedido::Red)
        if (const std::optional<almacen::Guardada> guardada = almacen::lee(
                direccion, cuerpo, almacen::Espera::Fotograma,
                conNegativas ? almacen::Entradas::ConNegativas : almacen::Entradas::Respuestas);
            guardada && (guardada->estado == 200 || negativaVigente(*guardada))) {
            Respuesta r = respuestaGuardada(*guardada);
            r.guardada = false;
            r.provisional = pedido == Pedido::Provisional;
            co_return r;
        }
    std::optional<Respuesta> recibida;
    std::exception_ptr fallo;
    try {
        recibida = co_await postRed(direccion, cuerpo);
    } catch (const ErrorRed &) {
        fallo = std::current_exception();
    }
    if (recibida && recibida->estado == 200) {
        const Respuesta nueva = *recibida;
        recibida->alAceptar = std::make_shared<std::function<void()>>([direccion, cuerpo, nueva] {
            Novedades &novedades = Novedades::instancia();
            // Read before the write replaces it; only for the addresses someone compares, and
            // never "none" for want of time: a change would go untold.
            Respuesta anterior;
            if (novedades.vigilada(direccion))
                if (const std::optional<almacen::Guardada> guardada =
                        almacen::lee(direccion, cuerpo, almacen::Espera::Apertura))
                    anterior = respuestaGuardada(*guardada);
            almacen::guarda(direccion, cuerpo,
                            {nueva.cuerpo, nueva.cabecera("Content-Type"), nueva.llegada});
            if (novedades.vigilada(direccion))
                Q_EMIT novedades.llegada(direccion, cuerpo, anterior, nueva);
        });
        co_return *recibida;
    }
    if (conNegativas && recibida && recibida->estado == 404) {
        recibida->alAceptar = std::make_shared<std::function<void()>>(
            [direccion, cuerpo, llegada = recibida->llegada] {
                almacen::guarda(direccion, cuerpo, {{}, {}, llegada, 404});
            });
        co_return *recibida;
    }
    if (!recibida || esFalloServidor(recibida->estado)) {
        std::optional<almacen::Guardada> guardada = almacen::lee(direccion, cuerpo);
        // Read before the store had opened its file (an offline start, another instance making
        // the file, the watch waking from its rest): the opening is waited for without holding
        // the interface, so that an error never stands where stored data was only not read yet.
        if (!guardada && almacen::abriendo()) {
            co_await almacen::aperturaHecha();
            guardada = almacen::lee(direccion, cuerpo);
        }
        if (guardada) {
            Respuesta r = respuestaGuardada(*guardada);
            r.servicioCaido = recibida.has_value();
            co_return r;
        }
    }
    if (fallo)
        std::rethrow_exception(fallo);
    co_return *recibida;
}
