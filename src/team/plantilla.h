#pragma once

#include "federacion/categoria.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// A club team's season figures per player, summed from the line-ups and match records of its
// finished matches: what the federation publishes match by match and never adds up. Pure: the
// replies come decoded, and the sum takes no clock and asks nothing.

// One finished match as its two replies gave it.
struct ActaTemporada {
    QString idPartido;
    // The competition as the team's list names it (`nombre_competicion`), and the matchday.
    QString competicion;
    QString jornada;
    // The match's length in minutes (duracionPartido).
    int duracion = 90;
    // `datos` of the line-up reply, and the first element of the match record's `datos`.
    QJsonArray alineacion;
    QJsonObject acta;
};

struct CifrasJugador {
    QString idJugador;
    // Cleaned as the match page cleans it; the latest line-up's.
    QString nombre;
    // The shirt number worn most often (the latest among equals); empty when none was.
    QString dorsal;
    int convocatorias = 0;
    int titularidades = 0;
    // Started, or came on.
    int partidos = 0;
    int minutos = 0;
    int goles = 0;
    // Every yellow card shown, the second of a match too.
    int amarillas = 0;
    // A red card, or a second yellow in one match: at most one a match.
    int expulsiones = 0;
};

// A person of the team's current list, listed with zeros when no line-up names them.
struct PersonaPlantilla {
    QString idJugador;
    QString nombre;
};

// A record's minute as a whole number: "63" is 63, "45+2" is 45; past `duracion` it is
// `duracion`. None for a text that is no minute, or past 130.
std::optional<int> minutoActa(const QString &texto, int duracion);

// The figures of team `idEquipo`'s players over `actas`, one row per player of any of its
// line-ups and per person of `actuales`, in the order they first appear. An entry that lacks
// what it needs (an id, a minute that reads) is skipped; no figure is ever negative.
QList<CifrasJugador> cifrasTemporada(const QList<ActaTemporada> &actas, const QString &idEquipo,
                                     const QList<PersonaPlantilla> &actuales = {});

// Whole thousands with a point, as Spanish writes figures: "1.020".
QString conMiles(int n);

// "Temporada 2026-27: 14 partidos, 1.020 minutos, 3 goles": what the person's card says of them.
QString textoTemporada(const CifrasJugador &cifras, const QString &temporada);

// The season of a match day: "2026-27" from July 2026 to June 2027.
QString temporadaDe(const QDate &dia);
