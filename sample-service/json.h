#pragma once

#include "temporada.h"

#include <QByteArray>
#include <QString>

// The service's replies as JSON text, built from the season. Every value is a JSON string, as
// the federation sends them: identifiers, numbers and flags alike. `base` is the service's own
// address ("http://127.0.0.1:28471"), for the images.
namespace muestra::json {

// A number as the service sends every number: as a JSON string.
inline QString n(int v) {
    return QString::number(v);
}

// The club script: the club's teams with their competitions.
QByteArray club(const Temporada &t);

// `datos` of each endpoint; an unknown identifier gives an empty list.
QByteArray team(const Temporada &t, const QString &equipo, const QString &base);
QByteArray teamTrajectory(const Temporada &t, const QString &equipo);
QByteArray teamClassification(const Temporada &t, const QString &equipo, const QString &grupo);
QByteArray classification(const Temporada &t, const QString &grupo, const QString &base);
QByteArray lastMatchDay(const Temporada &t, const QString &grupo);
QByteArray results(const Temporada &t, const QString &grupo, const QString &jornada);
QByteArray matchDayDates(const Temporada &t, const QString &grupo);
QByteArray scorers(const Temporada &t, const QString &grupo);

QByteArray preview(const Temporada &t, const QString &partido, const QString &base);
QByteArray lineUp(const Temporada &t, const QString &partido);
// An empty list when the match has no published record.
QByteArray matchRecord(const Temporada &t, const QString &partido);
// The person object itself (not a list); empty (no text at all) for an unknown person.
QByteArray player2(const Temporada &t, const QString &persona, const QString &base);

QString urlEscudo(const QString &base, const QString &equipo);
QString urlFoto(const QString &base, const QString &persona);

} // namespace muestra::json
