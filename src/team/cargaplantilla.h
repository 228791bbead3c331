#pragma once

#include "service/peticion.h"
#include "team/plantilla.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <memory>

// A finished match of the team's list whose records the season figures need.
struct PartidoTemporada {
    QString idPartido;
    QString competicion;
    QString jornada;
};

// The season figures' load on its way: the records that came, the matches whose records did
// not, and how far it got. The tab that asked for it owns it; once the tab lets it go, the load
// sends nothing more and writes nothing.
class CargaPlantilla final : public QObject {
    Q_OBJECT
public:
    // In the order they came.
    QList<ActaTemporada> actas;
    // Each match whose records failed, in the list's order.
    QList<PartidoTemporada> sinActa;
    int total = 0;
    int hechas = 0;
    bool terminada = false;
    EdadDatos edad;

    // "Cargando actas: 7 de 22".
    QString textoProgreso() const;

Q_SIGNALS:
    void cambiada();
};

// Whether a match of `nombreCompeticion` counts under the tab's choice `competicion` (every match
// when it is empty, "Todas"): the figures and the matches named without a record go by the same.
bool enCompeticion(const QString &nombreCompeticion, const QString &competicion);

// What the tab says under the table of the matches of `sinActa` in competition `competicion`
// (all when empty): "Sin acta: jornada 3, jornada 12", by matchday; with matches of more than
// one competition, each named: "Sin acta: Liga, jornada 3; Copa, jornada 1". Empty when none.
QString textoSinActa(const QList<PartidoTemporada> &sinActa, const QString &competicion);

// Loads the line-up and the match record of each of `partidos` (of `duracion` minutes), at
// most three requests in flight, sharing their places with the other loads of lists. A
// finished match's records do not change: those the store holds are read from it and not asked
// for again, nor is a record the service answered 404 for a few hours ago. A match whose
// line-up or record fails, or has no line-up, lands in `sinActa`.
QCoro::Task<> fetchPlantilla(std::weak_ptr<CargaPlantilla> carga, QList<PartidoTemporada> partidos,
                             int duracion);
