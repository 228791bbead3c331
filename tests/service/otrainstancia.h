#pragma once

// What store tests share: another instance of the app holding the store's file while it makes or
// upgrades its layout, and a file of the layout before the current one.
#include <QByteArray>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

#include <chrono>
#include <future>
#include <thread>

// Another instance of the app in the middle of making or upgrading the layout of the file at
// `ruta`: it holds the write lock, having run `ordenes`, until it is told to let go.
class OtraInstancia final {
public:
    OtraInstancia(const QString &ruta, const QStringList &ordenes) {
        std::promise<bool> dentro;
        std::future<bool> tomado = dentro.get_future();
        _hilo = std::thread([ruta, ordenes, dentro = std::move(dentro),
                             soltar = _soltar.get_future()]() mutable {
            const QString nombre = u"otra-instancia"_qs;
            {
                QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_qs, nombre);
                db.setDatabaseName(ruta);
                bool bien = db.open();
                QSqlQuery q(db);
                bien =
                    bien && q.exec(u"PRAGMA journal_mode=WAL"_qs) && q.exec(u"BEGIN IMMEDIATE"_qs);
                for (const QString &orden : ordenes)
                    bien = bien && q.exec(orden);
                dentro.set_value(bien);
                soltar.wait();
                // A moment more, so that a read waiting for the lock really waits.
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                q.exec(u"COMMIT"_qs);
            }
            QSqlDatabase::removeDatabase(nombre);
        });
        _dentro = tomado.get();
    }
    ~OtraInstancia() {
        suelta();
        _hilo.join();
    }
    Q_DISABLE_COPY_MOVE(OtraInstancia)

    // Whether it holds the lock with everything it was to run done.
    bool dentro() const { return _dentro; }
    // Commits what it made, and lets go.
    void suelta() {
        if (!_soltada)
            _soltar.set_value();
        _soltada = true;
    }

private:
    std::promise<void> _soltar;
    std::thread _hilo;
    bool _dentro = false;
    bool _soltada = false;
};

// A file of the store's third layout (no `estado`) holding one reply, `cuerpo` to `peticion`
// posted at `direccion`; whether it was written.
inline bool archivoVersion3(const QString &ruta, const QString &direccion, const QString &peticion,
                            const QByteArray &cuerpo) {
    const QString nombre = QStringLiteral("version3");
    bool bien = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nombre);
        db.setDatabaseName(ruta);
        QSqlQuery q(db);
        bien = db.open() &&
               q.exec(QStringLiteral(
                   "CREATE TABLE respuestas(id INTEGER PRIMARY KEY, direccion TEXT NOT NULL, "
                   "peticion TEXT NOT NULL, tipo BLOB NOT NULL, cuerpo BLOB NOT NULL, "
                   "llegada INTEGER NOT NULL, tamano INTEGER NOT NULL, "
                   "UNIQUE(direccion, peticion))")) &&
               q.exec(QStringLiteral(
                   "CREATE TABLE avisos(clave TEXT PRIMARY KEY, momento INTEGER NOT NULL, "
                   "grupo TEXT NOT NULL DEFAULT '', servidor TEXT NOT NULL DEFAULT '', "
                   "notificacion INTEGER NOT NULL DEFAULT 0)")) &&
               q.prepare(QStringLiteral(
                   "INSERT INTO respuestas(direccion, peticion, tipo, cuerpo, llegada, tamano) "
                   "VALUES(?, ?, 'application/json', ?, 5, 100)"));
        if (bien) {
            q.addBindValue(direccion);
            q.addBindValue(peticion);
            q.addBindValue(cuerpo);
            bien = q.exec() && q.exec(QStringLiteral("PRAGMA user_version = 3"));
        }
    }
    QSqlDatabase::removeDatabase(nombre);
    return bien;
}

// What an instance runs to bring such a file to the current layout.
inline const QStringList ordenesVersion4 = {
    QStringLiteral("ALTER TABLE respuestas ADD COLUMN estado INTEGER NOT NULL DEFAULT 200"),
    QStringLiteral("PRAGMA user_version = 4")};
