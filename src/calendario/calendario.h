#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QTime>

// A team's or the club's matches as an iCalendar file (RFC 5545), written with libical. Knows no
// record and no widget: the pages hand it rows of plain texts.
namespace calendario {

// When a match is played, as far as the federation says.
enum class Cuando {
    Hora,          // a day and a kick-off time, wall-clock time in Europe/Madrid
    PorDeterminar, // a day whose time is "por determinar.": an all-day tentative event
    Indeterminada, // "Fecha indeterminada": no event at all
};

struct PartidoCalendario {
    QString idPartido;
    QString local;
    QString visitante;
    // The goals of each side once played; both empty before.
    QString golesLocal;
    QString golesVisitante;
    Cuando cuando = Cuando::Indeterminada;
    QDate dia;
    QTime hora;          // read only with Cuando::Hora
    QString lugar;       // pitch and address, empty when unknown
    QString competicion; // "Primera Regional Senior Grupo 2"
    QString jornada;     // "12", empty when unknown
    QString mapa;        // a map address; kept only when http(s)
    int minutos = 105;   // how long the event lasts: the match and its break
};

// "Local – Visitante", or "Local 2–1 Visitante" once played.
QString resumen(const PartidoCalendario &p);

// The VCALENDAR named `nombre` with one VEVENT per match that has a day. `ahora` stamps every
// event (DTSTAMP). Texts lose their control characters (a line break stays) and the spaces around
// them.
QByteArray escribeCalendario(const QString &nombre, const QList<PartidoCalendario> &partidos,
                             const QDateTime &ahora);

} // namespace calendario
