#pragma once

#include "federacion/filapartido.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// What the team page shows, read by key from the shared records. A member that is missing or
// not a text reads as an empty text: one odd entry never hides the rest of the page. A person's
// name and id read a whole number as its decimal text, so that the person can still be opened.

// Where the tab "Partidos" jumps so that the last matchday is in view: given the `jornada` of
// every entry of `partidos`, the group's `lastJor` and the list's maximum scroll extent, the
// offset (i - 0.5) x (extent / entries) for the first entry i of matchday `lastJor`. Nothing
// moves (no value) for an early matchday (4 or less), a `lastJor` that is no number, no such
// entry or no entries at all.
std::optional<double> saltoUltimaJornada(const QStringList &jornadas, const QString &lastJor,
                                         double extensionMaxima);

// A matchday of the matchday selector.
struct FilaJornada {
    QString jornada;
    QString fecha;

    QString etiqueta() const;
};
QList<FilaJornada> filasJornada(const QJsonArray &jornadas);

// A standings row.
struct FilaClasificacion {
    QString idEquipo;
    QString posicion;
    QString nombre;
    QString puntos;
    QString jugados;
    QString ganados;
    QString perdidos;
    QString golesFavor;
    QString golesContra;
    bool propio = false;
};
QList<FilaClasificacion> filasClasificacion(const QJsonArray &clasificacion,
                                            const QString &idEquipo);

// A top scorer.
struct FilaGoleador {
    QString posicion;
    QString nombre;
    QString equipo;
    QString goles;
    QString idJugador;
};
QList<FilaGoleador> filasGoleador(const QJsonArray &scorers);

// A player or staff member of the squad.
struct FilaMiembro {
    QString nombre;
    QString idJugador;
};
QList<FilaMiembro> filasPersona(const QJsonArray &miembros);

// An entry of the competition selector.
struct OpcionCompeticion {
    QString idGrupo;
    QString etiqueta;
};
// The part of `cmpnom` before its first "-"; over 22 characters, its first 18 and "...".
QString etiquetaCompeticion(const QString &cmpnom);
QList<OpcionCompeticion> opcionesCompeticion(const QJsonArray &competiciones);
// The `cmpnom` of each competition, for the team's card.
QStringList nombresCompeticion(const QJsonArray &competiciones);
// The competitions a team page offers and lists. A team of the club has `competiciones`, the
// club's list for it. Of any other team (opened from a standings row) only the group `idGrupo`
// of its page is known: one entry, named as `competiciones` names that group, else
// `nombreCompeticion`. `competiciones` then still holds the previous club team's groups, which
// that team need not play in.
QJsonArray competicionesPagina(const QJsonArray &competiciones, bool equipoDelClub,
                               const QString &idGrupo, const QString &nombreCompeticion);

// One colour box of a kit: an ARGB colour and its width in logical pixels.
struct MuestraColor {
    quint32 argb = 0;
    double ancho = 0;
};
// Width of all the boxes of one kit part together.
inline constexpr double anchoMuestras = 16;
// "#RRGGBB" parts split at "/": each part gives a box 16 / parts wide. A part that is empty or
// not hexadecimal gives no box; the others keep their width.
QList<MuestraColor> muestrasColor(const QString &colores);

// A row of the kit table: label, colour text and description.
struct FilaEquipacion {
    QString etiqueta;
    QString colores;
    QString descripcion;
};
// Shirt, shorts and socks of the record's `team`; empty texts when it has none.
QList<FilaEquipacion> filasEquipacion(const QJsonValue &team);
