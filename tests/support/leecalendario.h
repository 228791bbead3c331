#pragma once

// A calendar file read back with libical, as a calendar program reads it.
#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QTimeZone>

#include <libical/ical.h>

#include <memory>

namespace leecalendario {

using Componente = std::unique_ptr<icalcomponent, decltype(&icalcomponent_free)>;

inline Componente lee(const QByteArray &texto) {
    return {icalparser_parse_string(texto.constData()), &icalcomponent_free};
}

inline QString texto(const char *c) {
    return c ? QString::fromUtf8(c) : QString();
}

inline QString propiedad(icalcomponent *c, icalproperty_kind tipo) {
    icalproperty *p = icalcomponent_get_first_property(c, tipo);
    return p ? texto(icalproperty_get_value_as_string(p)) : QString();
}

// One event as the tests compare it: its start in Madrid wall-clock time ("2026-12-19 10:00",
// or the day alone for an all-day event), status, summary and location.
struct Evento {
    QString inicio;
    QString estado;
    QString resumen;
    QString lugar;
    QString url;
    QString descripcion;
    int secuencia = -1; // -1 without SEQUENCE
    QDateTime modificado;
};

// The events by UID; a UID seen twice is kept once, so tests compare sizes to catch it.
inline QHash<QString, Evento> eventos(icalcomponent *cal, int *total = nullptr) {
    QHash<QString, Evento> r;
    int n = 0;
    for (icalcomponent *e = icalcomponent_get_first_component(cal, ICAL_VEVENT_COMPONENT); e;
         e = icalcomponent_get_next_component(cal, ICAL_VEVENT_COMPONENT)) {
        ++n;
        Evento ev;
        const icaltimetype t = icalcomponent_get_dtstart(e);
        const QDate dia(t.year, t.month, t.day);
        if (t.is_date) {
            ev.inicio = dia.toString(Qt::ISODate);
        } else {
            const QDateTime utc = QDateTime::fromSecsSinceEpoch(
                icaltime_as_timet_with_zone(t, t.zone), QTimeZone::utc());
            ev.inicio = utc.toTimeZone(QTimeZone("Europe/Madrid"))
                            .toString(QStringLiteral("yyyy-MM-dd HH:mm"));
        }
        ev.estado = propiedad(e, ICAL_STATUS_PROPERTY);
        ev.resumen = texto(icalcomponent_get_summary(e));
        ev.lugar = texto(icalcomponent_get_location(e));
        ev.url = propiedad(e, ICAL_URL_PROPERTY);
        ev.descripcion = texto(icalcomponent_get_description(e));
        if (icalproperty *s = icalcomponent_get_first_property(e, ICAL_SEQUENCE_PROPERTY))
            ev.secuencia = icalproperty_get_sequence(s);
        if (icalproperty *m = icalcomponent_get_first_property(e, ICAL_LASTMODIFIED_PROPERTY)) {
            const icaltimetype t = icalproperty_get_lastmodified(m);
            ev.modificado = QDateTime::fromSecsSinceEpoch(icaltime_as_timet_with_zone(t, t.zone),
                                                          QTimeZone::utc());
        }
        r.insert(texto(icalcomponent_get_uid(e)), ev);
    }
    if (total)
        *total = n;
    return r;
}

} // namespace leecalendario
