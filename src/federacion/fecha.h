#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QTimeZone>

// The federation's dates and times are Madrid's, whatever the machine's zone: this is the one
// place that reads them and applies that zone.

// Europe/Madrid.
QTimeZone zonaFederacion();

// Today on the calendar of `zona`.
QDate hoyEn(const QDateTime &ahora, const QTimeZone &zona);

// A time text whose hour is "00" ("00:00:00", "00:00"): the federation's way of saying the
// kick-off time is not fixed yet.
bool horaPorDeterminar(const QString &hora);

// When a match kicks off, as far as the federation says: a moment, a day whose time is "por
// determinar", or "Fecha indeterminada".
class Saque final {
public:
    enum class Tipo { Hora, PorDeterminar, Indeterminada };

    Saque() = default;
    // A day without a valid time is "por determinar"; an invalid day, "Fecha indeterminada".
    Saque(QDate dia, QTime hora);

    // A date as the team lists give it once cleaned: "15/10/2023 17:30", "15/10/2023 por
    // determinar.", "15/10/2023" or "Fecha indeterminada".
    static Saque deFecha(const QString &fecha);
    // The day `dia` at a preview's time text ("17:30:00"); an hour "00" is the federation's way
    // of saying the time is not fixed yet.
    static Saque deHora(QDate dia, const QString &hora);
    // A preview's own day ("15/10/2023"; "00/00/0000" when unknown) and time.
    static Saque dePrevia(const QString &fecha, const QString &hora);

    Tipo tipo() const { return _tipo; }
    bool tieneHora() const { return _tipo == Tipo::Hora; }
    // Invalid for "Fecha indeterminada".
    QDate dia() const { return _dia; }
    // Invalid unless tieneHora().
    QTime hora() const { return _hora; }
    // The kick-off in Europe/Madrid; invalid unless tieneHora().
    QDateTime momento() const;
    // "17:30", "por determinar", or empty for "Fecha indeterminada".
    QString textoHora() const;

    friend bool operator==(const Saque &, const Saque &) = default;

private:
    Tipo _tipo = Tipo::Indeterminada;
    QDate _dia;
    QTime _hora;
};
