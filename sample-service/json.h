#pragma once

#include "temporada.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

// The service's replies as JSON, built from the season. Every value is a JSON string, as the
// federation sends them: identifiers, numbers and flags alike. `base` is the service's own
// address ("http://127.0.0.1:47811"), for the images.
namespace muestra::json {

// The club script: the club's teams with their competitions.
QJsonArray club(const Temporada &t);

// `datos` of each endpoint; an unknown identifier gives an empty list.
QJsonArray team(const Temporada &t, const QString &equipo, const QString &base);
QJsonArray teamTrajectory(const Temporada &t, const QString &equipo);
QJsonArray teamClassification(const Temporada &t, const QString &equipo, const QString &grupo);
QJsonArray classification(const Temporada &t, const QString &grupo, const QString &base);
QString lastMatchDay(const Temporada &t, const QString &grupo);
QJsonArray results(const Temporada &t, const QString &grupo, const QString &jornada);
QJsonArray matchDayDates(const Temporada &t, const QString &grupo);
QJsonArray scorers(const Temporada &t, const QString &grupo);

QJsonArray preview(const Temporada &t, const QString &partido, const QString &base);
QJsonArray lineUp(const Temporada &t, const QString &partido);
// Empty when the match has no published record.
QJsonArray matchRecord(const Temporada &t, const QString &partido);
// The person object itself (not a list); empty for an unknown person.
QJsonObject player2(const Temporada &t, const QString &persona, const QString &base);

QString urlEscudo(const QString &base, const QString &equipo);
QString urlFoto(const QString &base, const QString &persona);

// Sets `clave` as the service sends an optional member: text, null, or not at all.
void ponOpcional(QJsonObject &o, const QString &clave, const Opcional &valor);

} // namespace muestra::json
