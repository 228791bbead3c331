#pragma once

#include <QString>

// Settings fixed when the application is built (CMake cache variables).
namespace ajustes {

QString nombreClub();
QString idClub();
QString direccionClub();
QString direccionDatos();
QString agenteUsuario();
// The desktop identity: the name of the installed .desktop file and of the icon.
QString idAplicacion();
// The object path of the application interface on the session bus: the id with "/" for ".".
QString rutaBusAplicacion();

// A server that stops sending for this long ends the request with an error.
inline constexpr int tiempoMaximoMs = 20000;
// Replies larger than this are refused: no real reply of the services comes near it.
inline constexpr qint64 tamanoMaximoRespuesta = 16 * 1024 * 1024;

} // namespace ajustes
