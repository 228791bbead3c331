#include "service/almacen.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QThread>
#include <QTimeZone>
#include <QVariant>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <thread>

namespace almacen {
namespace {

// Raised when the layout changes; a file with a higher one was written by a newer version.
constexpr int versionEsquema = 3;
// Notices older than this leave the file.
constexpr qint64 vidaAvisoMs = qint64(60) * 24 * 60 * 60 * 1000;
// Writes waiting in the queue go to disk together, in one transaction.
constexpr int escriturasPorLote = 256;
// What a row costs beyond its texts: the row's header, the index entries, page slack.
constexpr qint64 costeFila = 96;

const QString nombreConexion = QStringLiteral("almacen-respuestas");
// The main thread reads through a connection of its own: a read never waits for the writes.
const QString nombreLector = QStringLiteral("almacen-lectura");

std::atomic<qint64> maximoBytes{20 * 1024 * 1024};

// Which opening of a file the store's thread is on (0: none); a reader opens the file again
// when it changes, as after a file was set aside.
std::atomic<quint64> generacionAbierta{0};
std::atomic<quint64> ultimaGeneracion{0};

std::mutex &mutexAbierta() {
    static std::mutex m;
    return m;
}

QString &rutaAbierta() {
    static QString r;
    return r;
}

struct EscrituraAlmacen {
    QString direccion;
    QString peticion;
    Guardada respuesta;
};

struct TrabajoAlmacen {
    std::optional<EscrituraAlmacen> escritura;
    std::function<void()> otro;
};

// The state of the file, touched by the store's thread alone.
struct BaseAlmacen {
    QString ruta;
    bool probada = false; // an open was tried since the path was set
    bool abierta = false;
};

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

// A file of version 2 kept its notices without the desktop's notice that told them.
bool anadeColumnasAvisos(QSqlQuery &q) {
    if (!q.exec(QStringLiteral("PRAGMA table_info(avisos)")))
        return false;
    bool tiene = false;
    while (q.next())
        tiene = tiene || q.value(1).toString() == u"grupo";
    q.finish();
    return tiene || (q.exec(QStringLiteral(
                         "ALTER TABLE avisos ADD COLUMN grupo TEXT NOT NULL DEFAULT ''")) &&
                     q.exec(QStringLiteral(
                         "ALTER TABLE avisos ADD COLUMN servidor TEXT NOT NULL DEFAULT ''")) &&
                     q.exec(QStringLiteral(
                         "ALTER TABLE avisos ADD COLUMN notificacion INTEGER NOT NULL DEFAULT 0")));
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
                              "UNIQUE(direccion, peticion))")) &&
        q.exec(QStringLiteral(
            "CREATE INDEX IF NOT EXISTS respuestas_llegada ON respuestas(llegada)")) &&
        q.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS avisos("
                              "clave TEXT PRIMARY KEY, momento INTEGER NOT NULL, "
                              "grupo TEXT NOT NULL DEFAULT '', servidor TEXT NOT NULL DEFAULT '', "
                              "notificacion INTEGER NOT NULL DEFAULT 0)")) &&
        anadeColumnasAvisos(q) &&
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
        "INSERT OR REPLACE INTO respuestas(direccion, peticion, tipo, cuerpo, llegada, tamano) "
        "VALUES(?, ?, ?, ?, ?, ?)"));
    std::optional<QSqlError> error;
    for (const EscrituraAlmacen &e : lote) {
        inserta.bindValue(0, textoClave(e.direccion));
        inserta.bindValue(1, textoClave(e.peticion));
        inserta.bindValue(2, e.respuesta.contentType);
        inserta.bindValue(3, e.respuesta.cuerpo);
        inserta.bindValue(4, e.respuesta.llegada.toMSecsSinceEpoch());
        inserta.bindValue(5, tamanoDe(e));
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

void escribeEnDisco(const QList<EscrituraAlmacen> &lote) {
    if (!abreAlmacen())
        return;
    if (const std::optional<QSqlError> error = escribeLote(lote))
        trataErrorAlmacen(*error);
}

std::optional<Guardada> buscaEnBase(const QSqlDatabase &db, const QString &direccion,
                                    const QString &peticion, QSqlError &error) {
    QSqlQuery q(db);
    q.prepare(QStringLiteral(
        "SELECT tipo, cuerpo, llegada FROM respuestas WHERE direccion = ? AND peticion = ?"));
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
    return g;
}

std::optional<Guardada> buscaGuardada(const QString &direccion, const QString &peticion) {
    if (!abreAlmacen())
        return std::nullopt;
    QSqlError error;
    std::optional<Guardada> g = buscaEnBase(conexionAlmacen(), direccion, peticion, error);
    if (error.isValid())
        trataErrorAlmacen(error);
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

// The store's own thread: every use of the file happens on it, in the order asked.
class HiloAlmacen {
public:
    ~HiloAlmacen() { para(); }

    void encola(TrabajoAlmacen trabajo) {
        std::lock_guard bloqueo(_mutex);
        if (!_hilo.joinable()) {
            _hilo = std::thread([this] { bucle(); });
            // Closed before the application goes, while Qt's plugins are still there.
            if (QCoreApplication::instance())
                qAddPostRoutine(&HiloAlmacen::paraGlobal);
        }
        _cola.push_back(std::move(trabajo));
        _hay.notify_one();
    }

    // Runs `f` on the store's thread after everything asked before it, and waits for it.
    void ejecuta(const std::function<void()> &f) {
        std::promise<void> hecho;
        std::future<void> espera = hecho.get_future();
        encola({std::nullopt, [&] {
                    f();
                    hecho.set_value();
                }});
        espera.wait();
    }

    void para() {
        {
            std::lock_guard bloqueo(_mutex);
            if (!_hilo.joinable())
                return;
            _parar = true;
            _hay.notify_one();
        }
        _hilo.join();
        std::lock_guard bloqueo(_mutex);
        _hilo = std::thread();
        _parar = false;
    }

    static void paraGlobal();

    // The newest reply to the request still waiting to be written, if one is.
    std::optional<Guardada> pendiente(const QString &direccion, const QString &peticion) {
        std::lock_guard bloqueo(_mutex);
        for (auto it = _cola.rbegin(); it != _cola.rend(); ++it)
            if (it->escritura && it->escritura->direccion == direccion &&
                it->escritura->peticion == peticion)
                return it->escritura->respuesta;
        for (auto it = _enCurso.crbegin(); it != _enCurso.crend(); ++it)
            if (it->direccion == direccion && it->peticion == peticion)
                return it->respuesta;
        return std::nullopt;
    }

private:
    void bucle() {
        std::unique_lock bloqueo(_mutex);
        for (;;) {
            _hay.wait(bloqueo, [this] { return _parar || !_cola.empty(); });
            if (_cola.empty())
                break;
            TrabajoAlmacen trabajo = std::move(_cola.front());
            _cola.pop_front();
            QList<EscrituraAlmacen> lote;
            if (trabajo.escritura) {
                lote.append(std::move(*trabajo.escritura));
                while (!_cola.empty() && _cola.front().escritura &&
                       lote.size() < escriturasPorLote) {
                    lote.append(std::move(*_cola.front().escritura));
                    _cola.pop_front();
                }
            }
            _enCurso = lote;
            bloqueo.unlock();
            if (!lote.isEmpty())
                escribeEnDisco(lote);
            else if (trabajo.otro)
                trabajo.otro();
            bloqueo.lock();
            _enCurso.clear();
        }
        bloqueo.unlock();
        cierraAlmacen();
        baseAlmacen().probada = false;
    }

    std::mutex _mutex;
    std::condition_variable _hay;
    std::deque<TrabajoAlmacen> _cola;
    // The writes taken from the queue and not yet committed.
    QList<EscrituraAlmacen> _enCurso;
    std::thread _hilo;
    bool _parar = false;
};

HiloAlmacen &hiloAlmacen() {
    static HiloAlmacen h;
    return h;
}

void HiloAlmacen::paraGlobal() {
    hiloAlmacen().para();
}

std::mutex &mutexRuta() {
    static std::mutex m;
    return m;
}

QString &rutaPedida() {
    static QString r;
    return r;
}

bool enHiloPrincipal() {
    const QCoreApplication *app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

quint64 &generacionLector() {
    static quint64 g = 0;
    return g;
}

void cierraLector() {
    if (QSqlDatabase::contains(nombreLector)) {
        {
            QSqlDatabase db = QSqlDatabase::database(nombreLector, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(nombreLector);
    }
    generacionLector() = 0;
}

// The main thread's connection to the file the store's thread has open; invalid when the
// store cannot be opened.
QSqlDatabase abreLector() {
    quint64 generacion = generacionAbierta.load();
    if (generacion == 0) {
        hiloAlmacen().ejecuta([] { abreAlmacen(); });
        generacion = generacionAbierta.load();
        if (generacion == 0)
            return {};
    }
    if (generacion == generacionLector() && QSqlDatabase::contains(nombreLector))
        return QSqlDatabase::database(nombreLector, false);
    cierraLector();
    QString archivo;
    {
        std::lock_guard bloqueo(mutexAbierta());
        archivo = rutaAbierta();
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nombreLector);
    db.setDatabaseName(archivo);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (!db.open() || !QSqlQuery(db).exec(QStringLiteral("PRAGMA query_only=1"))) {
        db = QSqlDatabase();
        cierraLector();
        return {};
    }
    static bool cierreAnotado = false;
    if (!cierreAnotado) {
        cierreAnotado = true;
        qAddPostRoutine(&cierraLector);
    }
    generacionLector() = generacion;
    return db;
}

} // namespace

QString rutaPorDefecto() {
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) +
           QStringLiteral("/respuestas.sqlite");
}

QString ruta() {
    std::lock_guard bloqueo(mutexRuta());
    return rutaPedida();
}

void fijaRuta(const QString &nueva) {
    if (enHiloPrincipal())
        cierraLector();
    {
        std::lock_guard bloqueo(mutexRuta());
        rutaPedida() = nueva;
    }
    hiloAlmacen().encola({std::nullopt, [nueva] {
                              cierraAlmacen();
                              baseAlmacen().ruta = nueva;
                              baseAlmacen().probada = false;
                          }});
}

qint64 tamanoMaximo() {
    return maximoBytes.load();
}

void fijaTamanoMaximo(qint64 bytes) {
    maximoBytes = bytes;
}

std::optional<Guardada> lee(const QString &direccion, const QString &cuerpo) {
    if (ruta().isEmpty())
        return std::nullopt;
    if (!enHiloPrincipal()) {
        std::optional<Guardada> encontrada;
        hiloAlmacen().ejecuta([&] { encontrada = buscaGuardada(direccion, cuerpo); });
        return encontrada;
    }
    const QString clave = textoClave(direccion), peticion = textoClave(cuerpo);
    // Written a moment ago and not yet on disk: read from the queue.
    if (std::optional<Guardada> enCola = hiloAlmacen().pendiente(clave, peticion))
        return enCola;
    QSqlDatabase lector = abreLector();
    if (!lector.isValid())
        return std::nullopt;
    QSqlError error;
    std::optional<Guardada> encontrada = buscaEnBase(lector, clave, peticion, error);
    lector = QSqlDatabase();
    if (error.isValid() && esDanoAlmacen(error)) {
        cierraLector();
        hiloAlmacen().ejecuta([error] { trataErrorAlmacen(error); });
    }
    return encontrada;
}

void guarda(const QString &direccion, const QString &cuerpo, const Guardada &respuesta) {
    // Kept, one such reply would push out most of the others: the oldest leave first.
    if (ruta().isEmpty() || respuesta.cuerpo.size() > maximoBytes.load() / 20)
        return;
    hiloAlmacen().encola({EscrituraAlmacen{direccion, cuerpo, respuesta}, {}});
}

bool avisado(const QString &clave) {
    if (ruta().isEmpty())
        return false;
    if (!enHiloPrincipal()) {
        bool hay = false;
        hiloAlmacen().ejecuta([&] {
            QSqlError error;
            hay = abreAlmacen() && buscaAviso(conexionAlmacen(), clave, error);
        });
        return hay;
    }
    // A notice still waiting to be written is known to the caller, who asked for it: the
    // watcher keeps the notices of the run in memory too.
    QSqlDatabase lector = abreLector();
    if (!lector.isValid())
        return false;
    QSqlError error;
    const bool hay = buscaAviso(lector, clave, error);
    lector = QSqlDatabase();
    if (error.isValid() && esDanoAlmacen(error)) {
        cierraLector();
        hiloAlmacen().ejecuta([error] { trataErrorAlmacen(error); });
    }
    return hay;
}

std::optional<AvisoDado> avisoDado(const QString &grupo) {
    if (ruta().isEmpty() || grupo.isEmpty())
        return std::nullopt;
    // Read on the store's thread, after the notices asked before it are written.
    std::optional<AvisoDado> dado;
    hiloAlmacen().ejecuta([&] {
        QSqlError error;
        if (abreAlmacen())
            dado = buscaAvisoDado(conexionAlmacen(), grupo, error);
        if (error.isValid())
            trataErrorAlmacen(error);
    });
    return dado;
}

void anotaAviso(const QString &clave, const QDateTime &momento, const QString &grupo,
                const AvisoDado &dado) {
    if (ruta().isEmpty())
        return;
    const qint64 ms = momento.toMSecsSinceEpoch();
    hiloAlmacen().encola(
        {std::nullopt, [clave, ms, grupo, dado] { escribeAviso(clave, ms, grupo, dado); }});
}

void esperaEscrituras() {
    hiloAlmacen().ejecuta([] {});
}

} // namespace almacen
