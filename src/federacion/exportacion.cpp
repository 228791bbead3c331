/*
 * Turns match rows into calendar rows and gives them what an event needs: a length, a place, a
 * sequence and a modification time. In an export unaVezCada() picks the rows,
 * fetchPreviasCalendario() may complete them, and partidosCalendario() then feeds versionados().
 * The store of versions is the state that outlasts a run: an event is looked up there by its UID,
 * and its huella tells whether it changed.
 */
#include "federacion/exportacion.h"

#include "federacion/archivo.h"
#include "federacion/categoria.h"
#include "federacion/previa.h"
#include "service/versiones.h"

#include <QSet>

using calendario::Cuando;
using calendario::PartidoCalendario;

PartidoCalendario partidoCalendario(const FilaPartido &fila) {
    PartidoCalendario p;
    p.idPartido = fila.idPartido;
    p.local = fila.local.nombre;
    p.visitante = fila.visitante.nombre;
    // Without a result on both sides the goals stay unset, so a "-" is not taken for a score.
    if (fila.jugado()) {
        p.golesLocal = fila.local.resultado;
        p.golesVisitante = fila.visitante.resultado;
    }
    switch (fila.saque.tipo()) {
    case Saque::Tipo::Hora:
        p.cuando = Cuando::Hora;
        break;
    case Saque::Tipo::PorDeterminar:
        p.cuando = Cuando::PorDeterminar;
        break;
    case Saque::Tipo::Indeterminada:
        p.cuando = Cuando::Indeterminada;
        break;
    }
    p.dia = fila.saque.dia();
    p.hora = fila.saque.hora();
    p.lugar = fila.textoCampo();
    p.mapa = fila.mapa;
    p.competicion = fila.competicion;
    p.jornada = fila.jornada;
    // The event lasts the match and its break: a name with "cadete" gives 80 + 15 = 95 minutes.
    const int duracion = duracionPartido(fila.competicion);
    p.minutos = duracion + descansoPartido(duracion);
    return p;
}

QList<PartidoCalendario> partidosCalendario(const QList<FilaPartido> &filas) {
    QList<PartidoCalendario> r;
    r.reserve(filas.size());
    for (const FilaPartido &f : filas)
        r << partidoCalendario(f);
    return r;
}

// Renames one side at most, the local one first. A blank name, or a row where neither side is the
// club's, leaves the row as it was.
void nombraEquipoClub(FilaPartido &fila, const QString &equipoClub) {
    if (equipoClub.trimmed().isEmpty())
        return;
    if (fila.local.propio)
        fila.local.nombre = equipoClub;
    else if (fila.visitante.propio)
        fila.visitante.nombre = equipoClub;
}

namespace {

// The day and time an event had, as the store of versions keeps it.
QString textoFecha(const PartidoCalendario &p) {
    // Gives "2023-10-15T17:30" or "2023-10-15". ponFechaPerdida() cuts this text by position, so
    // both must change together.
    switch (p.cuando) {
    case Cuando::Hora:
        return p.dia.toString(Qt::ISODate) + u'T' + p.hora.toString(QStringLiteral("HH:mm"));
    case Cuando::PorDeterminar:
        return p.dia.toString(Qt::ISODate);
    case Cuando::Indeterminada:
        break;
    }
    return {};
}

// `p` cancelled at the date `fecha` it had; false when the text names no date.
bool ponFechaPerdida(PartidoCalendario &p, const QString &fecha) {
    const QDate dia = QDate::fromString(fecha.left(10), Qt::ISODate);
    if (!dia.isValid())
        return false;
    // In "2023-10-15T17:30" the time starts at position 11, after the "T". A text with the day
    // alone leaves nothing there, the time is invalid and the event becomes one of a day without
    // time.
    const QTime hora = QTime::fromString(fecha.mid(11), QStringLiteral("HH:mm"));
    p.cuando = hora.isValid() ? Cuando::Hora : Cuando::PorDeterminar;
    p.dia = dia;
    p.hora = hora;
    p.fechaPerdida = true;
    return true;
}

} // namespace

QList<PartidoCalendario> versionados(QList<PartidoCalendario> partidos, const QDateTime &ahora) {
    for (PartidoCalendario &p : partidos) {
        p.secuencia = 0;
        p.modificado = ahora;
        const QString uid = calendario::uid(p);
        const std::optional<versiones::Version> antes = versiones::lee(uid);
        // A match with no date now and none stored is passed on as new and not stored. With a
        // stored date it takes that date back, before the huella is computed.
        if (p.cuando == Cuando::Indeterminada && !(antes && ponFechaPerdida(p, antes->fecha)))
            continue;
        versiones::Version v;
        v.huella = calendario::huella(p);
        // The lost date is stored again, so the next export can still cancel the event at it.
        v.fecha = p.fechaPerdida ? antes->fecha : textoFecha(p);
        // An unchanged event repeats its stored sequence and time, and the store is not written.
        if (antes && antes->huella == v.huella) {
            p.secuencia = antes->secuencia;
            p.modificado = antes->modificado;
            continue;
        }
        // A first writing gets 0; a change to an event stored with 2 gets 3.
        v.secuencia = p.secuencia = antes ? antes->secuencia + 1 : 0;
        v.modificado = ahora;
        versiones::guarda(uid, v);
    }
    return partidos;
}

// The first row of each identifier stays, in the order given: "7", "-1", "7", "9" gives "7", "9".
QList<FilaPartido> unaVezCada(const QList<FilaPartido> &filas) {
    QList<FilaPartido> r;
    QSet<QString> vistos;
    for (const FilaPartido &f : filas) {
        if (!f.tieneId() || vistos.contains(f.idPartido))
            continue;
        vistos.insert(f.idPartido);
        r << f;
    }
    return r;
}

// A name with no usable letter or digit gives "calendario.ics".
QString nombreArchivoCalendario(const QString &nombre) {
    const QString r = nombreArchivo(nombre);
    return (r.isEmpty() ? QStringLiteral("calendario") : r) + QStringLiteral(".ics");
}

QCoro::Task<> fetchPreviasCalendario(std::weak_ptr<ExportacionCalendario> exportacion,
                                     QDate desde) {
    QStringList ids;
    // The owning pointer lives only inside this block: held across the co_await below, it would
    // keep alive an export its page had already let go.
    if (const std::shared_ptr<ExportacionCalendario> e = exportacion.lock()) {
        for (const FilaPartido &f : std::as_const(e->partidos))
            if (f.saque.dia().isValid() && f.saque.dia() >= desde && f.tieneId() &&
                !ids.contains(f.idPartido))
                ids << f.idPartido;
        e->previas = int(ids.size());
        Q_EMIT e->cambiada();
    } else {
        co_return;
    }

    // Named, not a lambda inside the co_await expression: GCC 12 built such a frame that corrupted
    // the heap.
    const std::function<void(const QString &, const std::optional<Previa> &)> anota =
        [exportacion](const QString &id, const std::optional<Previa> &previa) {
            const std::shared_ptr<ExportacionCalendario> e = exportacion.lock();
            if (!e)
                return;
            // A failed preview counts too, otherwise the count would stop short of the total.
            ++e->previasHechas;
            if (previa)
                for (FilaPartido &f : e->partidos)
                    if (f.idPartido == id)
                        f.ponPrevia(*previa);
            Q_EMIT e->cambiada();
        };
    co_await fetchPrevias(exportacion, ids, anota);

    if (const std::shared_ptr<ExportacionCalendario> e = exportacion.lock()) {
        e->terminada = true;
        Q_EMIT e->cambiada();
    }
}

#include "moc_exportacion.cpp"
