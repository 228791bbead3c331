#include "service/almacen.h"

#include "service/archivoalmacen.h"

#include <QCoreApplication>
#include <QList>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QThread>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <thread>

namespace almacen {
namespace {

// Writes waiting in the queue go to disk together, in one transaction.
constexpr int escriturasPorLote = 256;
// The main thread reads through a connection of its own: a read never waits for the writes.
const QString nombreLector = QStringLiteral("almacen-lectura");

struct TrabajoAlmacen {
    std::optional<EscrituraAlmacen> escritura;
    std::function<void()> otro;
};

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
    archivo = rutaAbiertaAhora();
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

// Every read of the file goes here. On the main thread through its own connection, so that a
// read never waits for the writes; from any other thread on the store's thread, after what was
// asked before. A damaged file is set aside either way. `busca` reads with the connection it is
// given; `nada` is the answer when the file cannot be opened.
template <typename T, typename F> T leeBase(F busca, T nada) {
    if (!enHiloPrincipal()) {
        T r = nada;
        hiloAlmacen().ejecuta([&] {
            if (!abreAlmacen())
                return;
            QSqlError error;
            r = busca(conexionAlmacen(), error);
            if (error.isValid())
                trataErrorAlmacen(error);
        });
        return r;
    }
    QSqlDatabase lector = abreLector();
    if (!lector.isValid())
        return nada;
    QSqlError error;
    T r = busca(lector, error);
    lector = QSqlDatabase();
    if (error.isValid() && esDanoAlmacen(error)) {
        cierraLector();
        hiloAlmacen().ejecuta([error] { trataErrorAlmacen(error); });
    }
    return r;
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
    const QString clave = textoClave(direccion), peticion = textoClave(cuerpo);
    // Written a moment ago and not yet on disk: read from the queue.
    if (enHiloPrincipal())
        if (std::optional<Guardada> enCola = hiloAlmacen().pendiente(clave, peticion))
            return enCola;
    return leeBase([&](const QSqlDatabase &db,
                       QSqlError &error) { return buscaEnBase(db, clave, peticion, error); },
                   std::optional<Guardada>());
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
    // A notice still waiting to be written is known to the caller, who asked for it: the
    // watcher keeps the notices of the run in memory too.
    return leeBase(
        [&](const QSqlDatabase &db, QSqlError &error) { return buscaAviso(db, clave, error); },
        false);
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
