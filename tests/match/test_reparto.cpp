/*
 * Checks how a line-up and a match report are split between home, index 0, and away, index 1.
 * reparteAlineacion sorts people into starters, substitutes and staff and cleans their names in
 * the array it is given. reparteIncidencias then sorts goals, cards and substitutions with the
 * help of that same array, so tests using both call them in this order. Malformed input to either
 * must raise json::FormaInvalida.
 */
#include "core/json.h"
#include "match/reparto.h"
#include "partidoprueba.h"

#include <QTest>

namespace {

using prueba::persona;

// Where each entry of a split line-up went, in order: "titulares 0", "tecnicos 1", ...
QStringList destinos(const Alineaciones &a) {
    // Gives one text per entry, such as "1 titulares 0", so comparing the whole list also catches
    // an entry dropped or filed twice.
    QStringList r;
    const std::pair<const char *, const ParLados *> pares[] = {
        {"titulares", &a.titulares}, {"suplentes", &a.suplentes}, {"tecnicos", &a.tecnicos}};
    for (const auto &[nombre, par] : pares)
        for (int lado = 0; lado < 2; ++lado)
            for (const QJsonValue &e : (*par)[lado])
                r << e[u"id_jugador"].toString() + u' ' + QString::fromLatin1(nombre) + u' ' +
                         QString::number(lado);
    // Sorting hides the order in which entries were stored; tests that care about order use ids()
    // instead.
    r.sort();
    return r;
}

// A missing key reads as an empty text, so the sum is id_jugador for people, goals and cards, and
// id_entrante for substitutions.
QStringList ids(const QJsonArray &lista) {
    QStringList r;
    for (const QJsonValue &e : lista)
        r << e[u"id_jugador"].toString() + e[u"id_entrante"].toString();
    return r;
}

} // namespace

class TestReparto : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls a slot ending in _data first, then runs the slot of the same name without the
    // suffix once per row.
    void reparteAlineacion_sideAndRole_data();
    void reparteAlineacion_sideAndRole();
    void reparteAlineacion_keepsReplyOrderAndCleansInPlace();
    void reparteAlineacion_badEntry_throws_data();
    void reparteAlineacion_badEntry_throws();

    void reparteIncidencias_sides();
    void reparteIncidencias_playerListedTwice_takesFirstEntrysSide();
    void reparteIncidencias_playerInNoLineUp_placedByOwnTeamElseAway_data();
    void reparteIncidencias_playerInNoLineUp_placedByOwnTeamElseAway();
    void reparteIncidencias_cleansEveryName();
    void reparteIncidencias_failure_throws_data();
    void reparteIncidencias_failure_throws();
};

void TestReparto::reparteAlineacion_sideAndRole_data() {
    QTest::addColumn<QJsonObject>("entrada");
    QTest::addColumn<QString>("destino");

    QTest::newRow("home starter") << persona("1", "10", "A", "9") << "titulares 0";
    QTest::newRow("away substitute")
        << persona("1", "20", "A", "9", "Jugador", "0") << "suplentes 1";
    QTest::newRow("unknown team: away side") << persona("1", "99", "A", "9") << "titulares 1";
    // Differs from the home starter only in the JSON type: the number 10 does not match the text
    // "10", so the entry falls to the away side.
    QTest::newRow("team id a number, not the text: away side") << [] {
        QJsonObject o = persona("1", "10", "A", "9");
        o.insert(u"id_equipo", 10);
        return o;
    }() << "titulares 1";
    // tipo_humano outranks titular: this entry has titular "1" and still belongs in tecnicos. The
    // next two rows show that "Jugador" must match exactly and that a missing key counts as staff.
    QTest::newRow("coach") << persona("1", "10", "A", "0", "Entrenador", "1") << "tecnicos 0";
    QTest::newRow("tipo_humano in other case")
        << persona("1", "10", "A", "9", "jugador", "1") << "tecnicos 0";
    QTest::newRow("no tipo_humano") << [] {
        QJsonObject o = persona("1", "10", "A", "9");
        o.remove(u"tipo_humano");
        return o;
    }() << "tecnicos 0";
    // A starter needs titular as the text "1". Without the key, or with the number 1 as below, the
    // player becomes a substitute and no error is raised.
    QTest::newRow("titular absent") << [] {
        QJsonObject o = persona("1", "10", "A", "9");
        o.remove(u"titular");
        return o;
    }() << "suplentes 0";
    QTest::newRow("titular the number 1") << [] {
        QJsonObject o = persona("1", "10", "A", "9");
        o.insert(u"titular", 1);
        return o;
    }() << "suplentes 0";
}

void TestReparto::reparteAlineacion_sideAndRole() {
    QFETCH(QJsonObject, entrada);
    QFETCH(QString, destino);
    QJsonArray alineacion{entrada};
    QCOMPARE(destinos(reparteAlineacion(alineacion, u"10"_qs)), QStringList{u"1 "_qs + destino});
}

void TestReparto::reparteAlineacion_keepsReplyOrderAndCleansInPlace() {
    QJsonArray alineacion = prueba::alineacion();
    // The fixture has six entries, so this one gets index 6. As a second home starter it shows
    // that a list follows the array's order, 1 then 7.
    alineacion.append(persona("7", "10", "Bea.", "8"));
    const Alineaciones a = reparteAlineacion(alineacion, u"10"_qs);
    QCOMPARE(ids(a.titulares[0]), (QStringList{"1", "7"}));
    QCOMPARE(ids(a.titulares[1]), QStringList{"4"});
    QCOMPARE(ids(a.suplentes[0]), QStringList{"2"});
    QCOMPARE(ids(a.suplentes[1]), QStringList{"5"});
    QCOMPARE(ids(a.tecnicos[0]), QStringList{"3"});
    QCOMPARE(ids(a.tecnicos[1]), QStringList{"6"});
    // The split entries and the line-up itself both carry the cleaned names.
    QCOMPARE(a.titulares[0][0][u"nombre_jugador"].toString(), u"Ana P"_qs);
    QCOMPARE(a.suplentes[0][0][u"nombre_jugador"].toString(), u"Marta é"_qs);
    QCOMPARE(a.tecnicos[0][0][u"nombre_jugador"].toString(), u"Mister X"_qs);
    QCOMPARE(alineacion[0][u"nombre_jugador"].toString(), u"Ana P"_qs);
    QCOMPARE(alineacion[6][u"nombre_jugador"].toString(), u"Bea"_qs);
}

void TestReparto::reparteAlineacion_badEntry_throws_data() {
    QTest::addColumn<QJsonValue>("entrada");
    QTest::newRow("not an object") << QJsonValue(u"1"_qs);
    QTest::newRow("name absent") << QJsonValue(QJsonObject{{"id_jugador", "1"}});
    QTest::newRow("name a number") << QJsonValue(QJsonObject{{"nombre_jugador", 3}});
}

void TestReparto::reparteAlineacion_badEntry_throws() {
    QFETCH(QJsonValue, entrada);
    // One bad entry fails the whole call, even with a valid one before it; it is not skipped.
    QJsonArray alineacion{persona("1", "10", "A", "9"), entrada};
    QVERIFY_THROWS_EXCEPTION(json::FormaInvalida, reparteAlineacion(alineacion, u"10"_qs));
}

void TestReparto::reparteIncidencias_sides() {
    QJsonArray alineacion = prueba::alineacion();
    reparteAlineacion(alineacion, u"10"_qs);
    QJsonObject acta = prueba::acta();
    // A goal credited to a team that is neither side goes to the away side.
    QJsonArray goles = acta[u"goles"].toArray();
    // Player 1 is a home starter, so this goal tells two rules apart: the goal's own team decides
    // its side, not the scorer's place in the line-up.
    goles.append(prueba::gol("99", "1", "Ana", "9", "88"));
    // toArray() returned a copy, so the extended list must be put back or the new goal would never
    // reach reparteIncidencias.
    acta.insert(u"goles", goles);
    // Away: a card for Luis; the card itself names no team.
    QJsonArray tarjetas = acta[u"amonestaciones"].toArray();
    tarjetas.append(prueba::tarjeta("5", "Luis", "12", "Tarjeta Roja", "80"));
    acta.insert(u"amonestaciones", tarjetas);

    const Incidencias r = reparteIncidencias(acta, alineacion, u"10"_qs);
    QCOMPARE(ids(r.goles[0]), (QStringList{"1", "1"}));
    QCOMPARE(ids(r.goles[1]), (QStringList{"4", "1"}));
    QCOMPARE(r.goles[1][1][u"minuto"].toString(), u"88"_qs);
    QCOMPARE(ids(r.amonestaciones[0]), QStringList{"1"});
    QCOMPARE(ids(r.amonestaciones[1]), QStringList{"5"});
    QCOMPARE(ids(r.sustituciones[0]), QStringList{"2"});
    QCOMPARE(ids(r.sustituciones[1]), QStringList{"5"});
}

void TestReparto::reparteIncidencias_playerListedTwice_takesFirstEntrysSide() {
    // Player 8 is listed for the away side first, then for the home side.
    QJsonArray alineacion{persona("8", "20", "Doble", "5"), persona("1", "10", "Ana", "9"),
                          persona("8", "10", "Doble", "5")};
    reparteAlineacion(alineacion, u"10"_qs);
    // goles is empty but present, because a missing list is an error. The substitution brings on
    // player 8 for player 1, who is at home, so the away result also shows that the incoming
    // player decides the side.
    const QJsonObject acta{
        {"goles", QJsonArray{}},
        {"amonestaciones",
         QJsonArray{prueba::tarjeta("8", "Doble", "5", "Tarjeta Amarilla", "10")}},
        {"sustituciones", QJsonArray{prueba::cambio("8", "Doble", "5", "1", "Ana", "9", "50")}}};
    const Incidencias r = reparteIncidencias(acta, alineacion, u"10"_qs);
    QCOMPARE(r.amonestaciones[1].size(), 1);
    QCOMPARE(r.amonestaciones[0].size(), 0);
    QCOMPARE(r.sustituciones[1].size(), 1);
    QCOMPARE(r.sustituciones[0].size(), 0);
}

void TestReparto::reparteIncidencias_playerInNoLineUp_placedByOwnTeamElseAway_data() {
    QTest::addColumn<QString>("lista");
    QTest::addColumn<QJsonObject>("incidencia");
    QTest::addColumn<int>("lado");
    // Takes o by value and returns the changed copy, so tarjeta and cambio stay unchanged for the
    // rows that use them without a team.
    auto con = [](QJsonObject o, const QJsonObject &cambios) {
        for (auto it = cambios.begin(); it != cambios.end(); ++it)
            o.insert(it.key(), it.value());
        return o;
    };
    const QJsonObject tarjeta = prueba::tarjeta("99", "Nadie", "3", "Tarjeta Roja", "5");
    // The outgoing player 1 is in the home line-up, yet the row without a team expects the away
    // side: the outgoing player is no fallback for an unknown incoming one.
    const QJsonObject cambio = prueba::cambio("99", "Nadie", "3", "1", "Ana", "9", "5");
    QTest::newRow("card, own team home")
        << "amonestaciones" << con(tarjeta, {{"id_equipo", "10"}}) << 0;
    QTest::newRow("card, own team away")
        << "amonestaciones" << con(tarjeta, {{"id_equipo", "20"}}) << 1;
    QTest::newRow("card, no team: away") << "amonestaciones" << tarjeta << 1;
    QTest::newRow("card, team id a number: away")
        << "amonestaciones" << con(tarjeta, {{"id_equipo", 10}}) << 1;
    QTest::newRow("card, unknown team: away")
        << "amonestaciones" << con(tarjeta, {{"id_equipo", "77"}}) << 1;
    // A missing id_jugador is no error; the card is placed by its own team, just as with an id
    // found in no line-up.
    QTest::newRow("card without player id, own team home")
        << "amonestaciones" << QJsonObject{{"nombre_jugador", "Nadie"}, {"id_equipo", "10"}} << 0;
    QTest::newRow("card without player id or team: away")
        << "amonestaciones" << QJsonObject{{"nombre_jugador", "Nadie"}} << 1;
    QTest::newRow("substitution, own team home")
        << "sustituciones" << con(cambio, {{"id_equipo", "10"}}) << 0;
    QTest::newRow("substitution, no team: away") << "sustituciones" << cambio << 1;
}

void TestReparto::reparteIncidencias_playerInNoLineUp_placedByOwnTeamElseAway() {
    QFETCH(QString, lista);
    QFETCH(QJsonObject, incidencia);
    QFETCH(int, lado);
    QJsonArray alineacion = prueba::alineacion();
    reparteAlineacion(alineacion, u"10"_qs);
    QJsonObject acta = prueba::acta();
    // After the match's own entries, which keep their sides: one card at home, one substitution
    // on each side.
    const bool tarjetas = lista == u"amonestaciones";
    // Counts before the entry is added, as {home, away}: {1, 0} for cards and {1, 1} for
    // substitutions. A home card must therefore give 2 and 0, an away card 1 and 1.
    const qsizetype antes[2] = {1, tarjetas ? 0 : 1};
    QJsonArray entradas = acta[lista].toArray();
    entradas.append(incidencia);
    acta.insert(lista, entradas);

    const Incidencias r = reparteIncidencias(acta, alineacion, u"10"_qs);
    const ParLados &par = tarjetas ? r.amonestaciones : r.sustituciones;
    QCOMPARE(par[lado].size(), antes[lado] + 1);
    QCOMPARE(par[1 - lado].size(), antes[1 - lado]);
    QCOMPARE(par[lado].last()[tarjetas ? u"nombre_jugador" : u"nombre_entrante"].toString(),
             u"Nadie"_qs);
    QCOMPARE(r.goles[0].size() + r.goles[1].size(), 3);
}

// The report never passes through reparteAlineacion, so reparteIncidencias has to clean these
// names itself, including both names of a substitution.
void TestReparto::reparteIncidencias_cleansEveryName() {
    QJsonArray alineacion = prueba::alineacion();
    reparteAlineacion(alineacion, u"10"_qs);
    const Incidencias r = reparteIncidencias(prueba::acta(), alineacion, u"10"_qs);
    QCOMPARE(r.goles[0][0][u"nombre_jugador"].toString(), u"Ana P"_qs);
    QCOMPARE(r.goles[1][0][u"nombre_jugador"].toString(), u"Eva"_qs);
    QCOMPARE(r.amonestaciones[0][0][u"nombre_jugador"].toString(), u"Ana P"_qs);
    QCOMPARE(r.sustituciones[0][0][u"nombre_entrante"].toString(), u"Marta é"_qs);
    QCOMPARE(r.sustituciones[0][0][u"nombre_saliente"].toString(), u"Ana P"_qs);
    QCOMPARE(r.sustituciones[1][0][u"nombre_entrante"].toString(), u"Luis"_qs);
}

void TestReparto::reparteIncidencias_failure_throws_data() {
    QTest::addColumn<QString>("lista");
    QTest::addColumn<QJsonValue>("valor");

    // The null value is a marker: the test function removes the key for it instead of inserting a
    // JSON null.
    QTest::newRow("goles absent") << "goles" << QJsonValue();
    QTest::newRow("amonestaciones an object") << "amonestaciones" << QJsonValue(QJsonObject{});
    QTest::newRow("sustituciones a text") << "sustituciones" << QJsonValue(u"[]"_qs);
    QTest::newRow("goal not an object") << "goles" << QJsonValue(QJsonArray{1});
    QTest::newRow("goal name a number")
        << "goles"
        << QJsonValue(QJsonArray{QJsonObject{{"id_equipo", "10"}, {"nombre_jugador", 7}}});
    QTest::newRow("outgoing name absent")
        << "sustituciones"
        << QJsonValue(QJsonArray{QJsonObject{{"id_entrante", "2"}, {"nombre_entrante", "M"}}});
}

void TestReparto::reparteIncidencias_failure_throws() {
    QFETCH(QString, lista);
    QFETCH(QJsonValue, valor);
    QJsonArray alineacion = prueba::alineacion();
    reparteAlineacion(alineacion, u"10"_qs);
    QJsonObject acta = prueba::acta();
    // Just the named list is altered and the other two stay as in the fixture, so the exception
    // has to come from this row's value.
    if (valor.isNull())
        acta.remove(lista);
    else
        acta.insert(lista, valor);
    QVERIFY_THROWS_EXCEPTION(json::FormaInvalida, reparteIncidencias(acta, alineacion, u"10"_qs));
}

// Creates a QCoreApplication, so no display is needed. The .moc include below is required because
// the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestReparto)
#include "test_reparto.moc"
