#pragma once

#include "temporada.h"

#include <cstdint>

namespace muestra {

inline constexpr std::uint64_t semillaPorDefecto = 1057;

// The club "Burnaleda CF" (id 1057) and everything around it in one season, stopped part-way:
// its teams, their groups with the other clubs' teams, every match, squad and match record.
// The same seed gives the same season.
Temporada generaTemporada(std::uint64_t semilla = semillaPorDefecto);

} // namespace muestra
