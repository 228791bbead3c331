#pragma once

#include "core/errores.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>

#include <QCoroTask>

#include <functional>
#include <memory>

// A reply as the loads see it: status, headers and the raw body.
struct Respuesta {
    int estado = 0;
    QList<QPair<QByteArray, QByteArray>> cabeceras;
    QByteArray cuerpo;
    // When it arrived, and whether it is the stored reply of an earlier run of the same
    // request, handed over in place of a failure.
    QDateTime llegada;
    bool guardada = false;
    // With `guardada`: the service answered with a failure of its own (5xx), rather than not at
    // all.
    bool servicioCaido = false;
    // A stored reply served at once in place of asking, while the page asks the service after.
    bool provisional = false;

    // A reply of the service with status 200 goes to the store, and is compared with the stored
    // one, only once the load that asked for it has read it into its record: a Wi-Fi login page
    // or an error page sent with 200 never replaces good data. A 404 to a request asked with
    // `Pedido::GuardadaPrimero` goes as a negative entry. Does nothing for any other reply, nor a
    // second time.
    void acepta() const;
    std::shared_ptr<std::function<void()>> alAceptar;

    // Header value by name, compared without regard to case; empty when absent.
    QByteArray cabecera(QByteArrayView nombre) const;
    // The body decoded strictly in the charset of the Content-Type header; throws ErrorFormato.
    QString texto() const;
};

// How old a record's data is, from the replies its loads used.
struct EdadDatos {
    // The oldest reply that came from the service, and the oldest that came from the store
    // (invalid when none did).
    QDateTime red;
    QDateTime guardada;
    // Whether a stored reply stood in for a 5xx of the service, rather than for no answer.
    bool servicioCaido = false;
    // Some reply was stored data shown at once (its time is in `red`): the service is being
    // asked again.
    bool provisional = false;

    void anota(const Respuesta &respuesta);
    // The service was asked again after provisional data and did not give it all: the data
    // shown stands in for the service's, as `intento` (that attempt's age) says why.
    void trasFallo(const EdadDatos &intento);
};

// Whether the service is asked first (its reply, the stored one only when it fails), or a stored
// reply serves without asking: for what does not change once published, a finished match's
// records. A reply served that way is the data as it arrived then, not a stand-in for a failure.
// There a 404, once accepted, is kept as a negative entry and served in its place (status 404, no
// body) for a few hours, unless a 200 of the same request replaces it.
// `Provisional` serves a stored reply the same way, marked so that the page asks the service
// again at once and takes its reply in place.
enum class Pedido { Red, GuardadaPrimero, Provisional };

// Runs `carga` with `Pedido::Provisional`, stored replies serving at once. When the record it
// made from them is not whole (`entero` false), or the load failed on them, those replies are
// taken as none and `carga` runs again with `Pedido::Red`: a stored reply that no longer decodes
// (written by an older version, or a page stored before replies were checked) never becomes the
// page's outcome; the service's reply, or its failure, does. `registro()` gives the record a load
// writes; loads start at once and put it in place before their first request.
template <typename Carga, typename Registro, typename Entero>
auto guardadaPrimero(Carga carga, Registro registro, Entero entero)
    -> decltype(carga(Pedido::Provisional)) {
    auto tarea = carga(Pedido::Provisional);
    const auto hecho = registro();
    // Another load that took the record's place meanwhile decides for itself.
    const auto repetir = [&] { return !entero(*hecho) && registro() == hecho; };
    try {
        auto valor = co_await std::move(tarea);
        if (!repetir())
            co_return valor;
    } catch (const ErrorCarga &) {
        if (!repetir())
            throw;
    }
    co_return co_await carga(Pedido::Red);
}

// POSTs `cuerpo` (UTF-8) to `direccion` with the two fixed headers, on a client of its own.
// Completes with the reply, whatever its status; throws ErrorRed when no whole reply arrives.
// Replies with status 200 go to the reply store once accepted; when no whole reply arrives, or a
// 5xx one does, the stored reply of the same request stands in for it if there is one.
QCoro::Task<Respuesta> postServer(QString direccion, QString cuerpo, Pedido pedido = Pedido::Red);

// The body bytes as text in the charset named by `contentType` (UTF-8, ISO-8859-1 or US-ASCII by
// any registered name; ISO-8859-1 when none or unknown). Invalid bytes throw ErrorFormato.
QString decodificaCuerpo(const QByteArray &cuerpo, QByteArrayView contentType);

// A value for a form body. Identifiers come from the services, so they are percent-encoded:
// one holding "&" or "=" cannot add parameters. Decimal digits pass unchanged.
QString valorFormulario(const QString &valor);

// The transfer time-out of later requests; tests shorten it.
void fijaTiempoMaximoMs(int ms);

// Address of an endpoint of the competition data service.
QString direccionEndpoint(QStringView endpoint);

// postServer to an endpoint of the competition data service.
QCoro::Task<Respuesta> postEndpoint(QStringView endpoint, QString cuerpo,
                                    Pedido pedido = Pedido::Red);

// The club server's script address (`ajustes::direccionClub()` unless changed).
QString direccionServidorClub();

// The services' addresses are build-time settings; tests point them at their own server.
void fijaDireccionDatos(const QString &direccion);
void fijaDireccionClub(const QString &direccion);
