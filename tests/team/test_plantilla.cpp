/*
 * Checks how season figures are added up from match records. Small builders make the JSON of
 * line-ups, changes, cards and goals, acta() joins them into one ActaTemporada, and
 * cifrasTemporada() turns a list of those into one row per player of a team. The free function
 * cifras() flattens a row into seven numbers, so each data row can state a player's whole result
 * as one string. Separate tests cover the helpers that derive a match's length, a minute, a
 * season's name and the Spanish summary.
 */
#include "team/plantilla.h"

#include <QTest>

namespace {

// Figures are asked for this team alone, so a line-up entry built with the other id must produce
// no row.
const QString nuestro = u"10"_qs;
const QString rival = u"20"_qs;

// Flags and numbers are built as text. An empty shirt number falls back to the id, so player "12"
// wears 12 unless told otherwise. The name holds an entity whose ampersand is itself escaped, and
// filas_personasYDorsales() expects it back as a plain accented letter.
QJsonObject alineado(const QString &id, bool titular, const QString &dorsal = {},
                     const QString &equipo = nuestro, const QString &tipo = u"Jugador"_qs) {
    return {{u"id_jugador"_qs, id},
            {u"id_equipo"_qs, equipo},
            {u"nombre_jugador"_qs, QString(u"Garc&amp;iacute;a "_qs + id)},
            {u"tipo_humano"_qs, tipo},
            {u"titular"_qs, titular ? u"1"_qs : u"0"_qs},
            {u"dorsal"_qs, dorsal.isEmpty() ? id : dorsal}};
}
// The player coming on is the first argument and the one going off the second; swapped, the call
// would still compile and reverse the change.
QJsonObject cambio(const QString &entra, const QString &sale, const QString &minuto) {
    return {{u"id_entrante"_qs, entra}, {u"id_saliente"_qs, sale}, {u"minuto"_qs, minuto}};
}
QJsonObject tarjeta(const QString &id, bool roja, const QString &minuto) {
    return {{u"id_jugador"_qs, id},
            {u"tipo"_qs, roja ? u"Tarjeta Roja"_qs : u"Tarjeta Amarilla"_qs},
            {u"minuto"_qs, minuto}};
}
// The team here is the side the goal counts for, not the scorer's. An own goal is therefore a
// player's id with the opposite team's id.
QJsonObject gol(const QString &id, const QString &equipo, const QString &minuto = u"30"_qs) {
    return {{u"id_jugador"_qs, id}, {u"id_equipo"_qs, equipo}, {u"minuto"_qs, minuto}};
}

// Players "1" and "2" start, "12" waits on the bench, and one opponent starts.
ActaTemporada acta(const QJsonArray &cambios = {}, const QJsonArray &tarjetas = {},
                   const QJsonArray &goles = {}, int duracion = 90,
                   const QString &competicion = u"Liga"_qs) {
    // Two records built here share the same match id; the row with two competitions still expects
    // both to be counted.
    ActaTemporada a;
    a.idPartido = u"p"_qs;
    a.competicion = competicion;
    a.duracion = duracion;
    a.alineacion = {alineado(u"1"_qs, true), alineado(u"2"_qs, true), alineado(u"12"_qs, false),
                    alineado(u"99"_qs, true, {}, rival)};
    a.acta = {
        {u"sustituciones"_qs, cambios}, {u"amonestaciones"_qs, tarjetas}, {u"goles"_qs, goles}};
    return a;
}

// "conv tit pj min goles ta tr" of one player.
QString cifras(const QList<CifrasJugador> &filas, const QString &id) {
    for (const CifrasJugador &f : filas)
        if (f.idJugador == id)
            return QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                .arg(f.convocatorias)
                .arg(f.titularidades)
                .arg(f.partidos)
                .arg(f.minutos)
                .arg(f.goles)
                .arg(f.amarillas)
                .arg(f.expulsiones);
    // Tells a player with no row apart from a player whose row is all zeros, such as one who is
    // listed but has no matches.
    return u"ausente"_qs;
}

} // namespace

class TestPlantilla final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Hand-worked: "conv tit pj min goles ta tr" for players 1 (starter), 12 (substitute).
    void cifras_data() {
        QTest::addColumn<QList<ActaTemporada>>("actas");
        QTest::addColumn<QString>("titular");
        QTest::addColumn<QString>("suplente");

        // The baseline: a starter gets a call-up, a start, a match and the full 90 minutes, while
        // an unused substitute gets the call-up alone.
        QTest::newRow("nothing happens")
            << QList<ActaTemporada>{acta()} << u"1 1 1 90 0 0 0"_qs << u"1 0 0 0 0 0 0"_qs;
        // The change splits the 90 minutes: 60 for the starter and 90 - 60 = 30 for the
        // substitute, who gains a match but no start.
        QTest::newRow("starter subbed at 60, substitute on at 60")
            << QList<ActaTemporada>{acta({cambio(u"12"_qs, u"1"_qs, u"60"_qs)})}
            << u"1 1 1 60 0 0 0"_qs << u"1 0 1 30 0 0 0"_qs;
        QTest::newRow("starter sent off at 70")
            << QList<ActaTemporada>{acta({}, {tarjeta(u"1"_qs, true, u"70"_qs)})}
            << u"1 1 1 70 0 0 1"_qs << u"1 0 0 0 0 0 0"_qs;
        // Both yellows stay in the yellow count, the second also counts as a sending-off, and the
        // player's time stops there, at 80.
        QTest::newRow("second yellow at 80")
            << QList<ActaTemporada>{acta(
                   {}, {tarjeta(u"1"_qs, false, u"20"_qs), tarjeta(u"1"_qs, false, u"80"_qs)})}
            << u"1 1 1 80 0 2 1"_qs << u"1 0 0 0 0 0 0"_qs;
        // Yellows must be counted per player: pooled together, the card at 80 would look like a
        // second one and send somebody off.
        QTest::newRow("yellows of two players: no sending-off")
            << QList<ActaTemporada>{acta(
                   {}, {tarjeta(u"1"_qs, false, u"20"_qs), tarjeta(u"2"_qs, false, u"80"_qs)})}
            << u"1 1 1 90 0 1 0"_qs << u"1 0 0 0 0 0 0"_qs;
        // The record lists the red beside the second yellow that caused it, so three cards must
        // still give one sending-off.
        QTest::newRow("second yellow then red: one sending-off")
            << QList<ActaTemporada>{acta({}, {tarjeta(u"1"_qs, false, u"20"_qs),
                                              tarjeta(u"1"_qs, false, u"50"_qs),
                                              tarjeta(u"1"_qs, true, u"50"_qs)})}
            << u"1 1 1 50 0 2 1"_qs << u"1 0 0 0 0 0 0"_qs;
        // On at 60 and off at 75 gives 15 minutes. Player 2 made way here, so player 1 keeps the
        // full 90.
        QTest::newRow("substitute on at 60, sent off at 75")
            << QList<ActaTemporada>{acta({cambio(u"12"_qs, u"2"_qs, u"60"_qs)},
                                         {tarjeta(u"12"_qs, true, u"75"_qs)})}
            << u"1 1 1 90 0 0 0"_qs << u"1 0 1 15 0 0 1"_qs;
        // The same scorer appears twice, but only the goal credited to the scorer's own team adds
        // to the tally, giving 1 and not 2.
        QTest::newRow("goal, and an own goal credited to the other side")
            << QList<ActaTemporada>{acta({}, {}, {gol(u"1"_qs, nuestro), gol(u"1"_qs, rival)})}
            << u"1 1 1 90 1 0 0"_qs << u"1 0 0 0 0 0 0"_qs;
        QTest::newRow("an opponent's own goal credited to us is nobody's of ours")
            << QList<ActaTemporada>{acta({}, {}, {gol(u"99"_qs, nuestro)})} << u"1 1 1 90 0 0 0"_qs
            << u"1 0 0 0 0 0 0"_qs;
        // Added time collapses to minute 90, so the substitute has 90 - 90 = 0 minutes and still
        // counts a match played.
        QTest::newRow("substitute on at 90+3")
            << QList<ActaTemporada>{acta({cambio(u"12"_qs, u"1"_qs, u"90+3"_qs)})}
            << u"1 1 1 90 0 0 0"_qs << u"1 0 1 0 0 0 0"_qs;
        QTest::newRow("fútbol 7 length")
            << QList<ActaTemporada>{acta({cambio(u"12"_qs, u"1"_qs, u"30"_qs)}, {}, {}, 50)}
            << u"1 1 1 30 0 0 0"_qs << u"1 0 1 20 0 0 0"_qs;
        // Figures add up across records: player 1 has 45 + 90 = 135 minutes, and player 12 has two
        // call-ups but one match, of 90 - 45 = 45 minutes.
        QTest::newRow("a player in two competitions")
            << QList<ActaTemporada>{acta({cambio(u"12"_qs, u"1"_qs, u"45"_qs)}, {},
                                         {gol(u"12"_qs, nuestro)}),
                                    acta({}, {tarjeta(u"1"_qs, false, u"10"_qs)},
                                         {gol(u"1"_qs, nuestro)}, 90, u"Copa"_qs)}
            << u"2 2 2 135 1 1 0"_qs << u"2 0 1 45 1 0 0"_qs;
        // A change without a usable minute is dropped whole, so player 12 has no match. A red card
        // without one still counts as a sending-off but does not shorten the player's 90 minutes.
        QTest::newRow("minutes that are not minutes are skipped")
            << QList<ActaTemporada>{acta(
                   {cambio(u"12"_qs, u"1"_qs, u"sesenta"_qs), cambio(u"12"_qs, u"2"_qs, u"131"_qs)},
                   {tarjeta(u"1"_qs, true, u"-5"_qs)})}
            << u"1 1 1 90 0 0 1"_qs << u"1 0 0 0 0 0 0"_qs;
        // Player 55 gets no row despite a goal and a red card, yet the change that names him still
        // takes player 1 off at 60.
        QTest::newRow("a player in a record but in no line-up")
            << QList<ActaTemporada>{acta({cambio(u"55"_qs, u"1"_qs, u"60"_qs)},
                                         {tarjeta(u"55"_qs, true, u"70"_qs)},
                                         {gol(u"55"_qs, nuestro)})}
            << u"1 1 1 60 0 0 0"_qs << u"1 0 0 0 0 0 0"_qs;
        QTest::newRow("no record: line-up only") << QList<ActaTemporada>{[] {
            ActaTemporada a = acta();
            a.acta = {};
            return a;
        }()} << u"1 1 1 90 0 0 0"_qs << u"1 0 0 0 0 0 0"_qs;
    }

    void cifras() {
        QFETCH(QList<ActaTemporada>, actas);
        const QList<CifrasJugador> filas = cifrasTemporada(actas, nuestro);
        // The leading :: is needed because this slot has the same name as the free function and
        // would hide it.
        QTEST(::cifras(filas, u"1"_qs), "titular");
        QTEST(::cifras(filas, u"12"_qs), "suplente");
        // Checked for each data row: neither the opponent nor the player missing from the line-up
        // may appear.
        QCOMPARE(::cifras(filas, u"99"_qs), u"ausente"_qs);
        QCOMPARE(::cifras(filas, u"55"_qs), u"ausente"_qs);
    }

    // Staff and the other side are no players of ours; the same person twice in one line-up is
    // one call-up; the shirt worn most often is the player's; the current list adds the rest.
    void filas_personasYDorsales() {
        ActaTemporada a = acta();
        a.alineacion.append(alineado(u"1"_qs, false));
        a.alineacion.append(alineado(u"70"_qs, false, {}, nuestro, u"Entrenador"_qs));
        // Shirt 7 is worn in b and c, and shirt 1 in a alone, so 7 wins by two matches to one. The
        // repeated entry in a also wears 1, so counting entries instead of matches would leave a
        // tie.
        ActaTemporada b = acta();
        QJsonObject otroDorsal = b.alineacion.at(0).toObject();
        otroDorsal.insert(u"dorsal"_qs, u"7"_qs);
        b.alineacion.replace(0, otroDorsal);
        ActaTemporada c = b;
        // Player 2 comes in the current list under another name, and the name from the line-ups
        // must win. Player 40 has no match and must be added with zeros.
        const QList<CifrasJugador> filas = cifrasTemporada(
            {a, b, c}, nuestro, {{u"2"_qs, u"Ya listado"_qs}, {u"40"_qs, u"Ana Sin Partidos"_qs}});
        // The order matters, since the checks below pick rows by position. The same comparison
        // shows that the coach, 70, and the opponent got no row.
        QStringList ids;
        for (const CifrasJugador &f : filas)
            ids << f.idJugador;
        QCOMPARE(ids, (QStringList{u"1"_qs, u"2"_qs, u"12"_qs, u"40"_qs}));
        QCOMPARE(::cifras(filas, u"1"_qs), u"3 3 3 270 0 0 0"_qs);
        QCOMPARE(filas.at(0).dorsal, u"7"_qs);
        QCOMPARE(filas.at(0).nombre, u"García 1"_qs);
        QCOMPARE(filas.at(1).nombre, u"García 2"_qs);
        QCOMPARE(::cifras(filas, u"40"_qs), u"0 0 0 0 0 0 0"_qs);
        QCOMPARE(filas.at(3).nombre, u"Ana Sin Partidos"_qs);
    }

    // Members of the wrong kind or missing: skipped, never a negative figure.
    void entradasRotas_nuncaNegativo() {
        ActaTemporada a;
        // Only the third entry is a usable player: the others are a number, an object whose id is
        // an array, and an empty id. Hence the single row expected below.
        a.alineacion = {QJsonValue(3), QJsonObject{{u"id_jugador"_qs, QJsonArray{}}},
                        alineado(u"1"_qs, false), alineado(u""_qs, true)};
        // Player 1 comes on at 80 and goes off at 30, which by plain subtraction would be -50
        // minutes.
        a.acta = {{u"sustituciones"_qs, QJsonArray{cambio(u"1"_qs, u"x"_qs, u"80"_qs),
                                                   cambio(u"x"_qs, u"1"_qs, u"30"_qs)}},
                  {u"amonestaciones"_qs, u"muchas"_qs},
                  {u"goles"_qs, QJsonArray{QJsonValue::Null}}};
        a.duracion = -4;
        const QList<CifrasJugador> filas = cifrasTemporada({a}, nuestro);
        QCOMPARE(filas.size(), 1);
        QVERIFY(filas.at(0).minutos >= 0);
        QCOMPARE(filas.at(0).partidos, 1);
    }

    void duracion_data() {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<int>("minutos");
        QTest::newRow("senior") << u"Primera Regional Senior"_qs << 90;
        QTest::newRow("juvenil") << u"Juvenil Primera Regional"_qs << 90;
        QTest::newRow("cadete") << u"Cadete Segunda Regional"_qs << 80;
        QTest::newRow("infantil") << u"Burnaleda CF Infantil B"_qs << 70;
        QTest::newRow("alevín") << u"Alevín Fútbol 7 Primera"_qs << 50;
        QTest::newRow("benjamín") << u"BENJAMÍN FÚTBOL 7"_qs << 50;
        // This name contains the whole of the category above it, so a search for "benjamín" alone
        // would answer 50 instead of 40.
        QTest::newRow("prebenjamín") << u"Prebenjamín"_qs << 40;
        QTest::newRow("unknown") << u"Copa Federación"_qs << 90;
    }
    void duracion() {
        QFETCH(QString, nombre);
        QTEST(duracionPartido(nombre), "minutos");
    }

    void minuto_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("minuto"); // -1: no minute
        QTest::newRow("plain") << u"63"_qs << 63;
        QTest::newRow("added time, first half") << u"45+2"_qs << 45;
        QTest::newRow("added time past the length") << u"90+3"_qs << 90;
        QTest::newRow("past the length") << u"95"_qs << 90;
        QTest::newRow("with an apostrophe") << u"12'"_qs << 12;
        QTest::newRow("past 130") << u"131"_qs << -1;
        // The limit applies to the sum: 120 by itself is within 130, but 120 + 11 = 131 is not.
        QTest::newRow("added time past 130") << u"120+11"_qs << -1;
        // Adding 90 to the largest 32-bit int would overflow, so the added part has to be checked
        // without a plain int sum.
        QTest::newRow("huge added time") << u"90+2147483647"_qs << -1;
        QTest::newRow("negative") << u"-5"_qs << -1;
        QTest::newRow("words") << u"sesenta"_qs << -1;
        QTest::newRow("empty") << QString() << -1;
    }
    void minuto() {
        QFETCH(QString, texto);
        QFETCH(int, minuto);
        // The 90 is the match length that later minutes are cut down to, as 95 becomes 90. An
        // empty optional maps to -1, which cannot be mistaken for an accepted minute because
        // negative ones are refused.
        QCOMPARE(minutoActa(texto, 90).value_or(-1), minuto);
    }

    void textos() {
        CifrasJugador c;
        c.partidos = 14;
        c.minutos = 1020;
        c.goles = 3;
        QCOMPARE(textoTemporada(c, u"2026-27"_qs),
                 u"Temporada 2026-27: 14 partidos, 1.020 minutos, 3 goles"_qs);
        // One match and one goal take the singular, while 45 minutes stays plural; the case above
        // covers the dot that groups thousands.
        c.partidos = 1;
        c.minutos = 45;
        c.goles = 1;
        QCOMPARE(textoTemporada(c, u"2026-27"_qs),
                 u"Temporada 2026-27: 1 partido, 45 minutos, 1 gol"_qs);
        // A season spans two calendar years: September 2026 and May 2027 fall in the same one.
        QCOMPARE(temporadaDe(QDate(2026, 9, 13)), u"2026-27"_qs);
        QCOMPARE(temporadaDe(QDate(2027, 5, 2)), u"2026-27"_qs);
        // The second year keeps its last two digits with the leading zero, so 2100 is written
        // "00".
        QCOMPARE(temporadaDe(QDate(2099, 12, 1)), u"2099-00"_qs);
    }
};

QTEST_GUILESS_MAIN(TestPlantilla)
#include "test_plantilla.moc"
