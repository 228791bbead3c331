/*
 * Checks how a person is asked for, decoded and turned into the data of a card. The fetch tests go
 * through fetchJugador to a scripted local server, whose address init() sets anew for each test,
 * and look at the request sent or at the result. The others need no network: they hand a text to
 * Jugador, or a date and a chosen present to esMenor and fichaJugador. Because the present is
 * passed in, the age tests do not depend on the day they run. Age is counted in whole elapsed days
 * over 365.25, not by calendar birthday.
 */
#include "espera.h"
#include "people/jugador.h"
#include "service/peticion.h"
#include "servidorprueba.h"
#include "zonaprueba.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>
#include <QTimeZone>

class TestJugador : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void fetchJugador_sendsPlayer2Body_data();
    void fetchJugador_sendsPlayer2Body();
    void fetchJugador_errorStatus_failsWithServiceMessage_data();
    void fetchJugador_errorStatus_failsWithServiceMessage();
    void fetchJugador_requestError_failsWithItsOwnText();
    void fetchJugador_invalidCharset_failsWithFormatError();
    void fetchJugador_record_holdsPersonWithCleanName();

    void jugador_undecodableReply_leavesEmptyMap_data();
    void jugador_undecodableReply_leavesEmptyMap();

    void esMenor_countsWholeDaysOver36525_data();
    void esMenor_countsWholeDaysOver36525();

    void fichaJugador_wrongTypes_neverBuildCard_data();
    void fichaJugador_wrongTypes_neverBuildCard();
    void fichaJugador_statisticsRows_readAsTexts();

    void esMenor_turnsAtLocalMidnightAcrossClockChanges_data();
    void esMenor_turnsAtLocalMidnightAcrossClockChanges();
    void esMenor_readsTheDateInTheZoneOfNow_data();
    void esMenor_readsTheDateInTheZoneOfNow();

private:
    std::unique_ptr<ServidorPrueba> _servidor;
};

namespace {

// A name that needs cleaning: the first accented letter is escaped twice, the second once, and
// there are two spaces and a full stop. Cleaned, it must read José M Gómez, so decoding has to go
// through two rounds.
const QByteArray persona = R"({"datos":{
  "nombre":"Jos&amp;eacute;  M. G&oacute;mez",
  "fecha_nacimiento":"1990-05-04",
  "url_foto":"http://fotos.example/1.jpg",
  "estadisticas":[{"goles":"7","amarillas":"2","dobles_amarillas":"0","rojas":"1"}]}})";

// The present moment of the age tests, local time (tests run with TZ=UTC).
// In UTC, as the rows with offsets assume, whatever zone the test runs in.
QDateTime ahoraFijo() {
    // 6575 days earlier is 2001-02-28 10:00 UTC, so a birth up to that moment is an adult's and a
    // later one a minor's.
    return QDateTime(QDate(2019, 3, 1), QTime(10, 0), QTimeZone::utc());
}

QJsonObject objeto(const QByteArray &json) {
    return QJsonDocument::fromJson(json).object();
}

} // namespace

void TestJugador::init() {
    fijaTiempoMaximoMs(1500);
    // A new server per test, so that peticiones() holds only the requests of that test. Its
    // address can be set only once it exists.
    _servidor = std::make_unique<ServidorPrueba>();
    fijaDireccionDatos(_servidor->url(QStringLiteral("/federacion")));
}

void TestJugador::cleanup() {
    _servidor.reset();
}

void TestJugador::fetchJugador_sendsPlayer2Body_data() {
    QTest::addColumn<QString>("id");
    QTest::addColumn<QByteArray>("cuerpo");
    QTest::newRow("digits") << "48213" << QByteArray("param_id_jugador=48213");
    // The ampersand and the equals sign are sent as %26 and %3D. Left as they are, they would end
    // the id at 1 and add a second parameter to the form.
    QTest::newRow("id cannot add parameters")
        << "1&param_x=2" << QByteArray("param_id_jugador=1%26param_x%3D2");
}

void TestJugador::fetchJugador_sendsPlayer2Body() {
    QFETCH(QString, id);
    QFETCH(QByteArray, cuerpo);
    _servidor->guion("/federacion/player2", Guion::json(persona));

    const auto r = espera(fetchJugador(id));
    QVERIFY2(r.ok(), qPrintable(r.error));
    QCOMPARE(_servidor->peticiones().size(), 1);
    const PeticionRecibida &p = _servidor->peticiones().first();
    QCOMPARE(p.metodo, QByteArray("POST"));
    QCOMPARE(p.ruta, QByteArray("/federacion/player2"));
    QCOMPARE(p.cuerpo, cuerpo);
    QCOMPARE(p.cabecera("Content-type"),
             QByteArray("application/x-www-form-urlencoded; charset=UTF-8"));
}

void TestJugador::fetchJugador_errorStatus_failsWithServiceMessage_data() {
    QTest::addColumn<int>("estado");
    QTest::newRow("400") << 400;
    QTest::newRow("404") << 404;
    QTest::newRow("407") << 407;
    QTest::newRow("418") << 418;
    QTest::newRow("500") << 500;
    // Not an error code, but no person either: a 302 must fail with the same message rather than
    // have its body read.
    QTest::newRow("redirect") << 302;
}

void TestJugador::fetchJugador_errorStatus_failsWithServiceMessage() {
    QFETCH(int, estado);
    // A valid person in the body: an error status must not be decoded anyway.
    _servidor->guion("/federacion/player2", Guion::estadoHttp(estado, persona));
    const auto r = espera(fetchJugador(QStringLiteral("1")));
    QVERIFY(!r.ok());
    QCOMPARE(r.error, u"Exception: Servidor de datos del equipo no disponible"_qs);
}

// The request itself fails here, with no status to judge. The text must be the request's own, and
// the absence of the "Exception: " prefix tells it from the message for a bad status.
void TestJugador::fetchJugador_requestError_failsWithItsOwnText() {
    Guion g;
    g.accion = Guion::Accion::Cortar;
    _servidor->guion("/federacion/player2", g);
    const auto r = espera(fetchJugador(QStringLiteral("1")));
    QVERIFY(!r.ok());
    QVERIFY(!r.error.isEmpty());
    QVERIFY2(!r.error.startsWith(u"Exception: "), qPrintable(r.error));
}

// The byte F1 is ñ in Latin-1, but in UTF-8 it opens a four-byte sequence that the letter a cannot
// continue. The literal is split after it because the compiler would otherwise take the a as one
// more hexadecimal digit.
void TestJugador::fetchJugador_invalidCharset_failsWithFormatError() {
    // The text is read before the record's decoding guard: the load fails, it does not yield an
    // empty person.
    _servidor->guion("/federacion/player2", Guion::json("{\"datos\":{\"nombre\":\"Pe\xf1"
                                                        "a\"}}"));
    const auto r = espera(fetchJugador(QStringLiteral("1")));
    QVERIFY(!r.ok());
    QVERIFY2(r.error.startsWith(u"Error de formato"), qPrintable(r.error));
}

void TestJugador::fetchJugador_record_holdsPersonWithCleanName() {
    _servidor->guion("/federacion/player2", Guion::json(persona));
    const auto r = espera(fetchJugador(QStringLiteral("1")));
    QVERIFY2(r.ok(), qPrintable(r.error));
    const QJsonObject &datos = r.valor->datos;
    QCOMPARE(datos.value(u"nombre").toString(), u"José M Gómez"_qs);
    // The rest stays as it came.
    QCOMPARE(datos.value(u"fecha_nacimiento").toString(), u"1990-05-04"_qs);
    QCOMPARE(datos.value(u"estadisticas").toArray().size(), 1);
}

// Each row must end in an empty map, not in a half-filled one. A record counts as decoded only if
// datos is an object whose nombre is a text.
void TestJugador::jugador_undecodableReply_leavesEmptyMap_data() {
    QTest::addColumn<QString>("texto");
    QTest::newRow("not json") << "<html>error</html>";
    QTest::newRow("empty") << "";
    QTest::newRow("array") << R"([{"nombre":"A"}])";
    QTest::newRow("no datos") << R"({"nombre":"A"})";
    QTest::newRow("datos null") << R"({"datos":null})";
    QTest::newRow("datos a list") << R"({"datos":[{"nombre":"A"}]})";
    QTest::newRow("no nombre") << R"({"datos":{"fecha_nacimiento":"1990-01-01"}})";
    QTest::newRow("nombre a number") << R"({"datos":{"nombre":7}})";
    QTest::newRow("nombre null") << R"({"datos":{"nombre":null}})";
}

void TestJugador::jugador_undecodableReply_leavesEmptyMap() {
    QFETCH(QString, texto);
    QVERIFY(Jugador(texto).datos.isEmpty());
}

// A date that cannot be read makes a minor, which errs on the side of showing no photo. The
// unreadable rows that start with 1990 would be adults if only their valid part were read, so they
// prove that the rest of the text is not ignored.
void TestJugador::esMenor_countsWholeDaysOver36525_data() {
    QTest::addColumn<QString>("fecha");
    QTest::addColumn<bool>("menor");
    // Against 2019-03-01 10:00. From 2001-03-01 to 2019-03-01 there are four leap days (2004,
    // 2008, 2012, 2016): 6574 days, and 6574 / 365.25 is just below 18.
    QTest::newRow("17 years 364 days") << "2001-03-02" << true;
    QTest::newRow("18th birthday, four leap days") << "2001-03-01" << true;
    // 6575 days and ten hours: 6575 / 365.25 is 18.001, the first whole count past 18.
    QTest::newRow("day after the 18th birthday") << "2001-02-28" << false;
    // Only 6574 days and 23 hours have passed at 10:00. The last day is not whole, so it does not
    // count.
    QTest::newRow("a time is part of the moment") << "2001-02-28 11:00:00" << true;
    QTest::newRow("T separator") << "2001-02-28T09:59:59" << false;
    // Any ISO 8601 time after the date; 10:00 on that day is the turn.
    QTest::newRow("hours and minutes") << "1990-05-04 10:30" << false;
    QTest::newRow("hours and minutes, late") << "2001-02-28 10:30" << true;
    QTest::newRow("hours and minutes, early") << "2001-02-28 09:30" << false;
    QTest::newRow("milliseconds") << "1990-05-04T10:30:00.000" << false;
    QTest::newRow("one millisecond late") << "2001-02-28T10:00:00.001" << true;
    // Exactly 6575 days: the limit itself already makes an adult.
    QTest::newRow("on the turn") << "2001-02-28T10:00:00.000" << false;
    QTest::newRow("UTC") << "1990-05-04T10:30:00Z" << false;
    QTest::newRow("UTC, late") << "2001-02-28T11:00:00Z" << true;
    QTest::newRow("offset") << "1990-05-04T10:30:00+02:00" << false;
    QTest::newRow("offset east: 09:00 UTC") << "2001-02-28T11:00:00+02:00" << false;
    // The date and clock time alone would be an adult's; the offset makes it 11:00 UTC, one hour
    // too late.
    QTest::newRow("offset west: 11:00 UTC") << "2001-02-28T09:00:00-02:00" << true;
    QTest::newRow("offset without colon") << "2001-02-28T11:00:00+0200" << false;
    QTest::newRow("basic time") << "2001-02-28T1100" << true;
    QTest::newRow("hour alone") << "2001-02-28T11" << true;
    // A date followed by anything but a valid time does not parse: a minor, long an adult or not.
    QTest::newRow("no such hour") << "1990-05-04 25:00:00" << true;
    QTest::newRow("no such minute") << "1990-05-04T10:60" << true;
    QTest::newRow("no such offset") << "1990-05-04T11:00:00+25:00" << true;
    QTest::newRow("text after the date") << "1990-05-04x" << true;
    QTest::newRow("text after the time") << "1990-05-04T10:30:00 hora" << true;
    QTest::newRow("separator alone") << "1990-05-04T" << true;
    QTest::newRow("space after the date") << "1990-05-04 " << true;
    QTest::newRow("long an adult") << "1975-11-20" << false;
    QTest::newRow("a child") << "2012-06-30" << true;
    QTest::newRow("born in the future") << "2030-01-01" << true;
    QTest::newRow("day-month-year") << "28-02-2001" << true;
    QTest::newRow("slashes") << "2001/02/28" << true;
    QTest::newRow("no such day") << "2001-02-30" << true;
    // Its first ten characters are an adult's date, so the text has to be read as a whole.
    QTest::newRow("a three-digit day") << "2001-02-281" << true;
    QTest::newRow("date not at the start") << " 2001-02-28" << true;
    QTest::newRow("no date") << "" << true;
}

void TestJugador::esMenor_countsWholeDaysOver36525() {
    QFETCH(QString, fecha);
    QFETCH(bool, menor);
    QCOMPARE(esMenor(fecha, ahoraFijo()), menor);
}

// A card is complete when the birth date is a text and the list an array. The photo does not
// decide that: an unusable address only leaves urlFoto empty.
void TestJugador::fichaJugador_wrongTypes_neverBuildCard_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("completa");
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<QString>("urlFoto");
    const QString foto = QStringLiteral("http://f/1.jpg");
    QTest::newRow("adult with photo")
        << QByteArray(R"({"nombre":"A","fecha_nacimiento":"1990-01-01","url_foto":"http://f/1.jpg",
                         "estadisticas":[]})")
        << true << "A" << foto;
    // The minor's card is complete, but the address is already dropped here, so whoever draws the
    // card has nothing to load.
    QTest::newRow("minor with photo")
        << QByteArray(R"({"nombre":"A","fecha_nacimiento":"2010-01-01","url_foto":"http://f/1.jpg",
                         "estadisticas":[]})")
        << true << "A" << QString();
    QTest::newRow("photo null")
        << QByteArray(R"({"nombre":"A","fecha_nacimiento":"1990-01-01","url_foto":null,
                         "estadisticas":[]})")
        << true << "A" << QString();
    QTest::newRow("photo a number")
        << QByteArray(R"({"nombre":"A","fecha_nacimiento":"1990-01-01","url_foto":5,
                         "estadisticas":[]})")
        << true << "A" << QString();
    // In the incomplete rows the name is kept wherever there is one, so it can still be shown.
    QTest::newRow("no estadisticas")
        << QByteArray(R"({"nombre":"A","fecha_nacimiento":"1990-01-01"})") << false << "A"
        << QString();
    QTest::newRow("estadisticas an object")
        << QByteArray(R"({"nombre":"A","fecha_nacimiento":"1990-01-01","estadisticas":{}})")
        << false << "A" << QString();
    QTest::newRow("no fecha_nacimiento")
        << QByteArray(R"({"nombre":"A","estadisticas":[]})") << false << "A" << QString();
    QTest::newRow("fecha_nacimiento a number")
        << QByteArray(R"({"nombre":"A","fecha_nacimiento":19900101,"estadisticas":[]})") << false
        << "A" << QString();
    QTest::newRow("empty map") << QByteArray("{}") << false << QString() << QString();
}

void TestJugador::fichaJugador_wrongTypes_neverBuildCard() {
    QFETCH(QByteArray, json);
    QFETCH(bool, completa);
    QFETCH(QString, nombre);
    QFETCH(QString, urlFoto);
    const FichaJugador ficha = fichaJugador(objeto(json), ahoraFijo());
    QCOMPARE(ficha.completa, completa);
    QCOMPARE(ficha.nombre, nombre);
    QCOMPARE(ficha.urlFoto, urlFoto);
    if (!completa)
        QVERIFY(ficha.estadisticas.isEmpty());
}

// A bad element keeps its place as a row of empty cells instead of being dropped or making the
// card incomplete, so the rows stay in step with the list.
void TestJugador::fichaJugador_statisticsRows_readAsTexts() {
    const QJsonObject datos = objeto(R"({"nombre":"A","fecha_nacimiento":"1990-01-01",
        "estadisticas":[{"goles":"12","amarillas":"3","dobles_amarillas":"1","rojas":"0"},
                        {"goles":4,"amarillas":null,"rojas":"2"},
                        "no es una fila"]})");
    const FichaJugador ficha = fichaJugador(datos, ahoraFijo());
    QVERIFY(ficha.completa);
    QCOMPARE(ficha.estadisticas.size(), 3);
    // The cells follow goles, amarillas, dobles_amarillas, rojas. The parentheses keep the
    // preprocessor from splitting the macro's argument at the commas inside the braces.
    QCOMPARE(ficha.estadisticas[0], (QStringList{"12", "3", "1", "0"}));
    // A number is shown as written; a missing or null value leaves its cell empty.
    QCOMPARE(ficha.estadisticas[1], (QStringList{"4", "", "", "2"}));
    QCOMPARE(ficha.estadisticas[2], (QStringList{"", "", "", ""}));
}

void TestJugador::esMenor_turnsAtLocalMidnightAcrossClockChanges_data() {
    QTest::addColumn<QString>("fecha");
    QTest::addColumn<int>("segundos"); // from the instant 6575 whole days after local midnight
    QTest::addColumn<bool>("menor");
    // A date alone starts at local midnight, not at UTC's. The rows hold in any zone; under
    // Madrid's (this test runs under it too) a birth read at UTC midnight turns an hour or two
    // late. The changes fall a few days apart in 2001 and 2019: born in summer time with the turn
    // in winter time, the turn comes at 23:00 on Madrid's clock.
    QTest::newRow("a minute before") << "2001-02-28" << -60 << true;
    QTest::newRow("a minute after") << "2001-02-28" << 60 << false;
    // Born and turning in summer time: the turn falls on 27 October 2019 at midnight, three hours
    // before Madrid's clocks go back.
    QTest::newRow("autumn, the turn before the change: a minute before")
        << "2001-10-26" << -60 << true;
    QTest::newRow("autumn, the turn before the change: a minute after")
        << "2001-10-26" << 60 << false;
    // One day later the clocks have gone back in between, so 6575 days of 24 hours end at 23:00 on
    // 27 October instead of midnight on the 28th.
    QTest::newRow("autumn, born in summer time, the turn in winter time: a minute before")
        << "2001-10-27" << -60 << true;
    QTest::newRow("autumn, born in summer time, the turn in winter time: a minute after")
        << "2001-10-27" << 60 << false;
    QTest::newRow("autumn, born on the day of the change: a minute before")
        << "2001-10-28" << -60 << true;
    QTest::newRow("autumn, born on the day of the change: a minute after")
        << "2001-10-28" << 60 << false;
    QTest::newRow("spring, born on the day of the change: a minute before")
        << "2001-03-25" << -60 << true;
    QTest::newRow("spring, born on the day of the change: a minute after")
        << "2001-03-25" << 60 << false;
    // In 2001 Madrid's clocks had changed by 29 March, in 2019 not until the 31st.
    QTest::newRow("spring, born in summer time, the turn in winter time: a minute before")
        << "2001-03-29" << -60 << true;
    QTest::newRow("spring, born in summer time, the turn in winter time: a minute after")
        << "2001-03-29" << 60 << false;
}

void TestJugador::esMenor_turnsAtLocalMidnightAcrossClockChanges() {
    EXIGE_ZONA_VIGENTE();
    QFETCH(QString, fecha);
    QFETCH(int, segundos);
    QFETCH(bool, menor);
    // Midnight in the zone of the process, just as esMenor must read a bare date here.
    const QDateTime medianoche(QDate::fromString(fecha, Qt::ISODate), QTime(0, 0));
    // Elapsed seconds, not addDays: with calendar days the hour between summer and winter time
    // would be hidden.
    const QDateTime ahora = medianoche.addSecs(6575LL * 24 * 3600 + segundos);
    QCOMPARE(esMenor(fecha, ahora), menor);
}

void TestJugador::esMenor_readsTheDateInTheZoneOfNow_data() {
    QTest::addColumn<QByteArray>("zona");
    QTest::addColumn<int>("segundos"); // from 6575 whole days after midnight in that zone
    QTest::addColumn<bool>("menor");
    // For this birth date only Madrid's turn falls across a change, at 23:00; Auckland and New
    // York are in summer time at both ends and turn at midnight. The zones lie on both sides of
    // UTC, so a date read in UTC would be off by hours either way.
    for (const QByteArray zona : {"Europe/Madrid", "Pacific/Auckland", "America/New_York"}) {
        QTest::addRow("%s, a minute before", zona.constData()) << zona << -60 << true;
        QTest::addRow("%s, a minute after", zona.constData()) << zona << 60 << false;
    }
}

// The time of day a bare date starts at is that of the zone "now" is read in, not the zone the
// process runs in.
void TestJugador::esMenor_readsTheDateInTheZoneOfNow() {
    QFETCH(QByteArray, zona);
    QFETCH(int, segundos);
    QFETCH(bool, menor);
    const QTimeZone lugar(zona);
    QVERIFY(lugar.isValid());
    const QDateTime medianoche(QDate(2001, 10, 27), QTime(0, 0), lugar);
    // addSecs keeps the zone, so ahora carries it into esMenor; the date itself is bare text and
    // names none.
    const QDateTime ahora = medianoche.addSecs(6575LL * 24 * 3600 + segundos);
    QCOMPARE(esMenor(u"2001-10-27"_qs, ahora), menor);
}

// Creates only a QCoreApplication: the event loop and the network work, and no display is needed.
QTEST_GUILESS_MAIN(TestJugador)
#include "test_jugador.moc"
