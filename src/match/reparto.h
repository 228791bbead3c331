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

// Decodes the text of a `preview` reply into `partido.previa`, both team names cleaned; `estado`
// becomes 1 when the home team name is absent or null, else 0. A reply that cannot be read so
// leaves `previa` empty and `estado` where it got to, and gives false.
bool leePrevia(Partido &partido, const QString &texto);

// Splits the text of a `matchRecord` reply and the line-up `alineacion` (names cleaned in place)
// into the six pairs of `partido`, by the preview's `id_local`, and sets `hayActa`. Throws
// json::FormaInvalida, with `hayActa` unchanged, when the reply has no record object, `id_local`
// is no text or the split fails; the pairs stored before the failure stay.
void leeActa(Partido &partido, QJsonArray &alineacion, const QString &texto);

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
// the (already split) `alineacion` for its player (`id_jugador`, `id_entrante`), or, for a player
// in no entry, its own `id_equipo` (side 1 unless it is the text `idLocal`). Throws
// json::FormaInvalida when a list is missing, an element is no object or a name is no text.
Incidencias reparteIncidencias(const QJsonObject &acta, const QJsonArray &alineacion,
                               const QString &idLocal);
