#pragma once

#include "temporada.h"

#include <QByteArray>

// Pictures drawn for the service: crests in the team's colours and portraits of people, as PNG.
// Nothing is loaded from anywhere; the same team or person always gets the same picture.
namespace muestra {

QByteArray pngEscudo(const Equipo &equipo);
QByteArray pngFoto(const Persona &persona);

} // namespace muestra
