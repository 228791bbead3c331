#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include "service/peticion.h"

// One person of the competition data service, as the `player2` reply gives it. A new record is
// made for every opening of the person dialog; nothing is cached.
class Jugador {
public:
    Jugador() = default;
    // Decodes a `player2` reply body; `datos` stays an empty map when it is not the expected
    // object with a text `nombre`.
    explicit Jugador(const QString &texto);

    // The person object, its `nombre` cleaned.
    QJsonObject datos;
    // How old the reply is.
    EdadDatos edad;
};

// Loads one person. Fails with "Exception: Servidor de datos del equipo no disponible" for any
// status other than 200, and with the request's own error when no reply arrives.
QCoro::Task<Jugador> fetchJugador(QString idJugador);

// Whether a person born at `fechaNacimiento` ("YYYY-MM-DD", optionally followed by any ISO 8601
// time, in the time zone of `ahora` unless it names an offset) is under 18 at `ahora`: whole days
// elapsed, truncated, over 365.25. Any other text, a date followed by something that is no valid
// time included, counts as a minor.
bool esMenor(const QString &fechaNacimiento, const QDateTime &ahora);

// What the person dialog shows, taken from a person object without trusting its types.
struct FichaJugador {
    QString nombre; // empty when absent or not a text
    // The card needs a text `fecha_nacimiento` and a list `estadisticas`; without them the
    // dialog shows the name and a message instead.
    bool completa = false;
    // The photo's address when it may be shown (present, and the person is not a minor).
    QString urlFoto;
    // One row per element of `estadisticas`: goals, yellow, double yellow and red cards.
    QList<QStringList> estadisticas;
};

FichaJugador fichaJugador(const QJsonObject &datos, const QDateTime &ahora);
