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
    // The match had this day (and time) when it was last written, and now shows "Fecha
    // indeterminada": a cancelled event there, so that calendars drop what they kept.
    bool fechaPerdida = false;
    // One more for each change of the event (SEQUENCE), and when that change was seen
    // (LAST-MODIFIED, none when invalid).
    int secuencia = 0;
    QDateTime modificado;
};

// What the event of `p` says, as a short key: equal for two rows that write the same event
// whatever their sequence and modification time.
QByteArray huella(const PartidoCalendario &p);

// The UID of the match's event.
QString uid(const PartidoCalendario &p);

// "Local – Visitante", or "Local 2–1 Visitante" once played.
QString resumen(const PartidoCalendario &p);

// The VCALENDAR named `nombre` (X-WR-CALNAME) with one VEVENT per match that has a day. `ahora`
// stamps every event (DTSTAMP); when it is invalid each event is stamped with its own
// modification time, so that the same events always give the same file. Texts lose their control
// characters (a line break stays) and the spaces around them.
QByteArray escribeCalendario(const QString &nombre, const QList<PartidoCalendario> &partidos,
                             const QDateTime &ahora);

} // namespace calendario
