#pragma once

#include "temporada.h"

#include <QString>

namespace muestra {

// Identifiers of the cases worth trying by hand or in a test, found in the season (the club's own
// teams and matches first). Empty when the season has no such case.
struct Destacados {
    QString equipoDosCompeticiones; // a club team in a league and a cup
    QString equipoRival;            // a team of another club
    QString partidoDobleAmarilla;   // finished, a player booked twice
    QString jugadorDobleAmarilla;
    QString partidoRoja;          // finished, a straight red card
    QString partidoSinActa;       // finished, line-up published, match record 404
    QString partidoSinAlineacion; // finished, two line-up entries or none
    QString partidoAplazado;      // postponed, no date
    QString partidoHoraPorFijar;  // to come, the kick-off time not fixed
    QString partidoSinCampo;      // the home ground is not known at all
    QString adultoConFoto;
    QString menorConFoto; // has url_foto, which the app must not show
    QString tecnico;      // staff: empty statistics
};

Destacados destacados(const Temporada &t);

// A few lines for people: the club's teams and the cases above.
QString resumen(const Temporada &t);

} // namespace muestra
