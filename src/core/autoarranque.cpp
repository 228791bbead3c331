/*
 * Switches the watch at login by writing or deleting a single .desktop file; activo merely asks
 * whether it exists. fija takes the text from entrada, which answers with an empty one for a path
 * it refuses.
 */
#include "core/autoarranque.h"

#include "core/ajustes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace autoarranque {
namespace {

// The path as one argument of an Exec key: quoted, with the characters the quoting reserves
// escaped, then escaped once more as a string value. "%" would be a field code.
QString argumentoExec(const QString &programa) {
    QString citado;
    for (const QChar c : programa) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            citado += u'\\';
        citado += c;
    }
    citado.replace(u'%', QStringLiteral("%%"));
    // Must follow the loop, whose own backslashes need doubling too: /opt/a$b becomes /opt/a\$b
    // there and /opt/a\\$b here.
    citado.replace(u'\\', QStringLiteral("\\\\"));
    return u'"' + citado + u'"';
}

} // namespace

QString ruta() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           u"/autostart/" + ajustes::idAplicacion() + u".Avisos.desktop";
}

bool activo() {
    return QFile::exists(ruta());
}

QString entrada(const QString &programa) {
    if (!QDir::isAbsolutePath(programa))
        return {};
    // A line break in the path would end the Exec line and start another key.
    for (const QChar c : programa)
        if (c.category() == QChar::Other_Control)
            return {};
    return u"[Desktop Entry]\n"
           u"Type=Application\n"
           u"Name=Avisos del " +
           ajustes::nombreClub() +
           u"\n"
           u"Comment=Resultados y cambios de horario de tus favoritos con la aplicación cerrada\n"
           u"Exec=" +
           argumentoExec(programa) +
           u"\n"
           u"Icon=" +
           ajustes::idAplicacion() +
           u"\n"
           u"Terminal=false\n"
           u"NoDisplay=true\n"
           u"X-GNOME-Autostart-enabled=true\n";
}

bool fija(bool activo, const QString &programa) {
    // Switching off what is already off counts as success.
    if (!activo)
        return !QFile::exists(ruta()) || QFile::remove(ruta());
    const QString texto = entrada(programa);
    if (texto.isEmpty() || !QDir().mkpath(QFileInfo(ruta()).path()))
        return false;
    // Writes to a temporary file that commit puts in place, so a failure keeps the old entry.
    // commit also reports a failed write, which is why write goes unchecked.
    QSaveFile archivo(ruta());
    if (!archivo.open(QIODevice::WriteOnly))
        return false;
    archivo.write(texto.toUtf8());
    return archivo.commit();
}

QString programaAvisos() {
    return QCoreApplication::applicationDirPath() + u"/burnaleda-avisos";
}

} // namespace autoarranque
