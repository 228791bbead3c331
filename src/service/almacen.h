#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <QCoroTask>

#include <optional>

// The last reply with status 200 of every request to the services, kept in one SQLite file so
// that a page can still show its data when the service fails; and, as negative entries, the
// 404s that say a finished match has no record, so that it is not asked for at every opening.
// Off until the application (or a test) names its file: the library never touches a user's
// cache on its own.
namespace almacen {

// A stored reply: what it takes to decode the body again, and when it arrived.
struct Guardada {
    QByteArray cuerpo;
    QByteArray contentType;
    QDateTime llegada;
    // 200, or 404 for a negative entry: the service said there is nothing there (no body).
    int estado = 200;
};

// Where the application keeps it: "respuestas.sqlite" under the user's cache directory.
QString rutaPorDefecto();

// The file in use; empty while the store is off.
QString ruta();
// Opens the store at `ruta` once the pending writes are done; empty turns it off. A file that
// cannot be read is set aside (renamed with a ".apartado-<time>" suffix) and a new one started.
void fijaRuta(const QString &ruta);

// The size the replies may take together, in bytes; the oldest leave first.
qint64 tamanoMaximo();
void fijaTamanoMaximo(qint64 bytes);

// How long a read on the main thread may wait for the store's opening at start: a frame, for
// what a page shows; as long as it takes, for a comparison that must find what is stored.
enum class Espera { Fotograma, Apertura };

// Whether a read finds the negative entries too, or only replies with data.
enum class Entradas { Respuestas, ConNegativas };

// The stored reply to `cuerpo` posted at `direccion`; also the one still waiting to be written.
// On the main thread it never waits behind the writes, nor (with `Espera::Fotograma`) for a
// lock or the store's opening longer than a frame: it answers "none" instead.
std::optional<Guardada> lee(const QString &direccion, const QString &cuerpo,
                            Espera espera = Espera::Fotograma,
                            Entradas entradas = Entradas::Respuestas);

// Whether the store's thread is still opening the file last named (at start, or after a rest):
// until it has, a read with `Espera::Fotograma` answers "none" for want of time, not of a reply.
bool abriendo();
// Completes once that opening is done, or after as long as a read with `Espera::Apertura` would
// wait for it; the thread's events go on meanwhile.
QCoro::Task<> aperturaHecha();

// Returns at once: the reply is written on a thread of its own, in the order asked. One that
// cannot be written is lost; the store is a cache. A reply larger than a twentieth of the
// maximum size is not kept (the stored one of the same request stays).
void guarda(const QString &direccion, const QString &cuerpo, const Guardada &respuesta);

// Whether the notice `clave` was given, in this run or an earlier one: what was told once is
// never told again while the file lasts. Waits for the writes asked before it. Kept in the same
// file as the replies it was drawn from, so that clearing the store forgets both together.
bool avisado(const QString &clave);
// The desktop's notice that told a notice: the notification server (its unique name on the
// bus) and the id it gave.
struct AvisoDado {
    QString servidor;
    uint id = 0;
};
// Returns at once; written on the store's thread, in order with the replies. `grupo` names
// the notices that replace one another ("resultado|<match>"), `dado` the notice that told it.
void anotaAviso(const QString &clave, const QDateTime &momento, const QString &grupo = {},
                const AvisoDado &dado = {});
// The desktop's notice that told the latest notice of `grupo`, when one was given with an id.
// Waits for the writes asked before it.
std::optional<AvisoDado> avisoDado(const QString &grupo);

// Returns once every write asked before it is on disk.
void esperaEscrituras();

// Closes the file and ends the store's thread once the writes asked before are done; the next
// use opens them again. For a process that sleeps for hours between two uses: the memory of the
// connections and of the thread goes back meanwhile.
void reposa();

} // namespace almacen
