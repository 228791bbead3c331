#pragma once

#include <QDateTime>
#include <QTimeZone>

// The present moment and the time zone of the user's calendar days. Time logic takes both as
// arguments; the pages read them here and pass them on, so that tests can set a clock change or
// a midnight and never wait for one.
namespace reloj {

// The present moment, expressed in zona().
QDateTime ahora();
// The system's zone unless a test fixed another.
QTimeZone zona();

// Stops the clock at the instant `momento` and reads it in `zona`. An invalid moment lets the
// clock run again; an invalid zone goes back to the system's.
void fija(const QDateTime &momento, const QTimeZone &zona = {});

} // namespace reloj
