#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include "service/peticion.h"

// What the application knows about the club: its teams, the user's favourites and the team and
// competition group selected last. One per run: `velmor`.
class Club {
public:
    Club();

    QString nombreClub;
    QString idClub;
    QJsonArray equipos;
    QStringList favoritos;
    QJsonArray competiciones;
    QString lastEqp;
    QString idEquipo;
    QString idGrupo;
    QString nombre;
    QString cmpnom;
    qint64 estado = -1;
    // How old the team list is.
    EdadDatos edad;

    // Decodes the club server's reply into `equipos`; false (and no teams) unless it is an array.
    bool setEquipos(const QString &texto);
    // Selects a team and one of its competition groups.
    void setEqp(const QString &idEquipo, const QString &idGrupo);

    // The entry of `equipos` whose `id_equipo` is the text `id`; empty when there is none.
    QJsonObject equipo(const QString &id) const;
    QString claveFavoritos() const { return QStringLiteral("favoritos") + idClub; }
    QString claveUltimoEquipo() const { return QStringLiteral("lasteqp") + idClub; }
};

extern Club velmor;

// Loads `velmor`: favourites and last team from the preferences store, the team list from the
// club server; prunes favourites that are no longer teams of the club and writes them back.
// With `Pedido::Provisional` a stored team list serves at once, and prunes nothing.
QCoro::Task<Club *> fetchClub(Pedido pedido = Pedido::Red);

// Loads `velmor` again. True when its team list came whole from the service; otherwise `velmor`
// is put back as it was. Never throws.
QCoro::Task<bool> actualizaClub();
