#pragma once

#include "temporada.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QList>

namespace muestra {

// The season's day as it goes by, so that the app's match day can be watched: each of the
// day's finished matches shows its result only from its publication time on, and one match of
// the club in the coming week moves its kick-off an hour later. On a clock of its own that
// starts at `inicio` (a moment of the season's day) and runs `velocidad` times as fast as
// the wall clock.
class Directo final {
public:
    // A result comes 110 minutes after kick-off, and, for the matches that kicked off before
    // the clock started, one every 5 minutes from the start; the kick-off moves 10 minutes
    // after the start.
    static constexpr int minutosHastaResultado = 110;
    static constexpr int minutosEntreResultados = 5;
    static constexpr int minutosHastaCambio = 10;

    Directo(Temporada &temporada, const QDateTime &inicio, double velocidad);

    // The clock's present moment.
    QDateTime ahora() const;
    // Sets the season as it stands at `momento` (the clock's by default).
    void aplica() { aplica(ahora()); }
    void aplica(const QDateTime &momento);

    // For --summary and tests: when each result comes, and the match that moves.
    struct Publicacion {
        QString partido;
        QDateTime momento;
    };
    const QList<Publicacion> &publicaciones() const { return _publicaciones; }
    QString partidoMovido() const;
    QDateTime momentoCambio() const { return _momentoCambio; }
    QTime horaNueva() const { return _horaDespues; }

private:
    Temporada &_t;
    QDateTime _inicio;
    double _velocidad;
    QElapsedTimer _reloj;
    QList<Publicacion> _publicaciones;
    // The finished matches as generated, and the moved match before and after.
    QList<Partido> _finales;
    QList<qsizetype> _indices;
    qsizetype _movido = -1;
    QTime _horaAntes, _horaDespues;
    QDateTime _momentoCambio;
};

} // namespace muestra
