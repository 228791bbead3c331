#pragma once

#include <QSize>
#include <QString>

class QDateTime;
class QWidget;
class Jugador;

// Opens the person dialog over `pagina`, titled "Jugador" for a player and "Técnico" for a staff
// member: starts loading the person, then shows the progress indicator, the error or the card.
// Returns at once. Pages hand a person over only through this. `temporada` is a line of the
// person's season figures for the team they were opened from, shown under the name.
void showStaff(QWidget *pagina, const QString &idJugador, bool esJugador,
               const QString &temporada = {});

// The card of a loaded person for a window of `ventana` logical pixels: the name, the photo for
// an adult with one, the statistics table; or the name and a message when data are missing.
// Starts loading the photo.
QWidget *tarjetaJugador(const Jugador &jugador, QSize ventana, const QDateTime &ahora,
                        const QString &temporada = {});
