#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTimeZone>

// When to ask again for the matches of the favourite teams on a match day. Pure: the watcher
// tells it what it knows and asks the teams it names.
namespace horario {

// Between kick-off and three hours after it, one request every five minutes; then every fifteen.
inline constexpr qint64 intervaloCortoMs = 5 * 60 * 1000;
inline constexpr qint64 intervaloLargoMs = 15 * 60 * 1000;
inline constexpr qint64 tramoCortoMs = 3 * 60 * 60 * 1000;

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
    // When to look again; invalid when nothing more is to be asked today.
    QDateTime siguiente;
};

// `ultimaPeticion`: when each team was last asked for (absent: never today). Only the matches of
// `favoritos` that kick off on the day of `ahora` in `zona` count; none is asked for after that
// day's midnight. A match is watched from its kick-off until one request after its result was
// first seen.
Plan planifica(const QList<PartidoVigilado> &partidos, const QStringList &favoritos,
               const QHash<QString, QDateTime> &ultimaPeticion, const QDateTime &ahora,
               const QTimeZone &zona);

} // namespace horario
