/*
 * Loads the line-up and the record of each finished match, with several workers drawing from one
 * shared list. A worker takes the next match, `actaDe` makes its two requests through `pide`, and
 * the outcome goes to `actas` or `sinActa`, followed by `cambiada`. The workers hold the
 * CargaPlantilla weakly and lock it again after each wait, so dropping it ends the load.
 * `textoSinActa` then words the failures for one competition or for all.
 */
#include "team/cargaplantilla.h"

#include "core/errores.h"
#include "core/json.h"
#include "federacion/filapartido.h"
#include "federacion/plazas.h"

#include <QHash>

#include <algorithm>
#include <optional>

namespace {

// Shared by the workers of one load. It owns the match list, so the indexes in `siguiente` and
// `fallidos` stay valid until the last worker ends.
struct TrabajoPlantilla {
    std::weak_ptr<CargaPlantilla> carga;
    QList<PartidoTemporada> partidos;
    int duracion = 90;
    qsizetype siguiente = 0;
    // Failed matches by their place in the list, to name them in its order.
    QList<qsizetype> fallidos;
};

// One request, holding one of the places the loads of lists share.
QCoro::Task<std::optional<Respuesta>> pide(std::weak_ptr<CargaPlantilla> carga,
                                           QStringView endpoint, QString cuerpo) {
    // The wait for a place comes before the expiry test, so a load dropped while queuing sends
    // nothing. `endpoint` is only a view read after this wait: pass text that outlives the
    // coroutine, such as a literal.
    co_await PlazasPeticion::todas().toma(peticionesSimultaneas);
    const PlazaTomada plaza;
    if (carga.expired())
        co_return std::nullopt;
    try {
        // A finished match's records stay as they are: those stored are not asked for again.
        Respuesta r = co_await postEndpoint(endpoint, cuerpo, Pedido::GuardadaPrimero);
        // A finished match without a record has none the next time either: the 404 is kept.
        if (r.estado == 404 && endpoint == u"matchRecord")
            r.acepta();
        // A 404 accepted above still ends here, so its match counts as one without a record.
        if (r.estado != 200)
            co_return std::nullopt;
        co_return r;
    } catch (const ErrorCarga &) {
        // A failed request costs only its own match; the worker goes on with the next.
        co_return std::nullopt;
    }
}

// The list a reply's `datos` holds; none when the body lacks that shape. A reply that has it
// goes to the store.
std::optional<QJsonArray> lista(const Respuesta &r) {
    try {
        QJsonArray datos = json::listaDatos(r.texto());
        // Reached only when listaDatos did not throw, so a malformed body is not accepted.
        r.acepta();
        return datos;
    } catch (const json::FormaInvalida &) {
    } catch (const ErrorCarga &) {
    }
    return std::nullopt;
}

QCoro::Task<std::optional<ActaTemporada>> actaDe(std::weak_ptr<CargaPlantilla> carga,
                                                 PartidoTemporada p, int duracion) {
    const QString cuerpo = u"param_id_partido= " + valorFormulario(p.idPartido);
    const std::optional<Respuesta> alineacion = co_await pide(carga, u"lineUp", cuerpo);
    const std::optional<QJsonArray> alineados = alineacion ? lista(*alineacion) : std::nullopt;
    // As the match page: a line-up of two entries or fewer has no record to ask for.
    if (!alineados || alineados->size() <= 2)
        co_return std::nullopt;
    const std::optional<Respuesta> acta = co_await pide(carga, u"matchRecord", cuerpo);
    const std::optional<QJsonArray> registro = acta ? lista(*acta) : std::nullopt;
    // An empty list is covered too: at(0) past the end gives Undefined, which is no object.
    if (!registro || !registro->at(0).isObject())
        co_return std::nullopt;
    // The ages are noted only when both replies were usable, so a failed match leaves `edad` as it
    // was.
    if (const std::shared_ptr<CargaPlantilla> c = carga.lock()) {
        c->edad.anota(*alineacion);
        c->edad.anota(*acta);
    }
    co_return ActaTemporada{p.idPartido, p.competicion, p.jornada,
                            duracion,    *alineados,    registro->at(0).toObject()};
}

QCoro::Task<> trabajador(std::shared_ptr<TrabajoPlantilla> trabajo) {
    while (trabajo->siguiente < trabajo->partidos.size()) {
        if (trabajo->carga.expired())
            co_return;
        // No co_await stands between the loop's test and this increment, so workers taking turns
        // on one thread cannot pick the same match.
        const qsizetype i = trabajo->siguiente++;
        const std::optional<ActaTemporada> acta =
            co_await actaDe(trabajo->carga, trabajo->partidos.at(i), trabajo->duracion);
        // Locked only after the wait: a strong pointer held across it would keep the load alive
        // after its owner let it go.
        const std::shared_ptr<CargaPlantilla> carga = trabajo->carga.lock();
        if (!carga)
            co_return;
        // Failures count as well, so the progress reaches `total`.
        ++carga->hechas;
        if (acta) {
            carga->actas.append(*acta);
        } else {
            // Replies end in any order, so the index goes in at its sorted place: with 2 and 7
            // failed, 5 lands between them. `sinActa` is then rebuilt whole, as the new match may
            // belong in its middle.
            trabajo->fallidos.insert(
                std::lower_bound(trabajo->fallidos.begin(), trabajo->fallidos.end(), i), i);
            carga->sinActa.clear();
            for (qsizetype f : std::as_const(trabajo->fallidos))
                carga->sinActa << trabajo->partidos.at(f);
        }
        // `carga` is still held here, so a slot that drops the owner's pointer does not destroy
        // the object while it emits.
        Q_EMIT carga->cambiada();
    }
}

} // namespace

bool enCompeticion(const QString &nombreCompeticion, const QString &competicion) {
    // Only the name taken from the match is trimmed; `competicion` must already come in that form.
    return competicion.isEmpty() || parteCompeticion(nombreCompeticion).trimmed() == competicion;
}

QString textoSinActa(const QList<PartidoTemporada> &sinActa, const QString &competicion) {
    // Each competition in the order its first match came, its matchdays in number order.
    QStringList competiciones;
    QHash<QString, QList<QString>> jornadas;
    for (const PartidoTemporada &p : sinActa) {
        if (!enCompeticion(p.competicion, competicion))
            continue;
        const QString cmp = parteCompeticion(p.competicion).trimmed();
        // Must precede the next line, where operator[] creates the missing entry. The list keeps
        // the order of arrival, which a QHash does not.
        if (!jornadas.contains(cmp))
            competiciones << cmp;
        jornadas[cmp] << p.jornada;
    }
    if (competiciones.isEmpty())
        return {};
    QStringList partes;
    for (const QString &cmp : std::as_const(competiciones)) {
        QList<QString> &js = jornadas[cmp];
        // Numbers sort by value and before any other text: "10", "Final", "9" becomes "9", "10",
        // "Final". Keeping the two kinds apart gives the sort a consistent order.
        std::stable_sort(js.begin(), js.end(), [](const QString &a, const QString &b) {
            bool numA = false, numB = false;
            const int na = a.toInt(&numA), nb = b.toInt(&numB);
            if (numA != numB)
                return numA;
            return numA ? na < nb : a < b;
        });
        QStringList nombradas;
        for (const QString &j : std::as_const(js))
            nombradas << u"jornada "_qs + j;
        partes << (competiciones.size() > 1 && !cmp.isEmpty() ? cmp + u", "_qs : QString()) +
                      nombradas.join(u", ");
    }
    return u"Sin acta: "_qs + partes.join(u"; ");
}

QString CargaPlantilla::textoProgreso() const {
    return QStringLiteral("Cargando actas: %1 de %2").arg(hechas).arg(total);
}

QCoro::Task<> fetchPlantilla(std::weak_ptr<CargaPlantilla> carga, QList<PartidoTemporada> partidos,
                             int duracion) {
    auto trabajo = std::make_shared<TrabajoPlantilla>();
    trabajo->carga = carga;
    trabajo->partidos = std::move(partidos);
    trabajo->duracion = duracion;
    // Announces the total before the first request, so the progress can start at 0. `c` ends with
    // this block and does not keep the load alive during the wait below.
    if (const std::shared_ptr<CargaPlantilla> c = carga.lock()) {
        c->total = int(trabajo->partidos.size());
        Q_EMIT c->cambiada();
    } else {
        co_return;
    }
    co_await enParalelo(trabajo, trabajador, peticionesSimultaneas);
    if (const std::shared_ptr<CargaPlantilla> c = carga.lock()) {
        // Means that every match was tried, not that every record came.
        c->terminada = true;
        Q_EMIT c->cambiada();
    }
}
