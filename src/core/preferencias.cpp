#include "core/preferencias.h"

#include "core/errores.h"

#include <QList>
#include <QMutex>
#include <QSettings>
#include <QStandardPaths>
#include <QThreadPool>
#include <QWaitCondition>

#include <functional>

namespace preferencias {
namespace {

QString &rutaActual() {
    static QString r;
    return r;
}

void compruebaLectura(const QSettings &s) {
    if (s.status() != QSettings::NoError)
        throw ErrorPreferencias(QStringLiteral("No se pueden leer las preferencias"));
}

void guardaEn(const QString &destino, const QString &clave, const QVariant &valor) {
    QSettings s(destino, QSettings::IniFormat);
    s.setValue(clave, valor);
    s.sync();
    if (s.status() != QSettings::NoError)
        throw ErrorPreferencias(QStringLiteral("No se pueden guardar las preferencias"));
}

// The writes not waited for, done in order by one pool task at a time.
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
    compruebaLectura(s);
    return s.value(clave).toString();
}

QStringList lista(const QString &clave) {
    esperaPendientes();
    QSettings s(ruta(), QSettings::IniFormat);
    compruebaLectura(s);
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
