#pragma once

class Navegacion;

// Only in the benchmarks' build of the app (BURNALEDA_MEDIDA): "--servicio <base>" points both
// services at "<base>/velmor/velmor.php" and "<base>/federacion", and the app quits once the
// home list's first frame is painted, printing its peak memory ("VmHWM <kB>"). False, with a
// message, when the arguments are wrong.
namespace medida {

bool prepara(Navegacion &navegacion);

} // namespace medida
