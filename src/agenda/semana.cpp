/*
 * Does the calendar arithmetic of the agenda's week and writes its Spanish titles. Moments are
 * first turned into a calendar day of the given zone, and the rest is counted in days from the
 * Monday. The functions keep no state; those that take a `lunes` trust it to be a Monday and don't
 * correct it.
 */
#include "agenda/semana.h"

namespace {

// Spanish names, independent of the system's locale.
QString nombreMes(int mes) {
    static const char16_t *const meses[] = {u"enero",      u"febrero", u"marzo",     u"abril",
                                            u"mayo",       u"junio",   u"julio",     u"agosto",
                                            u"septiembre", u"octubre", u"noviembre", u"diciembre"};
    // Months count from 1 and the array from 0. A month out of range, such as the 0 of an invalid
    // date, gives an empty name.
    return mes >= 1 && mes <= 12 ? QString::fromUtf16(meses[mes - 1]) : QString();
}

QString nombreDiaSemana(int dia) {
    static const char16_t *const dias[] = {u"Lunes",   u"Martes", u"Miércoles", u"Jueves",
                                           u"Viernes", u"Sábado", u"Domingo"};
    return dia >= 1 && dia <= 7 ? QString::fromUtf16(dias[dia - 1]) : QString();
}

} // namespace

namespace semana {

QDate lunesDe(const QDateTime &momento, const QTimeZone &zona) {
    // The zone decides the day, and so the week: Sunday 23:30 UTC is already Monday 00:30 in a
    // zone one hour ahead.
    const QDate dia = momento.toTimeZone(zona).date();
    // Qt numbers Monday 1 to Sunday 7: a Thursday (4) goes back 3 days, a Sunday 6, a Monday none.
    return dia.addDays(1 - dia.dayOfWeek());
}

QDate desplaza(QDate lunes, int semanas) {
    // Widened before multiplying, so that a large `semanas` can't overflow an int.
    return lunes.addDays(7 * qint64(semanas));
}

QDateTime inicio(QDate lunes, const QTimeZone &zona) {
    // Midnight exists in every zone the club's users live in; where a zone skips it, Qt moves
    // the instant forward, which still starts the week's first day.
    return QDateTime(lunes, QTime(0, 0), zona);
}

QDateTime fin(QDate lunes, const QTimeZone &zona) {
    // An exclusive end: this instant already belongs to the next week.
    return inicio(desplaza(lunes, 1), zona);
}

bool contiene(QDate lunes, const QDateTime &momento, const QTimeZone &zona) {
    return contieneDia(lunes, momento.toTimeZone(zona).date());
}

bool contieneDia(QDate lunes, QDate dia) {
    return dia.isValid() && lunes.isValid() && dia >= lunes && dia < lunes.addDays(7);
}

QString titulo(QDate lunes) {
    const QDate domingo = lunes.addDays(6);
    // Comparing months is enough, as seven days can't reach the same month of another year.
    if (lunes.month() == domingo.month())
        return QStringLiteral("Semana del %1 al %2 de %3")
            .arg(lunes.day())
            .arg(domingo.day())
            .arg(nombreMes(domingo.month()));
    return QStringLiteral("Semana del %1 de %2 al %3 de %4")
        .arg(lunes.day())
        .arg(nombreMes(lunes.month()))
        .arg(domingo.day())
        .arg(nombreMes(domingo.month()));
}

QString tituloDia(QDate dia) {
    return nombreDiaSemana(dia.dayOfWeek()) + QStringLiteral(" %1 de ").arg(dia.day()) +
           nombreMes(dia.month());
}

} // namespace semana
