#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTimeZone>

// The agenda's week: Monday 00:00 to Sunday 23:59 on the calendar of a time zone. A week is
// named by its Monday; every function takes the moment and the zone, never the clock.
namespace semana {

// The Monday of the week that holds `momento` read in `zona`.
QDate lunesDe(const QDateTime &momento, const QTimeZone &zona);
// The Monday of the week before or after (`semanas` weeks away).
QDate desplaza(QDate lunes, int semanas);

// The week's first instant (Monday 00:00 in `zona`) and the next week's first instant; across a
// clock change the week is an hour shorter or longer.
QDateTime inicio(QDate lunes, const QTimeZone &zona);
QDateTime fin(QDate lunes, const QTimeZone &zona);
// Whether `momento` falls in the week of `lunes` on the calendar of `zona`.
bool contiene(QDate lunes, const QDateTime &momento, const QTimeZone &zona);
// Whether the calendar day `dia` is one of the week's seven days.
bool contieneDia(QDate lunes, QDate dia);

// "Semana del 15 al 21 de diciembre"; "Semana del 29 de diciembre al 4 de enero" across months.
QString titulo(QDate lunes);
// "Sábado 20 de diciembre".
QString tituloDia(QDate dia);

} // namespace semana
