#include "service/almacen.h"

#include "service/archivoalmacen.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QList>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QThread>

#include <QCoroTimer>

#include <atomic>
#include <chrono>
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
// How long a read on the main thread may wait for a lock: less than a frame. Past it the answer
// is "nothing stored", as for a request never made.
constexpr int esperaLectorMs = 8;
// Openings asked by fijaRuta that the store's thread has not tried yet. A read waits for them,
// for no more than a frame: at start they come before any write.
std::atomic<int> aperturasPendientes{0};
constexpr int esperaAperturaMs = 16;
// A read that must find what is stored waits for the opening as long as a busy write would.
constexpr int aperturaMaximaMs = 5000;
// Closed by reposa(): the next use opens the file again.
std::atomic<bool> enReposo{false};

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
            if (QCoreApplication::instance() && !_paradaAnotada) {
                _paradaAnotada = true;
                qAddPostRoutine(&HiloAlmacen::paraGlobal);
            }
        }
        // After a rest the file is opened again first, and a read on the main thread waits for
        // that opening as it does for the one at start.
        if (enReposo.exchange(false)) {
            ++aperturasPendientes;
            _cola.push_back({std::nullopt, [] {
                                 abreAlmacen();
                                 --aperturasPendientes;
                             }});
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

    // The newest reply to the request still waiting to be written, if one is; else the newest
    // negative entry, which a reply written before it keeps out.
    std::optional<Guardada> pendiente(const QString &direccion, const QString &peticion) {
        std::lock_guard bloqueo(_mutex);
        std::optional<Guardada> negativa;
        const auto mira = [&](const EscrituraAlmacen &e) {
            if (e.direccion != direccion || e.peticion != peticion)
                return false;
            if (e.respuesta.estado == 200)
                return true;
            if (!negativa)
                negativa = e.respuesta;
            return false;
        };
        for (auto it = _cola.rbegin(); it != _cola.rend(); ++it)
            if (it->escritura && mira(*it->escritura))
                return it->escritura->respuesta;
        for (auto it = _enCurso.crbegin(); it != _enCurso.crend(); ++it)
            if (mira(*it))
                return it->respuesta;
        return negativa;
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
    bool _paradaAnotada = false;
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

// Which opening of the store's thread the reader follows (0: the file as it was before the
// thread opened it); none while the reader is closed.
std::optional<quint64> &generacionLector() {
    static std::optional<quint64> g;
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
    generacionLector().reset();
}

// The main thread's connection to the file the store's thread has open; invalid while it has
// none. It never waits behind the writes: only, at start, for the thread's opening of the file
// (which may set a damaged one aside or make the layout), and no longer than a frame.
QSqlDatabase abreLector(int esperaMs) {
    // Until the thread has taken a new path, what it has open is the old file.
    if (aperturasPendientes.load() > 0) {
        QDeadlineTimer plazo(esperaMs);
        while (aperturasPendientes.load() > 0 && !plazo.hasExpired())
            QThread::usleep(200);
        if (aperturasPendientes.load() > 0)
            return {};
    }
    const quint64 generacion = generacionAbierta.load();
    if (generacion == 0)
        return {};
    if (generacionLector() == generacion && QSqlDatabase::contains(nombreLector))
        return QSqlDatabase::database(nombreLector, false);
    cierraLector();
    const QString archivo = rutaAbiertaAhora();
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nombreLector);
    db.setDatabaseName(archivo);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(esperaLectorMs));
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
template <typename T, typename F> T leeEnHilo(F busca, T nada) {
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

template <typename T, typename F> T leeBase(F busca, T nada, int esperaMs) {
    if (!enHiloPrincipal())
        return leeEnHilo(busca, nada);
    // Nothing else to do on the thread: the queued job only wakes the store from its rest.
    if (enReposo.load())
        hiloAlmacen().encola({});
    QSqlDatabase lector = abreLector(esperaMs);
    if (!lector.isValid())
        return nada;
    const quint64 generacion = *generacionLector();
    QSqlError error;
    T r = busca(lector, error);
    lector = QSqlDatabase();
    if (error.isValid() && esDanoAlmacen(error)) {
        cierraLector();
        // Only for the file the store's thread has open still: it may have set it aside
        // meanwhile, and a new one must not follow it.
        hiloAlmacen().encola({std::nullopt, [error, generacion] {
                                  if (generacionAbierta.load() == generacion)
                                      trataErrorAlmacen(error);
                              }});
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
    // Opened at once: the first reads find the file ready rather than behind the writes. That
    // opening is also the one a rest waits for.
    enReposo = false;
    ++aperturasPendientes;
    hiloAlmacen().encola({std::nullopt, [nueva] {
                              cierraAlmacen();
                              baseAlmacen().ruta = nueva;
                              baseAlmacen().probada = false;
                              if (!nueva.isEmpty())
                                  abreAlmacen();
                              --aperturasPendientes;
                          }});
}

qint64 tamanoMaximo() {
    return maximoBytes.load();
}

void fijaTamanoMaximo(qint64 bytes) {
    maximoBytes = bytes;
}

bool abriendo() {
    return aperturasPendientes.load() > 0;
}

QCoro::Task<> aperturaHecha() {
    const QDeadlineTimer plazo(aperturaMaximaMs);
    while (abriendo() && !plazo.hasExpired())
        co_await QCoro::sleepFor(std::chrono::milliseconds(5));
}

std::optional<Guardada> lee(const QString &direccion, const QString &cuerpo, Espera espera,
                            Entradas entradas) {
    if (ruta().isEmpty())
        return std::nullopt;
    const QString clave = textoClave(direccion), peticion = textoClave(cuerpo);
    // Written a moment ago and not yet on disk: read from the queue.
    std::optional<Guardada> enCola;
    if (enHiloPrincipal())
        enCola = hiloAlmacen().pendiente(clave, peticion);
    if (enCola && enCola->estado == 200)
        return enCola;
    std::optional<Guardada> g =
        leeBase([&](const QSqlDatabase &db,
                    QSqlError &error) { return buscaEnBase(db, clave, peticion, error); },
                std::optional<Guardada>(),
                espera == Espera::Apertura ? aperturaMaximaMs : esperaAperturaMs);
    // A negative entry waiting to be written replaces none but an older one.
    if (enCola && (!g || g->estado != 200))
        g = enCola;
    // A negative entry is no data: it stands in for nothing but itself.
    if (g && g->estado != 200 && entradas == Entradas::Respuestas)
        return std::nullopt;
    return g;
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
    // On the store's thread, whatever it waits for: a notice missed here would be told twice.
    // The watcher asks once per change, never while a page is drawn.
    return leeEnHilo(
        [&](const QSqlDatabase &db, QSqlError &error) { return buscaAviso(db, clave, error); },
        false);
}

std::optional<AvisoDado> avisoDado(const QString &grupo) {
    if (ruta().isEmpty() || grupo.isEmpty())
        return std::nullopt;
    // Read on the store's thread, after the notices asked before it are written.
    return leeEnHilo(
        [&](const QSqlDatabase &db, QSqlError &error) { return buscaAvisoDado(db, grupo, error); },
        std::optional<AvisoDado>());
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

void reposa() {
    if (enHiloPrincipal())
        cierraLector();
    // The thread ends once the writes asked before are done, closing the file as it goes.
    hiloAlmacen().para();
    enReposo = true;
}

} // namespace almacen
