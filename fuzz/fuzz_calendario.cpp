// The calendar writer from arbitrary match rows. Rows are separated by 0x1E; each starts with five
// bytes (how the date is given, a day as a signed offset from 1 January 2000, minutes of the
// day) and then its texts separated by 0x1F: id, home, away, both scores, pitch, competition,
// matchday, map address. The first row's first text also names the calendar. libical must read
// every output back, with one event per dated row whose SUMMARY is what went in.
#include "calendario/calendario.h"

#include <QStringDecoder>
#include <QTimeZone>

#include <libical/ical.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

using namespace calendario;

namespace {

struct FilaFuzz {
    PartidoCalendario partido;
    bool utf8 = true;
};

QString decodifica(const QByteArray &b, bool &utf8) {
    QStringDecoder d(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString s = d(b);
    utf8 = utf8 && !d.hasError();
    return s;
}

FilaFuzz fila(const QByteArray &b) {
    FilaFuzz f;
    if (b.size() < 5)
        return f;
    const auto *u = reinterpret_cast<const uint8_t *>(b.constData());
    f.partido.cuando = static_cast<Cuando>(u[0] % 3);
    f.partido.dia = QDate(2000, 1, 1).addDays(static_cast<int16_t>(u[1] | (u[2] << 8)) * 3);
    f.partido.hora = QTime(0, 0).addSecs(60 * ((u[3] | (u[4] << 8)) % 1440));
    const QList<QByteArray> textos = b.mid(5).split('\x1f');
    QString *destinos[] = {&f.partido.idPartido,   &f.partido.local,          &f.partido.visitante,
                           &f.partido.golesLocal,  &f.partido.golesVisitante, &f.partido.lugar,
                           &f.partido.competicion, &f.partido.jornada,        &f.partido.mapa};
    for (qsizetype i = 0; i < textos.size() && i < qsizetype(std::size(destinos)); ++i)
        *destinos[i] = decodifica(textos[i], f.utf8);
    return f;
}

// What a TEXT value can carry: control characters other than a line break become spaces, and
// the spaces around it go.
QString comoTexto(QString s) {
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    for (QChar &c : s)
        if ((c.unicode() < 0x20 && c != u'\n') || c.unicode() == 0x7f)
            c = u' ';
    return s.trimmed();
}

[[noreturn]] void falla(const char *que, const QByteArray &ics) {
    std::fprintf(stderr, "%s\n%s\n", que, ics.constData());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *datos, size_t tamano) {
    const QByteArray entrada(reinterpret_cast<const char *>(datos), static_cast<qsizetype>(tamano));
    QList<FilaFuzz> filas;
    QList<PartidoCalendario> partidos;
    for (const QByteArray &trozo : entrada.split('\x1e')) {
        filas << fila(trozo);
        partidos << filas.last().partido;
    }
    const QString nombre = partidos.first().idPartido;
    const QByteArray ics = escribeCalendario(
        nombre, partidos, QDateTime(QDate(2026, 9, 1), QTime(10, 0), QTimeZone::utc()));

    const std::unique_ptr<icalcomponent, decltype(&icalcomponent_free)> cal(
        icalparser_parse_string(ics.constData()), &icalcomponent_free);
    if (!cal || icalcomponent_isa(cal.get()) != ICAL_VCALENDAR_COMPONENT)
        falla("libical does not read the file", ics);
    icalcomponent *e = icalcomponent_get_first_component(cal.get(), ICAL_VEVENT_COMPONENT);
    for (const FilaFuzz &f : filas) {
        const PartidoCalendario &p = f.partido;
        const bool conEvento = p.cuando != Cuando::Indeterminada && p.dia.isValid() &&
                               p.dia.year() >= 1 && p.dia.year() <= 9999;
        if (!conEvento)
            continue;
        if (!e)
            falla("an event is missing", ics);
        const icaltimetype inicio = icalcomponent_get_dtstart(e);
        if (inicio.year != p.dia.year() || inicio.month != p.dia.month() ||
            inicio.day != p.dia.day())
            falla("DTSTART is not the day given", ics);
        if (p.cuando == Cuando::Hora &&
            (inicio.hour != p.hora.hour() || inicio.minute != p.hora.minute()))
            falla("DTSTART is not the time given", ics);
        const char *resumenLeido = icalcomponent_get_summary(e);
        const QString esperado = comoTexto(resumen(p));
        if (f.utf8 && QString::fromUtf8(resumenLeido ? resumenLeido : "") != esperado)
            falla("SUMMARY did not come back", ics + "\nexpected: " + esperado.toUtf8());
        e = icalcomponent_get_next_component(cal.get(), ICAL_VEVENT_COMPONENT);
    }
    if (e)
        falla("an event too many", ics);
    return 0;
}
