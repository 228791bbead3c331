#include "service/archivoalmacen.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QStringList>
#include <QThread>
#include <QVariant>

#include <mutex>

namespace almacen {

namespace {

// Raised when the layout changes; a file with a higher one was written by a newer version.
constexpr int versionEsquema = 4;
// Notices older than this leave the file.
constexpr qint64 vidaAvisoMs = qint64(60) * 24 * 60 * 60 * 1000;
// What a row costs beyond its texts: the row's header, the index entries, page slack.
constexpr qint64 costeFila = 96;

const QString nombreConexion = QStringLiteral("almacen-respuestas");

} // namespace

std::atomic<qint64> maximoBytes{20 * 1024 * 1024};

std::atomic<quint64> generacionAbierta{0};

namespace {

std::atomic<quint64> ultimaGeneracion{0};

std::mutex &mutexAbierta() {
    static std::mutex m;
    return m;
}

QString &rutaAbierta() {
    static QString r;
    return r;
}

} // namespace

QString rutaAbiertaAhora() {
    std::lock_guard bloqueo(mutexAbierta());
    return rutaAbierta();
}

BaseAlmacen &baseAlmacen() {
    static BaseAlmacen b;
    return b;
}

QSqlDatabase conexionAlmacen() {
    return QSqlDatabase::database(nombreConexion, false);
}

void cierraAlmacen() {
    if (QSqlDatabase::contains(nombreConexion)) {
        {
            QSqlDatabase db = conexionAlmacen();
            db.close();
        }
        QSqlDatabase::removeDatabase(nombreConexion);
    }
    baseAlmacen().abierta = false;
    generacionAbierta = 0;
}

// A file that is not a database, or one whose pages are damaged: no retry will read it.
bool esDanoAlmacen(const QSqlError &error) {
    bool numero = false;
    const int codigo = error.nativeErrorCode().toInt(&numero) & 0xff;
    return numero && (codigo == 11 /* SQLITE_CORRUPT */ || codigo == 26 /* SQLITE_NOTADB */);
}

namespace {

enum class AperturaAlmacen { Bien, Danada, Imposible };

AperturaAlmacen clasificaFallo(const QSqlError &error) {
    return esDanoAlmacen(error) ? AperturaAlmacen::Danada : AperturaAlmacen::Imposible;
}

// Moves the file and its journal out of the way, so that the next open starts a new one.
void apartaArchivo(const QString &ruta) {
    const QString sufijo = QStringLiteral(".apartado-") + QDateTime::currentDateTimeUtc().toString(
                                                              QStringLiteral("yyyyMMddHHmmsszzz"));
    QFile::rename(ruta, ruta + sufijo);
    for (const QString &extra : {QStringLiteral("-wal"), QStringLiteral("-shm")})
        if (QFile::exists(ruta + extra))
            QFile::rename(ruta + extra, ruta + sufijo + extra);
}

// SQLite answers "busy" at once, without waiting, when two instances switch a new file to
// WAL together: try again for as long as a busy write would wait.
bool ejecutaEsperando(QSqlQuery &q, const QString &orden) {
    QDeadlineTimer plazo(5000);
    for (;;) {
        if (q.exec(orden))
            return true;
        const int codigo = q.lastError().nativeErrorCode().toInt() & 0xff;
        if ((codigo != 5 /* SQLITE_BUSY */ && codigo != 6 /* SQLITE_LOCKED */) ||
            plazo.hasExpired())
            return false;
        QThread::msleep(20);
    }
}

// Adds `definiciones` to `tabla` of an older file, unless its column `testigo` says it has them.
bool anadeColumnas(QSqlQuery &q, const QString &tabla, QStringView testigo,
                   const QStringList &definiciones) {
    if (!q.exec(u"PRAGMA table_info("_qs + tabla + u')'))
        return false;
    bool tiene = false;
    while (q.next())
        tiene = tiene || q.value(1).toString() == testigo;
    q.finish();
    if (tiene)
        return true;
    for (const QString &d : definiciones)
        if (!q.exec(u"ALTER TABLE "_qs + tabla + u" ADD COLUMN " + d))
            return false;
    return true;
}

AperturaAlmacen creaEsquema(QSqlDatabase &db) {
    QSqlQuery q(db);
    // IMMEDIATE: two instances opening a new file at once take turns instead of failing.
    if (!q.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return clasificaFallo(q.lastError());
    const bool hecho =
        q.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS respuestas("
                              "id INTEGER PRIMARY KEY, direccion TEXT NOT NULL, "
                              "peticion TEXT NOT NULL, tipo BLOB NOT NULL, cuerpo BLOB NOT NULL, "
                              "llegada INTEGER NOT NULL, tamano INTEGER NOT NULL, "
                              "estado INTEGER NOT NULL DEFAULT 200, "
                              "UNIQUE(direccion, peticion))")) &&
        q.exec(QStringLiteral(
            "CREATE INDEX IF NOT EXISTS respuestas_llegada ON respuestas(llegada)")) &&
        q.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS avisos("
                              "clave TEXT PRIMARY KEY, momento INTEGER NOT NULL, "
                              "grupo TEXT NOT NULL DEFAULT '', servidor TEXT NOT NULL DEFAULT '', "
                              "notificacion INTEGER NOT NULL DEFAULT 0)")) &&
        // Version 2 kept its notices without the desktop's notice that told them; version 3
        // kept no negative entries.
        anadeColumnas(q, u"avisos"_qs, u"grupo",
                      {u"grupo TEXT NOT NULL DEFAULT ''"_qs,
                       u"servidor TEXT NOT NULL DEFAULT ''"_qs,
                       u"notificacion INTEGER NOT NULL DEFAULT 0"_qs}) &&
        anadeColumnas(q, u"respuestas"_qs, u"estado",
                      {u"estado INTEGER NOT NULL DEFAULT 200"_qs}) &&
        q.exec(QStringLiteral("PRAGMA user_version = %1").arg(versionEsquema)) &&
        q.exec(QStringLiteral("COMMIT"));
    if (hecho)
        return AperturaAlmacen::Bien;
    const QSqlError error = q.lastError();
    q.exec(QStringLiteral("ROLLBACK"));
    return clasificaFallo(error);
}

AperturaAlmacen intentaAbrir(const QString &ruta) {
    if (!QDir().mkpath(QFileInfo(ruta).absolutePath()))
        return AperturaAlmacen::Imposible;
    // Created empty first so that SQLite (and its journal files after it) take these rights.
    // NewOnly: another instance may create it at the same moment, and truncating its new
    // database would lose what it writes.
    QFile archivo(ruta);
    if (!archivo.exists() && !archivo.open(QIODevice::WriteOnly | QIODevice::NewOnly) &&
        !archivo.exists())
        return AperturaAlmacen::Imposible;
    archivo.close();
    archivo.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nombreConexion);
    db.setDatabaseName(ruta);
    // Another instance writing holds the file for a moment: wait for it rather than fail.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (!db.open())
        return clasificaFallo(db.lastError());
    QSqlQuery q(db);
    // The first read tells a file that is no database, or one cut short, and does so under
    // SQLite's locks: a look at the header beside them would take a file another instance is
    // copying its journal into for a cut-short one.
    if (!ejecutaEsperando(q, QStringLiteral("PRAGMA journal_mode=WAL")))
        return clasificaFallo(q.lastError());
    if (!q.exec(QStringLiteral("PRAGMA user_version")) || !q.next())
        return clasificaFallo(q.lastError());
    const int version = q.value(0).toInt();
    q.finish();
    if (version > versionEsquema)
        return AperturaAlmacen::Danada;
    if (version < versionEsquema) {
        const AperturaAlmacen creada = creaEsquema(db);
        if (creada != AperturaAlmacen::Bien)
            return creada;
    }
    // A crash of the app loses nothing committed in WAL mode with NORMAL; only a power cut
    // can take the last writes, and this is a cache.
    q.exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
    q.exec(QStringLiteral("PRAGMA journal_size_limit=%1").arg(4 * 1024 * 1024));
    return AperturaAlmacen::Bien;
}

} // namespace

// True when the file is open; opens it on first use after a change of path.
bool abreAlmacen() {
    BaseAlmacen &b = baseAlmacen();
    if (b.abierta)
        return true;
    if (b.probada || b.ruta.isEmpty())
        return false;
    b.probada = true;
    AperturaAlmacen resultado = intentaAbrir(b.ruta);
    if (resultado == AperturaAlmacen::Danada) {
        cierraAlmacen();
        apartaArchivo(b.ruta);
        resultado = intentaAbrir(b.ruta);
    }
    if (resultado != AperturaAlmacen::Bien) {
        cierraAlmacen();
        return false;
    }
    b.abierta = true;
    {
        std::lock_guard bloqueo(mutexAbierta());
        rutaAbierta() = b.ruta;
    }
    generacionAbierta = ++ultimaGeneracion;
    return true;
}

// A query failed: a damaged file is set aside, and the next use starts a new one.
void trataErrorAlmacen(const QSqlError &error) {
    if (!esDanoAlmacen(error))
        return;
    cierraAlmacen();
    apartaArchivo(baseAlmacen().ruta);
    baseAlmacen().probada = false;
}

// An empty text, never a null one: SQLite would store NULL, which no key equals.
QString textoClave(const QString &texto) {
    return texto.isNull() ? QStringLiteral("") : texto;
}

namespace {

// Empty bytes, never null ones: the columns take no NULL, and a negative entry has no body.
QByteArray bytesColumna(const QByteArray &b) {
    return b.isNull() ? QByteArray("", 0) : b;
}

qint64 tamanoDe(const EscrituraAlmacen &e) {
    return e.respuesta.cuerpo.size() + e.respuesta.contentType.size() +
           2 * (e.direccion.size() + e.peticion.size()) + costeFila;
}

// Bytes of the file's pages in use, the free ones left out: SQLite reuses those first.
std::optional<qint64> bytesUsadosAlmacen(QSqlQuery &q, QSqlError &error) {
    qint64 valores[3] = {};
    const QString pragmas[3] = {QStringLiteral("PRAGMA page_count"),
                                QStringLiteral("PRAGMA freelist_count"),
                                QStringLiteral("PRAGMA page_size")};
    for (int i = 0; i < 3; ++i) {
        if (!q.exec(pragmas[i]) || !q.next()) {
            error = q.lastError();
            return std::nullopt;
        }
        valores[i] = q.value(0).toLongLong();
    }
    return (valores[0] - valores[1]) * valores[2];
}

// Removes the oldest rows until the pages in use fit in the maximum.
std::optional<QSqlError> recortaAlmacen(QSqlDatabase &db) {
    QSqlQuery q(db);
    QSqlQuery borra(db);
    borra.prepare(QStringLiteral("DELETE FROM respuestas WHERE id = ?"));
    // Rows do not fill their pages exactly: a few rounds close the gap.
    for (int vuelta = 0; vuelta < 8; ++vuelta) {
        QSqlError error;
        const std::optional<qint64> usados = bytesUsadosAlmacen(q, error);
        if (!usados)
            return error;
        qint64 sobra = *usados - maximoBytes.load();
        if (sobra <= 0)
            return std::nullopt;
        QList<qint64> ids;
        if (!q.exec(QStringLiteral("SELECT id, tamano FROM respuestas ORDER BY llegada, id")))
            return q.lastError();
        while (sobra > 0 && q.next()) {
            ids.append(q.value(0).toLongLong());
            sobra -= q.value(1).toLongLong();
        }
        q.finish();
        if (ids.isEmpty())
            return std::nullopt;
        for (qint64 id : std::as_const(ids)) {
            borra.bindValue(0, id);
            if (!borra.exec())
                return borra.lastError();
        }
    }
    return std::nullopt;
}

// The error that ended the transaction, if one did.
std::optional<QSqlError> escribeLote(const QList<EscrituraAlmacen> &lote) {
    QSqlDatabase db = conexionAlmacen();
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return q.lastError();
    QSqlQuery inserta(db);
    inserta.prepare(QStringLiteral(
        "INSERT INTO respuestas(direccion, peticion, tipo, cuerpo, llegada, tamano, estado) "
        "VALUES(?, ?, ?, ?, ?, ?, ?) ON CONFLICT(direccion, peticion) DO UPDATE SET "
        "tipo = excluded.tipo, cuerpo = excluded.cuerpo, llegada = excluded.llegada, "
        "tamano = excluded.tamano, estado = excluded.estado "
        // A negative entry never takes the place of data: the service's 404 may be a glitch.
        "WHERE excluded.estado = 200 OR respuestas.estado != 200"));
    std::optional<QSqlError> error;
    for (const EscrituraAlmacen &e : lote) {
        inserta.bindValue(0, textoClave(e.direccion));
        inserta.bindValue(1, textoClave(e.peticion));
        inserta.bindValue(2, bytesColumna(e.respuesta.contentType));
        inserta.bindValue(3, bytesColumna(e.respuesta.cuerpo));
        inserta.bindValue(4, e.respuesta.llegada.toMSecsSinceEpoch());
        inserta.bindValue(5, tamanoDe(e));
        inserta.bindValue(6, e.respuesta.estado);
        if (!inserta.exec()) {
            error = inserta.lastError();
            break;
        }
    }
    if (!error)
        error = recortaAlmacen(db);
    if (!error && q.exec(QStringLiteral("COMMIT")))
        return std::nullopt;
    if (!error)
        error = q.lastError();
    q.exec(QStringLiteral("ROLLBACK"));
    return error;
}

} // namespace

void escribeEnDisco(const QList<EscrituraAlmacen> &lote) {
    if (!abreAlmacen())
        return;
    if (const std::optional<QSqlError> error = escribeLote(lote))
        trataErrorAlmacen(*error);
}

std::optional<Guardada> buscaEnBase(const QSqlDatabase &db, const QString &direccion,
                                    const QString &peticion, QSqlError &error) {
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT tipo, cuerpo, llegada, estado FROM respuestas "
                             "WHERE direccion = ? AND peticion = ?"));
    q.bindValue(0, textoClave(direccion));
    q.bindValue(1, textoClave(peticion));
    if (!q.exec()) {
        error = q.lastError();
        return std::nullopt;
    }
    if (!q.next())
        return std::nullopt;
    Guardada g;
    g.contentType = q.value(0).toByteArray();
    g.cuerpo = q.value(1).toByteArray();
    g.llegada = QDateTime::fromMSecsSinceEpoch(q.value(2).toLongLong(), Qt::UTC);
    g.estado = q.value(3).toInt();
    return g;
}

void escribeAviso(const QString &clave, qint64 momento, const QString &grupo,
                  const AvisoDado &dado) {
    if (!abreAlmacen())
        return;
    QSqlDatabase db = conexionAlmacen();
    QSqlQuery q(db);
    q.prepare(QStringLiteral("INSERT OR REPLACE INTO avisos(clave, momento, grupo, servidor, "
                             "notificacion) VALUES(?, ?, ?, ?, ?)"));
    q.bindValue(0, textoClave(clave));
    q.bindValue(1, momento);
    q.bindValue(2, textoClave(grupo));
    q.bindValue(3, textoClave(dado.servidor));
    q.bindValue(4, qint64(dado.id));
    if (!q.exec()) {
        trataErrorAlmacen(q.lastError());
        return;
    }
    QSqlQuery borra(db);
    borra.prepare(QStringLiteral("DELETE FROM avisos WHERE momento < ?"));
    borra.bindValue(0, momento - vidaAvisoMs);
    if (!borra.exec())
        trataErrorAlmacen(borra.lastError());
}

bool buscaAviso(const QSqlDatabase &db, const QString &clave, QSqlError &error) {
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT 1 FROM avisos WHERE clave = ?"));
    q.bindValue(0, textoClave(clave));
    if (!q.exec()) {
        error = q.lastError();
        return false;
    }
    return q.next();
}

std::optional<AvisoDado> buscaAvisoDado(const QSqlDatabase &db, const QString &grupo,
                                        QSqlError &error) {
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT servidor, notificacion FROM avisos WHERE grupo = ? AND "
                             "notificacion != 0 ORDER BY momento DESC, rowid DESC LIMIT 1"));
    q.bindValue(0, textoClave(grupo));
    if (!q.exec()) {
        error = q.lastError();
        return std::nullopt;
    }
    if (!q.next())
        return std::nullopt;
    return AvisoDado{q.value(0).toString(), uint(q.value(1).toLongLong())};
}

} // namespace almacen
