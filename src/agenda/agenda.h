#pragma once

#include "service/peticion.h"
#include "team/filasequipo.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTime>

// One match of a club team in the agenda's week.
struct PartidoAgenda {
    // The entry of the team's match list, as the tab "Partidos" reads it: opening the match
    // hands it over the same way.
    FilaPartido fila;
    QString idEquipoClub;
    QString equipoClub;
    QDate dia;
    // Invalid while the kick-off time is not fixed.
    QTime hora;
    QString campo;
    QString direccion;
    // The preview's map address, as it came.
    QString mapa;

    bool enCasa() const { return fila.local.propio; }
    QString rival() const { return enCasa() ? fila.visitante.nombre : fila.local.nombre; }
    // "17:30" or "por determinar".
    QString textoHora() const;
    // "en casa" or "fuera".
    QString textoLugar() const;
    // "2 - 1" once played, empty before.
    QString resultado() const;
    // The pitch and its address, as far as known.
    QString textoCampo() const;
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

// "Campo, dirección", or whichever of the two is known.
QString uneCampo(const QString &campo, const QString &direccion);

// The calendar day and kick-off of a match date as the team lists show it ("15/10/2023 17:30",
// "15/10/2023 por determinar.", "15/10/2023"); an invalid day for anything else.
QDate diaDeFecha(const QString &fecha);
QTime horaDeFecha(const QString &fecha);
