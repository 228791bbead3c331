#pragma once

#include <QString>
#include <QStringList>

// The per-user preferences store: texts and lists of texts kept across runs.
// Every call throws ErrorPreferencias when the store cannot be read or written.
namespace preferencias {

// The store's file; tests point it at a temporary place.
QString ruta();
void fijaRuta(const QString &ruta);

QString texto(const QString &clave);
QStringList lista(const QString &clave);
// Returns only once the value is on disk.
void escribe(const QString &clave, const QString &valor);
void escribe(const QString &clave, const QStringList &valor);

// Returns at once and writes on a pool thread: a write syncs the file to disk, which can hold the
// caller for tens of milliseconds. These writes go to the store as it is now, one at a time in
// the order asked; one that fails is lost. The calls above wait for them first, so a read sees
// them.
void escribeSinEsperar(const QString &clave, const QString &valor);

} // namespace preferencias
