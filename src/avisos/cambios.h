#pragma once

#include "federacion/filapartido.h"

#include <QDateTime>
#include <QJsonArray>
#include <QList>
#include <QString>
#include <QTimeZone>

#include <optional>

// What changed in a club team's list of matches between two replies: the changes a supporter
// is told of. Pure: the lists come decoded and cleaned as the team record keeps them.
struct CambioPartido {
    // Recordatorio: no change, the morning notice of a favourite's match day.
    enum class Tipo { Resultado, Horario, Campo, Recordatorio };
    Tipo tipo = Tipo::Resultado;
    // The club team whose list it came in, and its name in the club's list ("Senior A").
    QString idEquipo;
    QString equipoClub;
    // The match as the new list has it: opening it hands this entry over.
    FilaPartido fila;
    // The same change always has the same key: what was told once is never told again.
    QString clave;
    // "Resultado: Burnaleda CF "A" 2–1 Rival 12".
    QString texto;
};

// A result published or changed, for any match in both lists; a day or kick-off changed, for a
// match that was or is to be played in the seven days from the day of `ahora` in `zona`. A match
// only in one of the lists, or without an identifier, is no change.
QList<CambioPartido> cambiosPartidos(const QJsonArray &anteriores, const QJsonArray &nuevos,
                                     const QString &idEquipo, const QString &equipoClub,
                                     const QDateTime &ahora, const QTimeZone &zona);

// The pitch of a match of the coming seven days changed between two previews: "Cambio de campo:
// Senior A – Rival 12, ahora en Campo Municipal". A pitch not known before, or no longer known, is
// no change.
std::optional<CambioPartido> cambioCampo(const QString &anterior, const QString &nuevo,
                                         const FilaPartido &fila, const QString &idEquipo,
                                         const QString &equipoClub, const QDateTime &ahora,
                                         const QTimeZone &zona);

// "domingo 21 a las 12:00", "domingo 21, hora por determinar", "fecha por determinar".
QString textoNuevaFecha(const Saque &saque);
