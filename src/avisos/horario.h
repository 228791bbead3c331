#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QTimeZone>

// When to ask again for the matches of the favourite teams on a match day, and when to remind
// of one. Pure: the watcher tells it what it knows and the present moment, and asks the teams it
// names.
namespace horario {

// Between kick-off and three hours after it, one request every five minutes; then one an hour,
// and none after 23:00.
inline constexpr qint64 intervaloCortoMs = 5 * 60 * 1000;
inline constexpr qint64 intervaloLargoMs = 60 * 60 * 1000;
inline constexpr qint64 tramoCortoMs = 3 * 60 * 60 * 1000;
inline constexpr int horaCierreTramoLargo = 23;
// The morning reminder of a match day.
inline constexpr int horaRecordatorio = 9;
// A clock that moved this much more or less than the time that passed jumped (a wake from
// sleep, a clock set by hand).
inline constexpr qint64 saltoMinimoMs = 2 * 60 * 1000;

// A match of a club team, as its latest list says.
struct PartidoVigilado {
    QString idEquipo;
    QString idPartido;
    // Invalid while the kick-off time is not fixed: such a match is not watched.
    QDateTime inicio;
    // When the request whose reply first showed its result was sent (or, for another load's
    // reply, when it arrived); invalid while none has.
    QDateTime resultadoVisto;
};

struct Plan {
    // The teams to ask now, each once.
    QStringList pedir;
    // The matches whose morning reminder is due now (already given or not: the caller knows).
    QStringList recordar;
    // When to look again; invalid when nothing more is to be done today.
    QDateTime siguiente;
};

// `ultimaPeticion`: when each team was last asked for (absent: never). Only the matches of
// `favoritos` that kick off on the day of `ahora` in `zona` count. A match is watched from its
// kick-off (as its list says now) until one request after its result was first seen; never
// after that day's midnight, nor after 23:00 once three hours have passed. Its reminder is due
// from 9:00 until kick-off.
Plan planifica(const QList<PartidoVigilado> &partidos, const QStringList &favoritos,
               const QHash<QString, QDateTime> &ultimaPeticion, const QDateTime &ahora,
               const QTimeZone &zona);

// Whether the clock jumped between two looks `transcurridoMs` apart by a monotonic clock.
bool saltoDeReloj(const QDateTime &anterior, const QDateTime &ahora, qint64 transcurridoMs);

} // namespace horario
