#pragma once

#include <QString>

// The switch "También con la aplicación cerrada": an XDG autostart entry in the user's
// configuration that starts the windowless watch at login. The entry itself is the setting.
namespace autoarranque {

// Where the entry goes: autostart/ under the user's configuration folder.
QString ruta();
bool activo();

// Writes the entry that starts `programa` at login, or removes it. False when the file cannot be
// written or removed, or when `programa` cannot stand in an entry (not absolute, a control
// character).
bool fija(bool activo, const QString &programa);

// The entry's text for `programa`; empty when it cannot stand in one.
QString entrada(const QString &programa);

// The windowless watch beside the running program: both are installed in the same folder.
QString programaAvisos();

} // namespace autoarranque
