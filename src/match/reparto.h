#pragma once

#include "match/partido.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLatin1String>
#include <QString>

// Splitting a match's line-up and match record into the home and the away side. Ids and flags
// are compared as the service sends them: a text never equals a number.

// Replaces the text at `clave` by its cleaned name; throws json::FormaInvalida when it is no text.
void limpiaNombreEn(QJsonObject &entrada, QLatin1String clave);

struct Alineaciones {
    ParLados titulares;
    ParLados suplentes;
    ParLados tecnicos;
};

// Cleans the `nombre_jugador` of every entry of `alineacion` in place, then splits the entries
// in reply order: side 0 when `id_equipo` is the text `idLocal`, else side 1 (an unknown team
// too); staff unless `tipo_humano` is exactly "Jugador", else starters when `titular` is the
// text "1", else substitutes. Throws json::FormaInvalida for an entry that is no object or a
// name that is no text.
Alineaciones reparteAlineacion(QJsonArray &alineacion, const QString &idLocal);

struct Incidencias {
    ParLados goles;
    ParLados amonestaciones;
    ParLados sustituciones;
};

// Splits the goals, cards and substitutions of the match record object `acta`, names cleaned.
// A goal's side is its own `id_equipo`; a card's or substitution's is that of the first entry of
// the (already split) `alineacion` for its player (`id_jugador`, `id_entrante`). Throws
// json::FormaInvalida when a list is missing, an element is no object, a name is no text, or a
// card's or substitution's player is in no line-up entry.
Incidencias reparteIncidencias(const QJsonObject &acta, const QJsonArray &alineacion,
                               const QString &idLocal);
