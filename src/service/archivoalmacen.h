#pragma once

#include "service/almacen.h"

#include <QList>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>

#include <atomic>
#include <optional>

// The reply store's file: opening it, its layout, setting a damaged one aside, writing and
// trimming the replies, and the queries that read them. Used on the store's own thread, apart
// from the queries, which the main thread runs on a connection of its own.
namespace almacen {

struct EscrituraAlmacen {
    QString direccion;
    QString peticion;
    Guardada respuesta;
};

// The state of the file, touched by the store's thread alone.
struct BaseAlmacen {
    QString ruta;
    bool probada = false; // an open was tried since the path was set
    bool abierta = false;
};

BaseAlmacen &baseAlmacen();

extern std::atomic<qint64> maximoBytes;
// Which opening of a file the store's thread is on (0: none); a reader opens the file again
// when it changes, as after a file was set aside.
extern std::atomic<quint64> generacionAbierta;
// The file the store's thread has open.
QString rutaAbiertaAhora();

QSqlDatabase conexionAlmacen();
void cierraAlmacen();
// True when the file is open; opens it on first use after a change of path.
bool abreAlmacen();
// A file that is not a database, or one whose pages are damaged: no retry will read it.
bool esDanoAlmacen(const QSqlError &error);
// A query failed: a damaged file is set aside, and the next use starts a new one.
void trataErrorAlmacen(const QSqlError &error);
// An empty text, never a null one: SQLite would store NULL, which no key equals.
QString textoClave(const QString &texto);

// One transaction for the whole batch, then the oldest replies out while over the size.
void escribeEnDisco(const QList<EscrituraAlmacen> &lote);
std::optional<Guardada> buscaEnBase(const QSqlDatabase &db, const QString &direccion,
                                    const QString &peticion, QSqlError &error);
void escribeAviso(const QString &clave, qint64 momento, const QString &grupo,
                  const AvisoDado &dado);
bool buscaAviso(const QSqlDatabase &db, const QString &clave, QSqlError &error);
// The desktop's notice that told the newest notice of `grupo`, if one did.
std::optional<AvisoDado> buscaAvisoDado(const QSqlDatabase &db, const QString &grupo,
                                        QSqlError &error);

} // namespace almacen
