// The calendar file read back with libical, as a calendar program reads it.
#include "calendario/calendario.h"

#include <QStringDecoder>
#include <QTest>
#include <QTimeZone>

#include <libical/ical.h>

#include <memory>

using namespace calendario;

namespace {

using Componente = std::unique_ptr<icalcomponent, decltype(&icalcomponent_free)>;

// The returned pointer owns the whole parsed tree. Components and properties taken from it are
// borrowed, so it has to stay in a named variable while they are used. Text that cannot be parsed
// gives null, which the tests check before going on.
Componente lee(const QByteArray &texto) {
    return {icalparser_parse_string(texto.constData()), &icalcomponent_free};
}

QList<icalcomponent *> eventos(icalcomponent *cal) {
    QList<icalcomponent *> lista;
    // libical keeps the position of this walk inside the calendar component itself. Collecting the
    // events first lets callers make other lookups on the same calendar without disturbing a walk
    // in progress.
    for (icalcomponent *e = icalcomponent_get_first_component(cal, ICAL_VEVENT_COMPONENT); e;
         e = icalcomponent_get_next_component(cal, ICAL_VEVENT_COMPONENT))
        lista << e;
    return lista;
}

QString texto(const char *c) {
    // A missing value becomes a null QString, which QCOMPARE takes as equal to an empty one. The
    // text is copied because libical keeps ownership of its buffer.
    return c ? QString::fromUtf8(c) : QString();
}

QString propiedad(icalcomponent *e, icalproperty_kind tipo) {
    // Looks only at the first property of the kind; an absent one and an empty one give equal
    // results.
    icalproperty *p = icalcomponent_get_first_property(e, tipo);
    return p ? texto(icalproperty_get_value_as_string(p)) : QString();
}

QStringList uids(icalcomponent *cal) {
    QStringList lista;
    for (icalcomponent *e : eventos(cal))
        lista << texto(icalcomponent_get_uid(e));
    return lista;
}

QDateTime utc(icaltimetype t) {
    // Converts from the zone libical attached to the time. With no zone the fields would be read
    // as UTC, so horaMadrid checks t.zone before comparing instants.
    return QDateTime::fromSecsSinceEpoch(icaltime_as_timet_with_zone(t, t.zone), QTimeZone::utc());
}

// A match with a fixed time unless told otherwise. Score, place and map link stay unset, so each
// test fills in just what it is about. The quotes in the home name also run through the tests that
// compare summaries.
PartidoCalendario partido(const QString &id, QDate dia, QTime hora = QTime(17, 0),
                          Cuando cuando = Cuando::Hora) {
    PartidoCalendario p;
    p.idPartido = id;
    p.local = QStringLiteral("Burnaleda CF \"A\"");
    p.visitante = QStringLiteral("Rival 12");
    p.cuando = cuando;
    p.dia = dia;
    p.hora = hora;
    p.competicion = QStringLiteral("Primera Regional Senior");
    p.jornada = QStringLiteral("7");
    return p;
}

// A fixed export time keeps the output repeatable. It has whole seconds because DTSTAMP holds no
// fraction, and a finer value would not compare equal after reading back.
const QDateTime ahora(QDate(2026, 9, 1), QTime(10, 15, 30), QTimeZone::utc());

} // namespace

// Each test builds matches, writes them with escribeCalendario and checks what libical reads. Raw
// bytes are examined only for what parsing hides, such as line ends and folding.
class TestCalendario : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cabeceraYUids();
    void horaMadrid_data();
    void horaMadrid();
    void fechasSinHora();
    void textosDeIdaYVuelta_data();
    void textosDeIdaYVuelta();
    void resumenConResultado();
    void mapaSoloHttp_data();
    void mapaSoloHttp();
    void plegadoUtf8();
};

void TestCalendario::cabeceraYUids() {
    const QList<PartidoCalendario> temporada{partido(u"901"_qs, QDate(2026, 9, 13)),
                                             partido(u"902"_qs, QDate(2026, 9, 20)),
                                             partido(u"903"_qs, QDate(2026, 9, 27))};
    // The same season exported twice, 30 days apart: identifiers must match between the two files
    // while the time stamps differ.
    const QByteArray primera = escribeCalendario(u"Burnaleda CF \"A\""_qs, temporada, ahora);
    const QByteArray segunda =
        escribeCalendario(u"Burnaleda CF \"A\""_qs, temporada, ahora.addDays(30));
    const Componente a = lee(primera);
    const Componente b = lee(segunda);
    QVERIFY(a && b);
    QCOMPARE(icalcomponent_isa(a.get()), ICAL_VCALENDAR_COMPONENT);
    QCOMPARE(propiedad(a.get(), ICAL_VERSION_PROPERTY), u"2.0"_qs);
    QVERIFY(!propiedad(a.get(), ICAL_PRODID_PROPERTY).isEmpty());
    // Checked on the bytes: the line break on both sides proves the name is a property line of its
    // own, with its quotes unescaped.
    QVERIFY(primera.contains("\r\nX-WR-CALNAME:Burnaleda CF \"A\"\r\n"));

    // The identifier comes from idPartido alone, so 901 gives partido-901@burnaleda-cf. Calendar
    // programs match events by it; changing its form would duplicate matches people have already
    // imported.
    const QStringList esperados{u"partido-901@burnaleda-cf"_qs, u"partido-902@burnaleda-cf"_qs,
                                u"partido-903@burnaleda-cf"_qs};
    QCOMPARE(uids(a.get()), esperados);
    // Importing again updates the same events.
    QCOMPARE(uids(b.get()), esperados);

    // DTSTAMP is the export time passed in, not the date of the match.
    for (icalcomponent *e : eventos(a.get()))
        QCOMPARE(utc(icalcomponent_get_dtstamp(e)), ahora);
    QCOMPARE(utc(icalcomponent_get_dtstamp(eventos(b.get()).first())), ahora.addDays(30));
}

void TestCalendario::horaMadrid_data() {
    QTest::addColumn<QDate>("dia");
    QTest::addColumn<QTime>("hora");
    QTest::addColumn<QDateTime>("instante");
    // Expected instants in UTC, with the year fixed at 2026; the row for January 2027 moves its
    // value on with addYears.
    const auto z = [](int mes, int dia, int h, int m) {
        return QDateTime(QDate(2026, mes, dia), QTime(h, m), QTimeZone::utc());
    };
    // Clocks go forward at 02:00 on 29 March and back at 03:00 on 25 October.
    QTest::newRow("invierno, víspera de marzo")
        << QDate(2026, 3, 28) << QTime(17, 0) << z(3, 28, 16, 0);
    QTest::newRow("29 marzo antes del cambio")
        << QDate(2026, 3, 29) << QTime(1, 30) << z(3, 29, 0, 30);
    QTest::newRow("29 marzo después del cambio")
        << QDate(2026, 3, 29) << QTime(3, 30) << z(3, 29, 1, 30);
    QTest::newRow("29 marzo por la tarde") << QDate(2026, 3, 29) << QTime(17, 0) << z(3, 29, 15, 0);
    QTest::newRow("verano, víspera de octubre")
        << QDate(2026, 10, 24) << QTime(17, 0) << z(10, 24, 15, 0);
    // Still summer time, two hours ahead of UTC, so 01:30 on the 25th is 23:30 on the 24th.
    // Neither change day has a row between 02:00 and 03:00: in March that hour does not exist and
    // in October it happens twice.
    QTest::newRow("25 octubre antes del cambio")
        << QDate(2026, 10, 25) << QTime(1, 30) << z(10, 24, 23, 30);
    QTest::newRow("25 octubre después del cambio")
        << QDate(2026, 10, 25) << QTime(3, 30) << z(10, 25, 2, 30);
    QTest::newRow("25 octubre por la tarde")
        << QDate(2026, 10, 25) << QTime(17, 0) << z(10, 25, 16, 0);
    // Past the end of the year the winter offset must still hold: 11:45 less one hour is 10:45
    // UTC.
    QTest::newRow("enero siguiente")
        << QDate(2027, 1, 10) << QTime(11, 45) << z(1, 10, 10, 45).addYears(1);
}

void TestCalendario::horaMadrid() {
    QFETCH(QDate, dia);
    QFETCH(QTime, hora);
    QFETCH(QDateTime, instante);
    const QByteArray ics = escribeCalendario(u"Equipo"_qs, {partido(u"1"_qs, dia, hora)}, ahora);
    const Componente cal = lee(ics);
    QVERIFY(cal);
    // DTSTART only names its zone through TZID. libical looks that name up among the calendar's
    // own VTIMEZONE components, so the rules have to travel in the file.
    icalcomponent *zona = icalcomponent_get_first_component(cal.get(), ICAL_VTIMEZONE_COMPONENT);
    QVERIFY(zona);
    QCOMPARE(propiedad(zona, ICAL_TZID_PROPERTY), u"Europe/Madrid"_qs);

    const QList<icalcomponent *> lista = eventos(cal.get());
    QCOMPARE(lista.size(), 1);
    icalproperty *inicio = icalcomponent_get_first_property(lista[0], ICAL_DTSTART_PROPERTY);
    QVERIFY(inicio);
    icalparameter *tzid = icalproperty_get_first_parameter(inicio, ICAL_TZID_PARAMETER);
    QVERIFY(tzid);
    QCOMPARE(texto(icalparameter_get_tzid(tzid)), u"Europe/Madrid"_qs);
    // The wall-clock time as the federation gives it, and the instant it names.
    const icaltimetype t = icalcomponent_get_dtstart(lista[0]);
    QCOMPARE(QTime(t.hour, t.minute), hora);
    QVERIFY(t.zone);
    QCOMPARE(utc(t), instante);
    // 105 minutes are 6300 seconds. libical works the duration out from either DURATION or DTEND,
    // so this does not fix which one is written.
    QCOMPARE(icaldurationtype_as_int(icalcomponent_get_duration(lista[0])), 105 * 60);
    // A match with a settled time carries no status; fechasSinHora expects TENTATIVE when only the
    // day is known.
    QVERIFY(!icalcomponent_get_first_property(lista[0], ICAL_STATUS_PROPERTY));
}

void TestCalendario::fechasSinHora() {
    // Row 1 has a day but no time and becomes an all-day event. Rows 2 and 3 are left out:
    // Indeterminada decides it, even though row 3 carries a valid day and hour. Row 4 is an
    // ordinary match.
    const QList<PartidoCalendario> filas{
        partido(u"1"_qs, QDate(2026, 10, 4), {}, Cuando::PorDeterminar),
        partido(u"2"_qs, {}, {}, Cuando::Indeterminada),
        partido(u"3"_qs, QDate(2026, 10, 18), QTime(12, 0), Cuando::Indeterminada),
        partido(u"4"_qs, QDate(2026, 10, 11)),
    };
    const Componente cal = lee(escribeCalendario(u"Equipo"_qs, filas, ahora));
    QVERIFY(cal);
    QCOMPARE(uids(cal.get()),
             QStringList({u"partido-1@burnaleda-cf"_qs, u"partido-4@burnaleda-cf"_qs}));
    // The list is a temporary, but the event belongs to cal and outlives it.
    icalcomponent *todoElDia = eventos(cal.get())[0];
    const icaltimetype dia = icalcomponent_get_dtstart(todoElDia);
    QVERIFY(icaltime_is_date(dia));
    QCOMPARE(QDate(dia.year, dia.month, dia.day), QDate(2026, 10, 4));
    QCOMPARE(icalcomponent_get_status(todoElDia), ICAL_STATUS_TENTATIVE);
    // With neither DURATION nor DTEND, an event that starts on a date lasts that one day.
    QVERIFY(!icalcomponent_get_first_property(todoElDia, ICAL_DURATION_PROPERTY));
    QVERIFY(!icalcomponent_get_first_property(todoElDia, ICAL_DTEND_PROPERTY));

    // Nothing to place on a calendar: an empty but valid file.
    const Componente vacio = lee(
        escribeCalendario(u"Equipo"_qs, {partido(u"2"_qs, {}, {}, Cuando::Indeterminada)}, ahora));
    QVERIFY(vacio);
    QVERIFY(eventos(vacio.get()).isEmpty());
    // With no timed event nothing refers to the zone, so its definition is left out as well.
    QVERIFY(!icalcomponent_get_first_component(vacio.get(), ICAL_VTIMEZONE_COMPONENT));
}

void TestCalendario::textosDeIdaYVuelta_data() {
    QTest::addColumn<QString>("texto");
    QTest::newRow("comas y puntos y coma") << u"Campo Municipal, 2; césped artificial"_qs;
    // The field holds a real backslash followed by n. Unless the backslash itself is escaped on
    // writing, the reader turns the pair into a line break.
    QTest::newRow("barras inversas") << u"C:\\campo\\n no es salto \\, \\;"_qs;
    QTest::newRow("comillas") << u"Club \"Unión\" 'B' «C»"_qs;
    QTest::newRow("acentos y eñes") << u"Peñaranda de Duero – Estadio Ñandú Águila ü"_qs;
    QTest::newRow("dos puntos y símbolos") << u"A:B=C ^ ~ € 😀"_qs;
    // A real line break has to be written as an escape, or it would end the property line.
    QTest::newRow("salto de línea") << u"Pista 1\nCalle Mayor 3"_qs;
}

void TestCalendario::textosDeIdaYVuelta() {
    // This local hides the helper of the same name, hence the ::texto calls below.
    QFETCH(QString, texto);
    PartidoCalendario p = partido(u"5"_qs, QDate(2026, 11, 8));
    p.local = texto;
    p.visitante = texto;
    p.lugar = texto;
    p.competicion = texto;
    p.jornada = u"12"_qs;
    const Componente cal = lee(escribeCalendario(texto, {p}, ahora));
    QVERIFY(cal);
    const QList<icalcomponent *> lista = eventos(cal.get());
    QCOMPARE(lista.size(), 1);
    // The separator is an en dash between spaces, not a hyphen.
    QCOMPARE(::texto(icalcomponent_get_summary(lista[0])), texto + u" – " + texto);
    QCOMPARE(::texto(icalcomponent_get_location(lista[0])), texto);
    // The description joins competition and round with a line break, so the escape is exercised
    // here in every row.
    QCOMPARE(::texto(icalcomponent_get_description(lista[0])), texto + u"\nJornada 12");
}

void TestCalendario::resumenConResultado() {
    PartidoCalendario p = partido(u"6"_qs, QDate(2026, 11, 15));
    p.golesLocal = u"2"_qs;
    p.golesVisitante = u"1"_qs;
    const Componente cal = lee(escribeCalendario(u"Equipo"_qs, {p}, ahora));
    QVERIFY(cal);
    // With both goals set, the score takes the place of the dash between the teams.
    QCOMPARE(texto(icalcomponent_get_summary(eventos(cal.get())[0])),
             u"Burnaleda CF \"A\" 2–1 Rival 12"_qs);
    // Clearing the goals must bring the plain form back; resumen is called directly, without going
    // through a file.
    p.golesLocal.clear();
    p.golesVisitante.clear();
    QCOMPARE(resumen(p), u"Burnaleda CF \"A\" – Rival 12"_qs);
}

void TestCalendario::mapaSoloHttp_data() {
    QTest::addColumn<QString>("mapa");
    QTest::addColumn<QString>("url");
    // The comma must come back bare: a URL is not a text value, so text escaping would leave a
    // backslash in the link.
    QTest::newRow("https") << u"https://maps.example.com/?q=40.1,-3.2"_qs
                           << u"https://maps.example.com/?q=40.1,-3.2"_qs;
    QTest::newRow("http") << u"http://mapa.example/campo"_qs << u"http://mapa.example/campo"_qs;
    QTest::newRow("vacío") << QString() << QString();
    QTest::newRow("geo") << u"geo:40.1,-3.2"_qs << QString();
    QTest::newRow("javascript") << u"javascript:alert(1)"_qs << QString();
    QTest::newRow("relativa") << u"/mapa?id=3"_qs << QString();
    // Copied as it is, the line break would start a new property in the file. The whole link is
    // dropped instead of being cut at the break.
    QTest::newRow("con saltos") << u"https://a.example/\r\nX-EVIL:1"_qs << QString();
}

void TestCalendario::mapaSoloHttp() {
    QFETCH(QString, mapa);
    QFETCH(QString, url);
    PartidoCalendario p = partido(u"7"_qs, QDate(2026, 11, 22));
    p.mapa = mapa;
    const QByteArray ics = escribeCalendario(u"Equipo"_qs, {p}, ahora);
    QVERIFY(!ics.contains("X-EVIL"));
    const Componente cal = lee(ics);
    QVERIFY(cal);
    // A rejected link leaves no URL property at all, which propiedad reports as a null string.
    QCOMPARE(propiedad(eventos(cal.get())[0], ICAL_URL_PROPERTY), url);
}

void TestCalendario::plegadoUtf8() {
    // 200 characters of one, two, three and four bytes each.
    QString nombre;
    const QStringList trozos{u"a"_qs, u"ñ"_qs, u"€"_qs, u"😀"_qs, u","_qs};
    // The count is in code points, since the emoji takes two QChars. Forty rounds of the five
    // pieces give 200 characters in 240 QChars, so the 400 limit only bounds the loop. In UTF-8
    // that is 440 bytes, before the commas are escaped.
    for (int i = 0; nombre.size() < 400 && QStringView(nombre).toUcs4().size() < 200; ++i)
        nombre += trozos[i % trozos.size()];
    QCOMPARE(nombre.toUcs4().size(), 200);
    PartidoCalendario p = partido(u"8"_qs, QDate(2026, 12, 6));
    p.local = nombre;
    p.lugar = nombre;
    const QByteArray ics = escribeCalendario(nombre, {p}, ahora);

    QVERIFY(ics.endsWith("\r\n"));
    // Without chopping the final line break, split would add an empty last element. The last line
    // therefore has no carriage return, which the check below allows for that element alone, by
    // address.
    const QList<QByteArray> lineas = ics.chopped(2).split('\n');
    int plegadas = 0;
    for (const QByteArray &conRetorno : lineas) {
        QVERIFY2(conRetorno.endsWith('\r') || &conRetorno == &lineas.last(),
                 conRetorno.constData());
        const QByteArray linea = conRetorno.endsWith('\r') ? conRetorno.chopped(1) : conRetorno;
        // The limit is 75 bytes, not characters, and includes the space that opens a continuation
        // line.
        QVERIFY2(linea.size() <= 75, linea.constData());
        // Stateless makes a character cut off at the end of a line count as an error instead of
        // being held for the next call. Decoding happens on conversion to QString, so hasError is
        // asked only after that.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString leida = utf8(linea);
        QVERIFY2(!utf8.hasError() && !leida.isNull(), linea.constData());
        plegadas += linea.startsWith(' ') ? 1 : 0;
    }
    // Summary, place and calendar name each need at least six continuation lines, 18 in all, so
    // the checks above did meet folded lines.
    QVERIFY(plegadas > 10);

    const Componente cal = lee(ics);
    QVERIFY(cal);
    icalcomponent *e = eventos(cal.get())[0];
    // Unfolding must restore the exact text, with no space or byte gained or lost at the folds.
    QCOMPARE(texto(icalcomponent_get_summary(e)), nombre + u" – Rival 12");
    QCOMPARE(texto(icalcomponent_get_location(e)), nombre);
}

QTEST_GUILESS_MAIN(TestCalendario)
#include "test_calendario.moc"
