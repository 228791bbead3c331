#pragma once

#include "federacion/fecha.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

// The federation's match, read once from an entry of a team's list (`teamTrajectory`,
// `results`) into a typed row. Every page, sheet, export and watch reads a match through it;
// the rules of a match (played, has details, its kick-off) are its members and nowhere else.

// One side of a match.
struct LadoPartido {
    QString id;
    QString nombre;
    // As the cleaned list gives it: "-" until played.
    QString resultado;
    // The side of the team the list was read for: drawn in the highlight colour.
    bool propio = false;
};

// What a match's preview says of its kick-off and pitch. A member the preview lacks is empty.
struct Previa {
    QString fecha;
    QString hora;
    QString campo;
    QString direccion;
    // The map address, as it came.
    QString mapa;
};
Previa leePrevia(const QJsonObject &previa);

// "Campo, dirección", or whichever of the two is known.
QString uneCampo(const QString &campo, const QString &direccion);

struct FilaPartido {
    // The entry itself: opening the match hands it over as it came.
    QJsonObject entrada;
    QString jornada;
    // The list's date text, shown as it came.
    QString fecha;
    QString competicion;
    QString idPartido;
    LadoPartido local;
    LadoPartido visitante;
    // Read from `fecha`; a preview may fix its time.
    Saque saque;
    // From a preview, empty until one came.
    QString campo;
    QString direccion;
    QString mapa;

    // "" and "-1" name no match.
    bool tieneId() const;
    // Both sides have a result.
    bool jugado() const;
    // A match with an identifier and a known kick-off time has a page of its own.
    bool tieneDetalles() const;
    // The preview's time on the list's day, and its pitch as far as it says.
    void ponPrevia(const Previa &previa);
    QString textoCampo() const { return uneCampo(campo, direccion); }

    // The date line of the tab "Partidos".
    QString subtituloPartidos() const;
    // Whether the tab "Partidos" lists it: with two competitions or more, only the matches of
    // the selected one (`nombreCompeticion`).
    bool seLista(qsizetype competiciones, const QString &nombreCompeticion) const;
};

// `idEquipo` marks the sides of the team the list was read for.
FilaPartido filaPartido(const QJsonObject &entrada, const QString &idEquipo);
QList<FilaPartido> filasPartido(const QJsonArray &lista, const QString &idEquipo);

// A competition's name up to its first "-", without double quotes: what a match's
// `nombre_competicion` must share with the selected competition.
QString parteCompeticion(const QString &nombreCompeticion);
