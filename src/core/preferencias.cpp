#include "core/preferencias.h"

#include "core/errores.h"

#include <QSettings>
#include <QStandardPaths>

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

void guarda(const QString &clave, const QVariant &valor) {
    QSettings s(ruta(), QSettings::IniFormat);
    s.setValue(clave, valor);
    s.sync();
    if (s.status() != QSettings::NoError)
        throw ErrorPreferencias(QStringLiteral("No se pueden guardar las preferencias"));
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
    QSettings s(ruta(), QSettings::IniFormat);
    compruebaLectura(s);
    return s.value(clave).toString();
}

QStringList lista(const QString &clave) {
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

} // namespace preferencias
