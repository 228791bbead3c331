/*
 * Gets match previews with a bounded number of requests in flight, and runs the queue for the
 * places they share. fetchPrevias puts its ids in one shared record and starts workers that each
 * take the next id; each id goes through fetchPrevia, which waits for a place, asks, reads the
 * reply and turns a failed load into an empty optional. The owner is held weakly and checked again
 * after each wait.
 */
#include "federacion/previa.h"

#include "core/errores.h"
#include "core/json.h"
#include "federacion/plazas.h"

#include <QJsonObject>
#include <QTimer>

PlazasPeticion &PlazasPeticion::todas() {
    // Never destroyed: a load may still give its place back while the program ends.
    static auto *plazas = new PlazasPeticion;
    return *plazas;
}

void PlazasPeticion::deja() {
    // With someone waiting the count stays as it is: at 3 of 3 taken it remains 3 until the waiter
    // runs, so a newcomer cannot slip in ahead of it.
    if (_esperando.empty()) {
        --_ocupadas;
        return;
    }
    // Not resumed here: the request that ends is still unwinding.
    const std::coroutine_handle<> siguiente = _esperando.front();
    _esperando.pop_front();
    QTimer::singleShot(0, this, [siguiente] { siguiente.resume(); });
}

namespace {

struct TrabajoPrevias {
    std::weak_ptr<const void> dueno;
    QStringList ids;
    qsizetype siguiente = 0;
    std::function<void(const QString &, const std::optional<Previa> &)> anota;
    std::function<void(const Respuesta &)> alLlegar;
    Pedido pedido = Pedido::Red;
};

QCoro::Task<> buscaPrevias(std::shared_ptr<TrabajoPrevias> trabajo) {
    while (trabajo->siguiente < trabajo->ids.size()) {
        if (trabajo->dueno.expired())
            co_return;
        // Read and advanced with no co_await in between, so two workers never take the same
        // position.
        const QString id = trabajo->ids.at(trabajo->siguiente++);
        const std::optional<Previa> previa =
            co_await fetchPrevia(trabajo->dueno, id, trabajo->alLlegar, trabajo->pedido);
        if (trabajo->dueno.expired())
            co_return;
        trabajo->anota(id, previa);
    }
}

} // namespace

QCoro::Task<std::optional<Previa>> fetchPrevia(std::weak_ptr<const void> dueno, QString idPartido,
                                               std::function<void(const Respuesta &)> alLlegar,
                                               Pedido pedido) {
    co_await PlazasPeticion::todas().toma(peticionesSimultaneas);
    // Built only once the place is held, as its destructor gives one back without asking; from
    // here on each way out returns it.
    const PlazaTomada plaza;
    // Let go while waiting for a place: nothing to ask for.
    if (dueno.expired())
        co_return std::nullopt;
    try {
        const Respuesta r = co_await postEndpoint(
            u"preview", u"param_id_partido= " + valorFormulario(idPartido), pedido);
        if (r.estado != 200)
            co_return std::nullopt;
        if (alLlegar)
            alLlegar(r);
        const Previa previa = leePrevia(json::objetoEn(json::listaDatos(r.texto()), 0));
        // Reached only when the body had the expected shape.
        r.acepta();
        co_return previa;
    } catch (const ErrorCarga &) {
        co_return std::nullopt;
    } catch (const json::FormaInvalida &) {
        co_return std::nullopt;
    }
}

QCoro::Task<>
fetchPrevias(std::weak_ptr<const void> dueno, QStringList ids,
             std::function<void(const QString &, const std::optional<Previa> &)> anota,
             std::function<void(const Respuesta &)> alLlegar, Pedido pedido) {
    auto trabajo = std::make_shared<TrabajoPrevias>();
    trabajo->pedido = pedido;
    trabajo->dueno = std::move(dueno);
    trabajo->ids = std::move(ids);
    trabajo->anota = std::move(anota);
    trabajo->alLlegar = std::move(alLlegar);
    co_await enParalelo(trabajo, buscaPrevias, peticionesSimultaneas);
}

#include "moc_plazas.cpp"
