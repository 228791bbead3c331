/*
 * Keeps one row per event UID in an SQLite file, through one named connection. `lee` and `guarda`
 * both start at `base`, which opens the file and makes the table on first use, then hands back the
 * same open connection. `fijaRuta` closes that connection, so the next call opens the new file.
 * With an empty path nothing is opened: `lee` finds nothing and `guarda` returns false.
 */
#include "service/versiones.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTimeZone>
#include <QVariant>

namespace versiones {

namespace {

const QString conexion = QStringLiteral("versiones-calendario");

QString &rutaActual() {
    static QString r;
    return r;
}

void cierra() {
    if (QSqlDatabase::contains(conexion)) {
        // `false` keeps database() from opening the file just to close it. The handle is a
        // temporary, gone before removeDatabase, which wants no handle left in use.
        QSqlDatabase::database(conexion, false).close();
        QSqlDatabase::removeDatabase(conexion);
    }
}

// The open file, its table made; invalid when off or unreadable.
QSqlDatabase base() {
    if (rutaActual().isEmpty())
        return {};
    if (QSqlDatabase::contains(conexion)) {
        QSqlDatabase db = QSqlDatabase::database(conexion, false);
        if (db.isOpen())
            return db;
    }
    // SQLite creates a missing file but not a missing folder.
    QDir().mkpath(QFileInfo(rutaActual()).absolutePath());
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), conexion);
    db.setDatabaseName(rutaActual());
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (!db.open() ||
        !QSqlQuery(db).exec(QStringLiteral(
            "CREATE TABLE IF NOT EXISTS eventos (uid TEXT PRIMARY KEY, huella BLOB NOT NULL, "
            "secuencia INTEGER NOT NULL, modificado INTEGER NOT NULL, fecha TEXT NOT NULL)"))) {
        // `db` lets go of the connection first, since `cierra` removes it by name. The next call
        // then starts afresh.
        db = QSqlDatabase();
        cierra();
        return {};
    }
    return db;
}

} // namespace

QString rutaPorDefecto() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
           QStringLiteral("/calendario.sqlite");
}

QString ruta() {
    return rutaActual();
}

void fijaRuta(const QString &ruta) {
    // Needed before the path changes: `base` returns an open connection without comparing paths,
    // so it would go on using the old file.
    cierra();
    rutaActual() = ruta;
}

std::optional<Version> lee(const QString &uid) {
    QSqlDatabase db = base();
    if (!db.isValid())
        return std::nullopt;
    QSqlQuery q(db);
    q.prepare(
        QStringLiteral("SELECT huella, secuencia, modificado, fecha FROM eventos WHERE uid = ?"));
    q.addBindValue(uid);
    // A failed query and an unknown UID look the same to the caller.
    if (!q.exec() || !q.next())
        return std::nullopt;
    Version v;
    v.huella = q.value(0).toByteArray();
    v.secuencia = q.value(1).toInt();
    v.modificado = QDateTime::fromMSecsSinceEpoch(q.value(2).toLongLong(), QTimeZone::utc());
    v.fecha = q.value(3).toString();
    return v;
}

bool guarda(const QString &uid, const Version &version) {
    QSqlDatabase db = base();
    if (!db.isValid())
        return false;
    QSqlQuery q(db);
    // `uid` is the primary key, so a second write for the same event replaces its whole row.
    q.prepare(QStringLiteral("INSERT OR REPLACE INTO eventos (uid, huella, secuencia, "
                             "modificado, fecha) VALUES (?, ?, ?, ?, ?)"));
    q.addBindValue(uid);
    q.addBindValue(version.huella);
    q.addBindValue(version.secuencia);
    q.addBindValue(version.modificado.toMSecsSinceEpoch());
    q.addBindValue(version.fecha);
    return q.exec();
}

} // namespace versiones
