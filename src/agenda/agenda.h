#pragma once

#include "federacion/filapartido.h"
#include "service/peticion.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

// One match of a club team in the agenda's week.
struct PartidoAgenda {
    // The row of the team's list, with its preview once that came: opening the match hands it
    // over as the tab "Partidos" does.
    FilaPartido fila;
    QString idEquipoClub;
    QString equipoClub;

    bool enCasa() const { return fila.local.propio; }
    QString rival() const { return enCasa() ? fila.visitante.nombre : fila.local.nombre; }
    // "en casa" or "fuera".
    QString textoLugar() const;
    // "2 - 1" once played, empty before.
    QString resultado() const;
    // Everything an entry shows, one item a line: what screen readers read.
    QString texto() const;
};

// The agenda of one week: what its load has found so far. The load writes it and says so with
// cambiada(); the page that owns it reads it. Once the page lets it go, the load writes nothing.
class Agenda final : public QObject {
    Q_OBJECT
public:
    explicit Agenda(QDate lunes, QObject *parent = nullptr) : QObject(parent), lunes(lunes) {}

    QDate lunes;
    int equipos = 0;
    // Teams whose list came back or failed.
    int equiposCargados = 0;
    // Names of the teams whose matches could not be loaded.
    QStringList fallidos;
    QList<PartidoAgenda> partidos;
    bool terminada = false;
    // How old the replies it was made from are.
    EdadDatos edad;

    // "Cargando 5 de 12 equipos".
    QString textoProgreso() const;
    // A match that changed in the list of the club team `idEquipo` (`equipoClub`): its entry
    // replaced in place, keeping what its preview said while its date stays; a match that
    // moved into the week is added. Whether the agenda changed.
    bool tomaPartido(const FilaPartido &fila, const QString &idEquipo, const QString &equipoClub);

Q_SIGNALS:
    void cambiada();
};

// A line of the agenda's list: a day heading, a team that failed, or a match (index into
// `partidos`).
struct FilaAgenda {
    enum class Tipo { Dia, Fallo, Partido };
    Tipo tipo = Tipo::Partido;
    QString texto;
    qsizetype partido = -1;
};

// The failed teams first, then the week's matches grouped by day, each day by kick-off (those
// without a time last); `soloEnCasa` keeps the matches where the club team is the home side.
QList<FilaAgenda> filasAgenda(const Agenda &agenda, bool soloEnCasa);
