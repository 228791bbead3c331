#pragma once

#include "avisos/cambios.h"
#include "avisos/horario.h"
#include "service/peticion.h"

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QTimer>

#include <QCoroTask>

#include <optional>

// The match day: asks for the lists of the favourite teams that play today as `horario` says,
// reminds of their matches in the morning, and turns every new reply to such a list, whichever
// load asked for it, into the changes it brings. The clock is `reloj`'s, the days and kick-offs
// Madrid's; the favourites `velmor`'s.
class Vigilante final : public QObject {
    Q_OBJECT
public:
    explicit Vigilante(QObject *parent = nullptr);

    // Off: no requests and no notices; the changes still go out for the pages to redraw. On:
    // the first look within a minute. On by default, with no look until revisa() or activa().
    void activa(bool activo);
    bool activo() const { return _activo; }

    // Sends the requests and reminders that are due now and sets the timer for the next look.
    // At the first look of a day, and after a jump of the clock, every favourite's stored list is
    // read again; one with no list, a list older than a day, or a list from before today with
    // today's kick-off not fixed, is asked for once that day.
    void revisa();

    // What the watcher knows of the matches to watch (for tests and the timer).
    const QList<horario::PartidoVigilado> &partidos() const { return _partidos; }

    // Only match days: a favourite's list is asked for only when it shows a match that day, and
    // a day with nothing more to do sleeps until the next. For the windowless watch, whose
    // favourites do not change while it watches.
    void soloDiasDePartido(bool solo) { _soloDiasDePartido = solo; }
    // Milliseconds until the next look; -1 when none is planned.
    int esperaMs() const { return _temporizador.remainingTime(); }

    // A club team's match by its identifier, as its latest list says: the lists seen in this run,
    // then the stored lists of the favourites and of the club's teams.
    std::optional<FilaPartido> partidoDelClub(const QString &idPartido) const;

Q_SIGNALS:
    // A change of any club team's match. `avisar`: a favourite's, the switch on, and told for
    // the first time: the notice to send.
    void cambio(const CambioPartido &cambio, bool avisar);
    // A check began: the notices whose call failed are tried again.
    void revision();
    // The morning reminder of a favourite's match of today: "Hoy: Burnaleda CF Juvenil A – CD
    // Guadalmena, 17:00, Campo Municipal de Guadalmena". Once per match in a run; the store keeps
    // it once shown.
    void recordatorio(const CambioPartido &aviso);
    // A request of the watcher's own ended (for tests and the desktop check).
    void preguntado(const QString &idEquipo);
    // With soloDiasDePartido: a look found nothing more to do today; the next is tomorrow's.
    void dormido();

private:
    void llegada(const QString &direccion, const QString &peticion, const Respuesta &anterior,
                 const Respuesta &nueva);
    void anotaPartidos(const QString &idEquipo, const QJsonArray &partidos);
    QCoro::Task<> pregunta(QString idEquipo);
    void llegadaPrevia(const QString &peticion, const Respuesta &anterior, const Respuesta &nueva);
    void avisa(const CambioPartido &c);
    bool yaAvisado(const QString &clave);
    void conoce(const QDateTime &ahora);
    QCoro::Task<> recuerda(QString idPartido);

    QTimer _temporizador;
    bool _activo = true;
    bool _soloDiasDePartido = false;
    QList<horario::PartidoVigilado> _partidos;
    QHash<QString, QDateTime> _ultimaPeticion;
    QSet<QString> _enCurso;
    QSet<QString> _avisados;
    // The favourites whose stored list was read for the day `_dia`.
    QSet<QString> _conocidos;
    QDate _dia;
    // When each favourite's list was last asked for for being old: once a day.
    QHash<QString, QDate> _pedidaAnticuada;
    // The last check, by the clock and by a clock that never jumps.
    QDateTime _ultimaRevision;
    QElapsedTimer _revisado;
    // The club teams' matches by identifier, from their latest lists: what a preview is of.
    struct PartidoClub {
        QString idEquipo;
        FilaPartido fila;
    };
    QHash<QString, PartidoClub> _delClub;
};

// The body of the request for a team's list, as every load sends it.
QString peticionTrayectoria(const QString &idEquipo);
