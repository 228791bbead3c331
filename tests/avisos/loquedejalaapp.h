#pragma once

#include "avisos/vigilante.h"
#include "club/club.h"
#include "core/preferencias.h"
#include "service/almacen.h"
#include "service/peticion.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

// What the app leaves on disk for a later run or for the watch without a window, in the store and
// the preferences in use: the club's team 10 ("Senior A"), a favourite, and its list of matches.

// A match of team 10 at home against team 12; "-1" is no result yet.
inline QJsonObject partidoPrueba(const QString &id, const QString &fecha,
                                 const QString &resultado = QStringLiteral("-1")) {
    return {{QStringLiteral("id_partido"), id},
            {QStringLiteral("jornada"), QStringLiteral("14")},
            {QStringLiteral("fecha"), fecha},
            {QStringLiteral("nombre_competicion"), QStringLiteral("Primera Regional")},
            {QStringLiteral("id_local"), QStringLiteral("10")},
            {QStringLiteral("nombre_local"), QStringLiteral("Burnaleda CF \"A\"")},
            {QStringLiteral("resultado_local"), resultado},
            {QStringLiteral("id_visitante"), QStringLiteral("12")},
            {QStringLiteral("nombre_visitante"), QStringLiteral("Rival 12")},
            {QStringLiteral("resultado_visitante"), resultado}};
}

// A team list reply as the service sends it.
inline QByteArray cuerpoLista(const QJsonArray &lista) {
    return QJsonDocument(QJsonObject{{QStringLiteral("datos"), lista}})
        .toJson(QJsonDocument::Compact);
}

// The club's list and team 10's, as they arrived at `llegada`, and team 10 starred.
inline void dejaLoDeLaApp(const QJsonArray &lista, const QDateTime &llegada) {
    const QJsonArray equipos{QJsonObject{{QStringLiteral("id_equipo"), QStringLiteral("10")},
                                         {QStringLiteral("nombre"), QStringLiteral("Senior A")}}};
    almacen::guarda(direccionServidorClub() + QStringLiteral("?club=") + velmor.idClub, QString(),
                    {QJsonDocument(equipos).toJson(), "application/json; charset=utf-8", llegada});
    almacen::guarda(direccionEndpoint(u"teamTrajectory"), peticionTrayectoria(QStringLiteral("10")),
                    {cuerpoLista(lista), "application/json; charset=utf-8", llegada});
    almacen::esperaEscrituras();
    preferencias::escribe(velmor.claveFavoritos(), QStringList{QStringLiteral("10")});
}
