#pragma once

#include "temporada.h"

#include <QDate>

#include <cstdint>

namespace muestra {

inline constexpr std::uint64_t semillaPorDefecto = 1057;

// The club "Burnaleda CF" (id 1057) and everything around it in one season, stopped part-way:
// its teams, their groups with the other clubs' teams, every match, squad and match record.
// The same seed and day give the same season. `hoy` is the day it stands at: the calendar moves
// by whole weeks so that its week falls where it fell on the fixed day (13 February 2025, used
// when `hoy` is invalid), with the matches up to that day played.
Temporada generaTemporada(std::uint64_t semilla = semillaPorDefecto, QDate hoy = {});

} // namespace muestra
