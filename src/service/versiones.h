#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

// What each calendar event was when the app last wrote it, by UID: calendar programs take an
// event's update only when its sequence rises, and a match that lost its date is cancelled at
// the date it had. Kept in the app's data folder, not with the cached replies: clearing the
// cache must not send sequences back. Off until the application (or a test) names its file.
namespace versiones {

struct Version {
    // The event's key (calendario::huella) when written.
    QByteArray huella;
    int secuencia = 0;
    QDateTime modificado;
    // The last date the event had, as ISO text ("2026-12-19" or "2026-12-19T17:00"); empty
    // while it never had one.
    QString fecha;
};

// "calendario.sqlite" in the app's data folder.
QString rutaPorDefecto();
QString ruta();
// Uses the file at `ruta` from now on; empty turns the store off.
void fijaRuta(const QString &ruta);

// The version written last of `uid`, if any and the store is on.
std::optional<Version> lee(const QString &uid);
// Keeps `version` as `uid`'s; false when it could not be written.
bool guarda(const QString &uid, const Version &version);

} // namespace versiones
