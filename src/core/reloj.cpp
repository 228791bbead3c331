/*
 * Answers with the moment and zone that fija() stored; each starts invalid, and an invalid one
 * means the system's own is read at every call.
 */
#include "core/reloj.h"

namespace {

QDateTime &momentoFijo() {
    static QDateTime momento;
    return momento;
}

QTimeZone &zonaFija() {
    static QTimeZone zona;
    return zona;
}

} // namespace

namespace reloj {

QDateTime ahora() {
    const QDateTime momento =
        momentoFijo().isValid() ? momentoFijo() : QDateTime::currentDateTimeUtc();
    // Same instant, told in zona().
    return momento.toTimeZone(zona());
}

QTimeZone zona() {
    return zonaFija().isValid() ? zonaFija() : QTimeZone::systemTimeZone();
}

void fija(const QDateTime &momento, const QTimeZone &zona) {
    momentoFijo() = momento;
    zonaFija() = zona;
}

} // namespace reloj
