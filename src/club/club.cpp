/*
 * Loads and holds the club's state in the single object `velmor`. `fetchClub` runs `cargaClub`,
 * directly or through `guardadaPrimero` for a provisional load; it reads the preferences, asks the
 * server for the teams and drops favourites that a fresh list no longer contains. `actualizaClub`
 * wraps such a load with a snapshot, so that a failed refresh leaves the earlier teams in place.
 * `estado` tells how the last reply went: 2 for a status other than 200, 1 for a body that is no
 * list, 0 for a decoded list.
 */
#include "club/club.h"

#include "core/ajustes.h"
#include "core/errores.h"
#include "core/json.h"
#include "core/preferencias.h"
#include "service/peticion.h"

#include <QJsonObject>

#include <algorithm>

Club velmor;

namespace {

bool idsLegibles(const QJsonArray &equipos) {
    // An entry that is no object, or lacks the key, yields a value that is not a string and fails
    // the test too.
    return std::all_of(equipos.begin(), equipos.end(), [](const QJsonValue &e) {
        return e.toObject().value(QLatin1String("id_equipo")).isString();
    });
}

} // namespace

Club::Club() : nombreClub(ajustes::nombreClub()), idClub(ajustes::idClub()) {}

bool Club::setEquipos(const QString &texto) {
    // Cleared first, so both failure paths leave no teams from an earlier reply.
    equipos = QJsonArray();
    try {
        const QJsonValue doc = json::documento(texto);
        if (!doc.isArray())
            return false;
        equipos = doc.toArray();
        return true;
    } catch (const json::FormaInvalida &) {
        return false;
    }
}

// A match holds at least `id_equipo`, so an empty result can only mean that the team was not
// found. With duplicates the first entry wins.
QJsonObject Club::equipo(const QString &id) const {
    // Decoded values compare by kind too: a number never equals the text.
    const QJsonValue buscado(id);
    for (const QJsonValue &e : equipos)
        if (e.toObject().value(QLatin1String("id_equipo")) == buscado)
            return e.toObject();
    return {};
}

void Club::setEqp(const QString &idEquipoElegido, const QString &idGrupoElegido) {
    idEquipo = idEquipoElegido;
    idGrupo = idGrupoElegido;
    // Emptied before the lookup, so an unknown team or group does not keep the names of the
    // previous selection.
    nombre.clear();
    cmpnom.clear();
    const QJsonObject entrada = equipo(idEquipo);
    if (entrada.isEmpty())
        return;
    nombre = entrada.value(QLatin1String("nombre")).toString();
    competiciones = entrada.value(QLatin1String("competiciones")).toArray();
    const QJsonValue grupo(idGrupo);
    for (const QJsonValue &c : std::as_const(competiciones)) {
        if (c.toObject().value(QLatin1String("id_grupo")) == grupo) {
            cmpnom = c.toObject().value(QLatin1String("cmpnom")).toString();
            return;
        }
    }
}

namespace {

QCoro::Task<Club *> cargaClub(Pedido pedido) {
    Club &club = velmor;
    // Read before the request, so favourites and last team are loaded even if it fails.
    club.lastEqp = preferencias::texto(club.claveUltimoEquipo());
    club.favoritos = preferencias::lista(club.claveFavoritos());

    const Respuesta respuesta = co_await postServer(
        direccionServidorClub() + QStringLiteral("?club=") + club.idClub, QString(), pedido);
    club.estado = 2;
    club.edad = {};
    club.edad.anota(respuesta);
    if (respuesta.estado != 200)
        co_return &club;
    club.estado = 1;
    if (club.setEquipos(respuesta.texto())) {
        club.estado = 0;
        respuesta.acepta();
    }
    // A body that is not a team list says nothing about which teams exist, nor does one with a
    // team whose identifier is no text (it could be any favourite): the stored favourites are
    // then kept as they are. Nor does a stored list, older than a team the user starred since.
    if (club.estado != 0 || !idsLegibles(club.equipos) || respuesta.provisional)
        co_return &club;

    // Collected first because removing from `favoritos` while looping over it would invalidate the
    // iteration. A repeated identifier is collected once per occurrence, so `removeOne` clears
    // them all.
    QStringList desaparecidos;
    for (const QString &id : std::as_const(club.favoritos))
        if (club.equipo(id).isEmpty())
            desaparecidos << id;
    for (const QString &id : std::as_const(desaparecidos))
        club.favoritos.removeOne(id);
    preferencias::escribe(club.claveFavoritos(), club.favoritos);
    co_return &club;
}

} // namespace

QCoro::Task<Club *> fetchClub(Pedido pedido) {
    if (pedido != Pedido::Provisional)
        co_return co_await cargaClub(pedido);
    // The last function is false only for a provisional load that gave no team list.
    co_return co_await guardadaPrimero(
        cargaClub, [] { return &velmor; },
        [](const Club &c) { return c.estado == 0 || !c.edad.provisional; });
}

QCoro::Task<bool> actualizaClub() {
    const Club anterior = velmor;
    bool completa = false;
    try {
        const Club *club = co_await fetchClub();
        completa = club->estado == 0 && !club->edad.guardada.isValid();
    } catch (const ErrorCarga &) {
        completa = false;
    }
    if (!completa) {
        // The failed attempt's age must be saved before the snapshot overwrites `velmor`, as
        // `trasFallo` needs it on the restored age.
        const EdadDatos intento = velmor.edad;
        velmor = anterior;
        velmor.edad.trasFallo(intento);
    }
    co_return completa;
}
