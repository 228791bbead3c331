/*
 * Keeps a calendar file in step with the match lists of the favourite teams. Each reply announced
 * by Novedades is filtered by address and team, parsed into _listas, and followed by an attempt to
 * write. Writing merges the lists of the current favourites, reading stored replies for those not
 * yet received, and replaces the file only when its bytes would differ.
 */
#include "agenda/calendariofavoritos.h"

#include "calendario/calendario.h"
#include "club/club.h"
#include "core/errores.h"
#include "core/json.h"
#include "core/reloj.h"
#include "federacion/exportacion.h"
#include "service/almacen.h"
#include "service/novedades.h"
#include "team/equipo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrlQuery>

namespace {

const QString finalLista = QStringLiteral("/teamTrajectory");

// Serves as the lookup key for stored replies, so it has to be spelled as the request body that
// was sent.
QString peticionLista(const QString &idEquipo) {
    return u"param_id_equipo=" + valorFormulario(idEquipo);
}

} // namespace

CalendarioFavoritos::CalendarioFavoritos(const QString &ruta, QObject *parent)
    : QObject(parent), _ruta(ruta) {
    // Uses the same ending that llegada tests, so what is watched and what is accepted cannot
    // drift apart.
    Novedades::instancia().vigila(finalLista);
    connect(&Novedades::instancia(), &Novedades::llegada, this,
            [this](const QString &direccion, const QString &peticion, const Respuesta &,
                   const Respuesta &nueva) { llegada(direccion, peticion, nueva); });
}

QString CalendarioFavoritos::rutaPorDefecto() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
           QStringLiteral("/favoritos.ics");
}

QString CalendarioFavoritos::nombre() {
    return velmor.nombreClub + QStringLiteral(" · mis favoritos");
}

void CalendarioFavoritos::llegada(const QString &direccion, const QString &peticion,
                                  const Respuesta &nueva) {
    if (!direccion.endsWith(finalLista))
        return;
    // The body carries the identifier in form encoding; it is decoded to compare with the plain
    // ones in favoritos.
    const QString id =
        QUrlQuery(peticion).queryItemValue(QStringLiteral("param_id_equipo"), QUrl::FullyDecoded);
    if (!velmor.favoritos.contains(id))
        return;
    toma(id, nueva);
    escribe();
}

void CalendarioFavoritos::toma(const QString &idEquipo, const Respuesta &respuesta) {
    Equipo equipo;
    try {
        // A list that cannot be read returns before the insert below, so the team keeps the
        // matches it had.
        if (!equipo.setPartidos(respuesta.texto()))
            return;
    } catch (const ErrorCarga &) {
        return;
    }
    const QString nombreEquipo = json::texto(velmor.equipo(idEquipo), QLatin1String("nombre"));
    QList<FilaPartido> filas = filasPartido(equipo.partidos, idEquipo);
    for (FilaPartido &f : filas)
        nombraEquipoClub(f, nombreEquipo);
    _listas.insert(idEquipo, filas);
}

// False covers an unchanged file and a failed write alike; escrito() is emitted only after a
// successful commit.
bool CalendarioFavoritos::escribe() {
    if (_ruta.isEmpty())
        return false;
    QList<FilaPartido> filas;
    // Walks the favourites, not _listas, so a team that is no longer a favourite drops out
    // although its list is still held.
    for (const QString &id : std::as_const(velmor.favoritos)) {
        // A favourite whose list has not come in this run: as it was stored.
        if (!_listas.contains(id))
            if (const std::optional<almacen::Guardada> g =
                    almacen::lee(direccionEndpoint(QStringLiteral("teamTrajectory")),
                                 peticionLista(id), almacen::Espera::Apertura)) {
                // Wrapped as a successful reply so that toma reads stored and fresh lists the same
                // way. Once parsed it sits in _listas, and the store is not read again for this
                // team.
                Respuesta r;
                r.estado = 200;
                r.cabeceras.append({QByteArrayLiteral("Content-Type"), g->contentType});
                r.cuerpo = g->cuerpo;
                toma(id, r);
            }
        // With nothing stored or readable this adds an empty list, and the next call tries the
        // store again.
        filas += _listas.value(id);
    }
    // Stamped with each event's own change, the same events give the same file: an equal list
    // leaves it untouched, and programs that watch it see no change.
    const QByteArray datos = calendario::escribeCalendario(
        nombre(), versionados(partidosCalendario(unaVezCada(filas)), reloj::ahora()), {});
    // A file that does not exist yet fails to open and so counts as different.
    QFile actual(_ruta);
    if (actual.open(QIODevice::ReadOnly) && actual.readAll() == datos)
        return false;
    // Closed before the replacement, since Windows does not let an open file be replaced this way.
    actual.close();
    QDir().mkpath(QFileInfo(_ruta).absolutePath());
    // QSaveFile writes to a temporary file and renames it on commit; returning early on an error
    // leaves the old file as it was.
    QSaveFile archivo(_ruta);
    if (!archivo.open(QIODevice::WriteOnly) || archivo.write(datos) != datos.size() ||
        !archivo.commit())
        return false;
    Q_EMIT escrito();
    return true;
}

#include "moc_calendariofavoritos.cpp"
