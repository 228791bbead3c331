#include "match/cargapartido.h"

#include "core/errores.h"
#include "core/json.h"
#include "match/reparto.h"
#include "service/peticion.h"
#include "team/equipo.h"

namespace {

using json::FormaInvalida;

bool sigueActual(const std::shared_ptr<Partido> &partido) {
    return tuPartido() == partido;
}

// The preview, read in its charset; a body that is not leaves `previa` empty.
void tomaPrevia(Partido &partido, const Respuesta &respuesta) {
    try {
        if (leePrevia(partido, respuesta.texto()))
            respuesta.acepta();
    } catch (const ErrorFormato &) {
        partido.previa = QJsonObject();
    }
}

// The line-ups and the match record of a finished match. Only a line-up request without reply
// throws; everything else leaves `hayActa` false unless the whole match record was split.
QCoro::Task<> cargaActa(std::shared_ptr<Partido> partido, QString cuerpo, Pedido pedido) {
    const Respuesta respuestaAlineacion = co_await postEndpoint(u"lineUp", cuerpo, pedido);
    if (!sigueActual(partido) || respuestaAlineacion.estado != 200)
        co_return;

    QJsonArray alineacion;
    Respuesta respuestaActa;
    partido->edad.anota(respuestaAlineacion);
    try {
        alineacion = json::listaDatos(respuestaAlineacion.texto());
        respuestaAlineacion.acepta();
        if (alineacion.size() <= 2)
            co_return;
        respuestaActa = co_await postEndpoint(u"matchRecord", cuerpo, pedido);
    } catch (const FormaInvalida &) {
        co_return;
    } catch (const ErrorCarga &) {
        co_return;
    }
    // A match record that did not come is a failure like any other: the line-ups that did come
    // are not shown as a finished match with nothing in it.
    if (!sigueActual(partido) || respuestaActa.estado != 200)
        co_return;
    partido->edad.anota(respuestaActa);

    try {
        leeActa(*partido, alineacion, respuestaActa.texto());
        respuestaActa.acepta();
    } catch (const FormaInvalida &) {
    } catch (const ErrorFormato &) {
    }
}

QCoro::Task<std::shared_ptr<Partido>> cargaPartido(Pedido pedido) {
    const QString id = tuEquipo ? tuEquipo->idPartido : QString();
    // A copy: QCoro moves from a non-const lvalue given to co_return, global or not.
    const std::shared_ptr<Partido> actual = tuPartido();
    if (actual && actual->idPartido == id && actual->estado == 0 && actual->cargada)
        co_return actual;

    const auto partido = std::make_shared<Partido>(tuEquipo ? tuEquipo->partido : QJsonObject());
    partido->estado = 2;
    tuPartido() = partido;
    const QString cuerpo = u"param_id_partido= " + valorFormulario(id);

    const Respuesta previa = co_await postEndpoint(u"preview", cuerpo, pedido);
    if (!sigueActual(partido))
        co_return partido;
    if (previa.estado == 200) {
        partido->edad.anota(previa);
        tomaPrevia(*partido, previa);
    }

    if (partido->estado == 0 && partido->previa.value(QLatin1String("estado_partido")) ==
                                    QJsonValue(QStringLiteral("Finalizado")))
        co_await cargaActa(partido, cuerpo, pedido);

    partido->cargada = true;
    co_return partido;
}

} // namespace

QCoro::Task<std::shared_ptr<Partido>> fetchPartido(Pedido pedido) {
    if (pedido != Pedido::Provisional)
        co_return co_await cargaPartido(pedido);
    co_return co_await guardadaPrimero(
        cargaPartido, [] { return tuPartido(); },
        [](const Partido &p) { return p.estado == 0 || !p.edad.provisional; });
}

QCoro::Task<bool> actualizaPartido() {
    const std::shared_ptr<Partido> anterior = tuPartido();
    std::shared_ptr<Partido> nuevo;
    bool completa = false;
    try {
        // A record of no match is never reused: the load below makes a new one.
        tuPartido() = std::make_shared<Partido>(QJsonObject{{u"id_partido"_qs, QString()}});
        nuevo = co_await fetchPartido();
        completa = tuPartido() == nuevo && nuevo->cargada && nuevo->estado == 0 &&
                   !nuevo->edad.guardada.isValid() && (nuevo->hayActa || !anterior->hayActa);
    } catch (const ErrorCarga &) {
        completa = false;
    }
    // Unless the user went to another match meanwhile.
    const std::shared_ptr<Partido> &actual = tuPartido();
    if (!completa && (actual == nuevo || actual->idPartido == anterior->idPartido ||
                      actual->idPartido.isEmpty())) {
        tuPartido() = anterior;
        anterior->edad.trasFallo(nuevo ? nuevo->edad : EdadDatos());
    }
    co_return completa;
}
