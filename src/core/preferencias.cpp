#include "core/preferencias.h"

#include "core/errores.h"

#include <QDateTime>
#include <QFileInfo>
#include <QList>
#include <QMutex>
#include <QSettings>
#include <QStandardPaths>
#include <QThreadPool>
#include <QWaitCondition>

#include <functional>
#include <optional>

namespace preferencias {
namespace {

QString &rutaActual() {
    static QString r;
    return r;
}

// The file as it was when it could not be read. QSettings parses a file once per process and
// reports the failure only to the first reader, so later readers would see whatever part it
// understood, and a write would replace the file with that part.
struct Ilegible {
    QString ruta;
    qint64 tamano = -1;
    QDateTime modificado;

    static Ilegible de(const QString &ruta) {
        const QFileInfo info(ruta);
        return {ruta, info.exists() ? info.size() : -1, info.lastModified()};
    }
    bool operator==(const Ilegible &) const = default;
};

std::optional<Ilegible> &ilegible() {
    static std::optional<Ilegible> i;
    return i;
}

// Throws `mensaje` unless the store was read whole.
void compruebaLectura(const QSettings &s, const QString &mensaje) {
    if (s.status() != QSettings::NoError) {
        ilegible() = Ilegible::de(s.fileName());
        throw ErrorPreferencias(mensaje);
    }
    if (ilegible() && *ilegible() == Ilegible::de(s.fileName()))
        throw ErrorPreferencias(mensaje);
}

const QString noSeLeen = QStringLiteral("No se pueden leer las preferencias");
const QString noSeGuardan = QStringLiteral("No se pueden guardar las preferencias");

// Whether `guardado`, as read back from the file, is `valor`. A list of one text reads back as
// that text, and an empty list as no value at all.
bool mismoValor(const QVariant &guardado, const QVariant &valor) {
    if (valor.metaType() == QMetaType::fromType<QStringList>())
        return guardado.toStringList() == valor.toStringList();
    return guardado.metaType() == valor.metaType() && guardado == valor;
}

void guardaEn(const QString &destino, const QString &clave, const QVariant &valor) {
    QSettings s(destino, QSettings::IniFormat);
    // Never rewrite the user's favourites from a partial reading.
    compruebaLectura(s, noSeGuardan);
    // A write that changes nothing spares the disk its sync: on a busy machine that is tens of
    // milliseconds, and the club load's write of the favourites is on the way to the home list.
    if (s.contains(clave) && mismoValor(s.value(clave), valor))
        return;
    s.setValue(clave, valor);
    s.sync();
    if (s.status() != QSettings::NoError)
        throw ErrorPreferencias(noSeGuardan);
}

// The writes not waited for, done in order by one pool task at a time. The store's other calls
// wait until none is left, so the state above is never touched by two threads at once.
struct Pendientes {
    QMutex mutex;
    QWaitCondition hechas;
    QList<std::function<void()>> escrituras;
    bool activa = false;
};

Pendientes &pendientes() {
    static Pendientes p;
    return p;
}

void escribePendientes() {
    Pendientes &p = pendientes();
    QMutexLocker bloqueo(&p.mutex);
    while (!p.escrituras.isEmpty()) {
        const std::function<void()> escritura = p.escrituras.takeFirst();
        bloqueo.unlock();
        escritura();
        bloqueo.relock();
    }
    p.activa = false;
    p.hechas.wakeAll();
}

void esperaPendientes() {
    Pendientes &p = pendientes();
    QMutexLocker bloqueo(&p.mutex);
    while (p.activa)
        p.hechas.wait(&p.mutex);
}

void guarda(const QString &clave, const QVariant &valor) {
    esperaPendientes();
    guardaEn(ruta(), clave, valor);
}

} // namespace

QString ruta() {
    if (rutaActual().isEmpty())
        rutaActual() = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) +
                       QStringLiteral("/preferencias.ini");
    return rutaActual();
}

void fijaRuta(const QString &r) {
    rutaActual() = r;
}

QString texto(const QString &clave) {
    esperaPendientes();
    QSettings s(ruta(), QSettings::IniFormat);
    compruebaLectura(s, noSeLeen);
    return s.value(clave).toString();
}

QStringList lista(const QString &clave) {
    esperaPendientes();
    QSettings s(ruta(), QSettings::IniFormat);
    compruebaLectura(s, noSeLeen);
    return s.value(clave).toStringList();
}

void escribe(const QString &clave, const QString &valor) {
    guarda(clave, valor);
}
void escribe(const QString &clave, const QStringList &valor) {
    guarda(clave, valor);
}

void escribeSinEsperar(const QString &clave, const QString &valor) {
    const QString destino = ruta();
    Pendientes &p = pendientes();
    QMutexLocker bloqueo(&p.mutex);
    p.escrituras.append([destino, clave, valor] {
        try {
            guardaEn(destino, clave, valor);
        } catch (const ErrorPreferencias &) {
        }
    });
    if (!p.activa) {
        p.activa = true;
        QThreadPool::globalInstance()->start(escribePendientes);
    }
}

} // namespace preferencias
