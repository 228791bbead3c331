/*
 * Turns plain match rows into the text of an iCalendar file by building a libical component tree
 * and serialising it. `escribeCalendario` drops the rows that cannot have an event, adds the
 * Madrid zone when a kept row has a kick-off time, then has `evento` build one event per row, with
 * `uid` and `resumen` giving its identity and title. `huella` stands apart from that path: it
 * hashes a row's fields so that two versions of a match can be compared without writing either.
 * Nothing is kept between calls, and each component or property belongs to the parent it is added
 * to.
 */
#include "calendario/calendario.h"

#include <QCryptographicHash>
#include <QUrl>

#include <libical/ical.h>

#include <memory>

namespace calendario {

namespace {

// Used both as the zone's TZID and as the TZID parameter of each timed start; the two must stay
// identical or the events would name a zone the file does not define.
constexpr char zonaMadrid[] = "Europe/Madrid";

// libical writes TEXT values as given; control characters other than a line break are no TEXT,
// and spaces around a text mean nothing.
QByteArray textoIcal(const QString &texto) {
    QString limpio = texto;
    // Must run before the loop, which would otherwise turn the CR of each CRLF into a space at the
    // end of the line. "a\r\nb" becomes "a\nb", while a lone CR, as in "a\rb", gives "a b".
    limpio.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    for (QChar &c : limpio) {
        const char16_t u = c.unicode();
        if ((u < 0x20 && u != u'\n') || u == 0x7f)
            c = u' ';
    }
    // A reader drops the spaces that end a line.
    return limpio.trimmed().toUtf8();
}

// The null date carries libical's date-only flag, so the value is written as a day without a time,
// which makes the event all-day.
icaltimetype fechaIcal(QDate dia) {
    icaltimetype t = icaltime_null_date();
    t.year = dia.year();
    t.month = dia.month();
    t.day = dia.day();
    return t;
}

// The result names no zone by itself; `evento` attaches the TZID to the property that holds it.
icaltimetype horaIcal(QDate dia, QTime hora) {
    icaltimetype t = icaltime_null_time();
    t.year = dia.year();
    t.month = dia.month();
    t.day = dia.day();
    t.hour = hora.hour();
    t.minute = hora.minute();
    t.second = 0;
    return t;
}

// One observance of the zone's yearly rule: the last Sunday of `mes` at `hora` local time.
icalcomponent *observancia(icalcomponent_kind tipo, const char *nombre, int mes, int hora,
                           int desde, int hasta) {
    icalcomponent *c = icalcomponent_new(tipo);
    icaltimetype inicio = icaltime_null_time();
    inicio.year = 1970;
    inicio.month = mes;
    // The start has to be a day that the rule itself produces, so this choice holds for March and
    // October only.
    inicio.day = mes == 3 ? 29 : 25; // the last Sunday of that month in 1970
    inicio.hour = hora;
    icalcomponent_add_property(c, icalproperty_new_dtstart(inicio));
    icalrecurrencetype regla;
    icalrecurrencetype_clear(&regla);
    regla.freq = ICAL_YEARLY_RECURRENCE;
    regla.by_month[0] = static_cast<short>(mes);
    regla.by_month[1] = ICAL_RECURRENCE_ARRAY_MAX;
    // libical packs a weekday and its position as 8 × position + weekday, negative when counting
    // from the end of the month: Sunday is 1, so the last Sunday is -(8 + 1) = -9.
    regla.by_day[0] = static_cast<short>(-(8 + ICAL_SUNDAY_WEEKDAY)); // -1SU
    regla.by_day[1] = ICAL_RECURRENCE_ARRAY_MAX;
    icalcomponent_add_property(c, icalproperty_new_rrule(regla));
    icalcomponent_add_property(c, icalproperty_new_tzoffsetfrom(desde));
    icalcomponent_add_property(c, icalproperty_new_tzoffsetto(hasta));
    icalcomponent_add_property(c, icalproperty_new_tzname(nombre));
    return c;
}

// Europe/Madrid under the EU rules in force since 1996, written out rather than taken from the
// system's zone files: those give a century of history under a vendor-prefixed TZID.
icalcomponent *vtimezoneMadrid() {
    icalcomponent *z = icalcomponent_new_vtimezone();
    icalcomponent_add_property(z, icalproperty_new_tzid(zonaMadrid));
    // Offsets are seconds east of UTC, and the hour is read on the clock in force before the
    // change: 02:00 at +1 h in March and 03:00 at +2 h in October are both 01:00 UTC.
    icalcomponent_add_component(z, observancia(ICAL_XDAYLIGHT_COMPONENT, "CEST", 3, 2, 3600, 7200));
    icalcomponent_add_component(z, observancia(ICAL_XSTANDARD_COMPONENT, "CET", 10, 3, 7200, 3600));
    return z;
}

icaltimetype utcIcal(const QDateTime &momento) {
    return icaltime_from_timet_with_zone(static_cast<time_t>(momento.toSecsSinceEpoch()), 0,
                                         icaltimezone_get_utc_timezone());
}

// iCalendar dates have exactly four digits for the year, so a day outside 1 to 9999 cannot be
// written.
bool diaEscribible(QDate dia) {
    return dia.isValid() && dia.year() >= 1 && dia.year() <= 9999;
}

// Expects a row that `escribeCalendario` let through, with a writable day and, for `Cuando::Hora`,
// a valid time. The caller takes ownership of the component returned.
icalcomponent *evento(const PartidoCalendario &p, const QDateTime &ahora) {
    icalcomponent *e = icalcomponent_new_vevent();
    icalcomponent_add_property(e, icalproperty_new_uid(textoIcal(uid(p)).constData()));
    icalcomponent_add_property(
        e, icalproperty_new_dtstamp(
               utcIcal(ahora.isValid() || !p.modificado.isValid() ? ahora : p.modificado)));
    icalcomponent_add_property(e, icalproperty_new_sequence(qMax(0, p.secuencia)));
    if (p.modificado.isValid())
        icalcomponent_add_property(e, icalproperty_new_lastmodified(utcIcal(p.modificado)));
    if (p.cuando == Cuando::Hora) {
        icalproperty *inicio = icalproperty_new_dtstart(horaIcal(p.dia, p.hora));
        icalproperty_add_parameter(inicio, icalparameter_new_tzid(zonaMadrid));
        icalcomponent_add_property(e, inicio);
        icaldurationtype duracion = icaldurationtype_null_duration();
        // The length is held between one minute and a day, so zero or a negative number still
        // gives an event with a duration. The usual 105 is written as 1 hour and 45 minutes.
        const int minutos = qBound(1, p.minutos, 24 * 60);
        duracion.hours = unsigned(minutos / 60);
        duracion.minutes = unsigned(minutos % 60);
        icalcomponent_add_property(e, icalproperty_new_duration(duracion));
    } else {
        icalcomponent_add_property(e, icalproperty_new_dtstart(fechaIcal(p.dia)));
        // A lost date gets its CANCELLED status below instead, since an event may carry only one
        // STATUS.
        if (!p.fechaPerdida)
            icalcomponent_add_property(e, icalproperty_new_status(ICAL_STATUS_TENTATIVE));
    }
    if (p.fechaPerdida)
        icalcomponent_add_property(e, icalproperty_new_status(ICAL_STATUS_CANCELLED));
    icalcomponent_add_property(e, icalproperty_new_summary(textoIcal(resumen(p)).constData()));
    if (!p.lugar.isEmpty())
        icalcomponent_add_property(e, icalproperty_new_location(textoIcal(p.lugar).constData()));
    QStringList descripcion;
    if (p.fechaPerdida)
        descripcion << QStringLiteral("Ya no se conoce la fecha de este partido: la federación "
                                      "dice \"Fecha indeterminada\".");
    if (!p.competicion.isEmpty())
        descripcion << p.competicion;
    if (!p.jornada.isEmpty())
        descripcion << u"Jornada " + p.jornada;
    if (!descripcion.isEmpty())
        icalcomponent_add_property(
            e, icalproperty_new_description(textoIcal(descripcion.join(u'\n')).constData()));
    // Strict parsing rejects a malformed address rather than repairing it. An address without a
    // host or with another scheme, such as "geo:37,-4", leaves the event without a URL.
    const QUrl mapa(p.mapa, QUrl::StrictMode);
    const QString esquema = mapa.scheme().toLower();
    if (mapa.isValid() && !mapa.host().isEmpty() && (esquema == u"http" || esquema == u"https"))
        icalcomponent_add_property(e, icalproperty_new_url(mapa.toEncoded().constData()));
    return e;
}

} // namespace

// Depends on the match identifier alone, so a match that changes day, time or pitch keeps its UID
// and a calendar updates the event it has instead of adding a second one.
QString uid(const PartidoCalendario &p) {
    return u"partido-" + p.idPartido + u"@burnaleda-cf";
}

QByteArray huella(const PartidoCalendario &p) {
    QCryptographicHash h(QCryptographicHash::Sha1);
    const auto anade = [&h](const QString &t) {
        h.addData(t.toUtf8());
        // The separator keeps neighbouring fields apart: without it "ab" followed by "c" would
        // hash like "a" followed by "bc".
        h.addData(QByteArrayView("\x1f", 1));
    };
    for (const QString &t : {p.idPartido, p.local, p.visitante, p.golesLocal, p.golesVisitante,
                             p.lugar, p.competicion, p.jornada, p.mapa})
        anade(t);
    anade(QString::number(int(p.cuando)));
    anade(p.dia.toString(Qt::ISODate));
    // The time counts only when the event shows it, so a leftover `hora` in an all-day row does
    // not alter the key.
    anade(p.cuando == Cuando::Hora ? p.hora.toString(QStringLiteral("HH:mm")) : QString());
    anade(QString::number(p.minutos));
    anade(p.fechaPerdida ? QStringLiteral("perdida") : QString());
    return h.result().toHex().left(20);
}

QString resumen(const PartidoCalendario &p) {
    // One side's goals are enough for the score form, and "0" is not empty, so a goalless draw
    // reads as played.
    if (p.golesLocal.isEmpty() && p.golesVisitante.isEmpty())
        return p.local + u" – " + p.visitante;
    return p.local + u' ' + p.golesLocal + u'–' + p.golesVisitante + u' ' + p.visitante;
}

QByteArray escribeCalendario(const QString &nombre, const QList<PartidoCalendario> &partidos,
                             const QDateTime &ahora) {
    // Freeing the root frees the whole tree, so the zone and the events added to it need no
    // release of their own.
    const std::unique_ptr<icalcomponent, decltype(&icalcomponent_free)> cal(
        icalcomponent_new_vcalendar(), &icalcomponent_free);
    icalcomponent_add_property(cal.get(),
                               icalproperty_new_prodid("-//Burnaleda CF//Burnaleda//ES"));
    icalcomponent_add_property(cal.get(), icalproperty_new_version("2.0"));
    icalproperty *titulo = icalproperty_new_x(textoIcal(nombre).constData());
    icalproperty_set_x_name(titulo, "X-WR-CALNAME");
    icalcomponent_add_property(cal.get(), titulo);

    QList<const PartidoCalendario *> conEvento;
    bool conHora = false;
    for (const PartidoCalendario &p : partidos) {
        // A row marked `fechaPerdida` must still carry its old day and kind here: with
        // `Cuando::Indeterminada` it would be skipped and no cancellation written.
        if (p.cuando == Cuando::Indeterminada || !diaEscribible(p.dia) ||
            (p.cuando == Cuando::Hora && !p.hora.isValid()))
            continue;
        conEvento << &p;
        conHora = conHora || p.cuando == Cuando::Hora;
    }
    // The zone goes before the events that name it.
    if (conHora)
        icalcomponent_add_component(cal.get(), vtimezoneMadrid());
    for (const PartidoCalendario *p : conEvento)
        icalcomponent_add_component(cal.get(), evento(*p, ahora));
    char *texto = icalcomponent_as_ical_string_r(cal.get());
    QByteArray salida(texto);
    // The `_r` variant hands over a buffer that the caller must release; `salida` already holds
    // its own copy.
    icalmemory_free_buffer(texto);
    return salida;
}

} // namespace calendario
