#pragma once

#include "azar.h"
#include "temporada.h"

#include <QList>

namespace muestra {

// The people a team can field: players in squad order, then the staff.
struct Plantilla {
    QString equipo;
    QList<const Persona *> jugadores;
    QList<const Persona *> tecnicos;
    double fuerza = 1.0;
};

struct Reglas {
    int duracion = 90; // minutes
    bool futbol7 = false;
    double mediaGoles = 1.4;
    double mediaAmarillas = 2.0;
};

// Plays a match: the score and, as far as the federation publishes it, the line-ups, goals,
// cards and substitutions. Every event names someone on the pitch at that minute; a player sent
// off takes no further part.
void juegaPartido(Partido &partido, const Plantilla &local, const Plantilla &visitante,
                  const Reglas &reglas, Azar &azar);

} // namespace muestra
