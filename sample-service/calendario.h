#pragma once

#include "azar.h"

#include <QDate>
#include <QList>

#include <utility>

namespace muestra {

// Home and away indices of one match of a round robin.
using Emparejamiento = std::pair<int, int>;

// The rounds of a round robin among `equipos` teams (circle method). With `idaYVuelta` the second
// half repeats the first with home and away swapped. In a group of odd size one team rests each
// round; it shows in no pairing.
QList<QList<Emparejamiento>> todosContraTodos(int equipos, bool idaYVuelta);

// `cuantas` dates from `primera`, `cadaDias` apart, leaving out the Christmas and Easter breaks.
QList<QDate> fechasJornadas(QDate primera, int cuantas, int cadaDias);

} // namespace muestra
