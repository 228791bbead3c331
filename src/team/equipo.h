#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QtGlobal>

#include <memory>

#include "service/peticion.h"

// One team in one competition group: its own data and squad, its matches and the group's data.
// The current one is `tuEquipo`; the pages read it directly.
class Equipo final {
public:
    // Copies the team and group selected in `velmor`.
    Equipo();
    Q_DISABLE_COPY_MOVE(Equipo)

    QJsonArray partidos;
    QJsonArray progreso;
    QJsonArray resultados;
    QJsonArray clasificacion;
    QJsonArray jornadas;
    QJsonArray jugadores;
    QJsonArray tecnicos;
    QJsonArray scorers;
    QString lastJor = QStringLiteral("1");
    QString jornada = QStringLiteral("1");
    QString idEquipo;
    QString idGrupo;
    QString nombreEquipo;
    QString idPartido;
    QString nombreCompeticion;
    qint64 estado = -1;
    // Undefined until a team reply is stored; an empty object when one could not be decoded.
    QJsonValue team = QJsonValue::Undefined;
    QJsonObject partido;
    // How old the data of the replies stored here is.
    EdadDatos edad;

    // Each takes the body text of one reply and stores it, cleaned, in its own field; false (and
    // that field emptied) when the reply does not have the expected shape.
    bool setTeam(const QString &texto);
    bool setPartidos(const QString &texto);
    bool setProgreso(const QString &texto);
    bool setClasificacion(const QString &texto);
    bool setLastJor(const QString &texto);
    bool setResultados(const QString &texto);
    bool setJornadas(const QString &texto);
    bool setScorers(const QString &texto);

    // Load bookkeeping, not for pages: the newest load that may still write the group lists
    // (`turnoCmp`) and the newest that may still choose the matchday of `resultados`.
    quint64 turnoCmp = 0;
    quint64 turnoResultados = 0;
};

extern std::shared_ptr<Equipo> tuEquipo;
