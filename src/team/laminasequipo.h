#pragma once

#include "team/equipo.h"
#include "widgets/lamina.h"

// The pictures to share of the team page: a matchday's results (tab "Jornada") and the
// standings with the position chart (tab "Clasificación"), drawn from the record with the rows
// and painting code of the page.
lamina::Lamina laminaJornada(const Equipo &equipo);
lamina::Lamina laminaClasificacion(const Equipo &equipo);
