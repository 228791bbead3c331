/*
 * Checks how a team record takes in raw JSON replies: a setter parses the text, stores the cleaned
 * result in the fields it owns and returns whether the reply was usable. A table pairs six list
 * setters with their fields, so that one test body serves them all. One helper fills a record and
 * another takes a snapshot of it, which together show what a failed reply changed and what it left
 * alone. Building a record reads the global club selection, so the test that changes that
 * selection resets it at its end.
 */
#include "club/club.h"
#include "team/equipo.h"

#include <QJsonDocument>
#include <QTest>

namespace {

using Setter = bool (Equipo::*)(const QString &);

// Pointers to members rather than to one object's data, so that a test can pick setter and field
// by name and apply both to the record it has just built.
struct Lista {
    Setter setter;
    QJsonArray Equipo::*campo;
};

// The keys are also the names used in the test rows and in the snapshot map, so a key renamed here
// must be renamed there too.
const QHash<QString, Lista> &listas() {
    static const QHash<QString, Lista> l = {
        {u"partidos"_qs, {&Equipo::setPartidos, &Equipo::partidos}},
        {u"progreso"_qs, {&Equipo::setProgreso, &Equipo::progreso}},
        {u"resultados"_qs, {&Equipo::setResultados, &Equipo::resultados}},
        {u"clasificacion"_qs, {&Equipo::setClasificacion, &Equipo::clasificacion}},
        {u"jornadas"_qs, {&Equipo::setJornadas, &Equipo::jornadas}},
        {u"scorers"_qs, {&Equipo::setScorers, &Equipo::scorers}},
    };
    return l;
}

// Text that does not parse, or whose top level is not an array, gives an empty array; a slip in an
// expected literal therefore reads as [].
QJsonArray arrayDe(const QByteArray &json) {
    return QJsonDocument::fromJson(json).array();
}

// Every field a setter may touch, so that a test sees what else changed.
QMap<QString, QJsonValue> campos(const Equipo &e) {
    QMap<QString, QJsonValue> c;
    // The list's name becomes the snapshot's key, which lets a test replace one expected entry by
    // the same name it used to choose the setter.
    for (auto it = listas().begin(); it != listas().end(); ++it)
        c.insert(it.key(), e.*(it.value().campo));
    c.insert(u"jugadores"_qs, e.jugadores);
    c.insert(u"tecnicos"_qs, e.tecnicos);
    c.insert(u"team"_qs, e.team);
    c.insert(u"lastJor"_qs, e.lastJor);
    c.insert(u"jornada"_qs, e.jornada);
    return c;
}

// A record whose every field holds something, as after an earlier load.
void llena(Equipo &e) {
    const QJsonArray algo = arrayDe(R"([{"previo":"si"}])");
    for (const Lista &l : listas())
        e.*(l.campo) = algo;
    e.jugadores = algo;
    e.tecnicos = algo;
    e.team = QJsonObject{{u"nombre_equipo"_qs, u"Previo"_qs}};
    // Two different values, neither of them the "1" a new record starts with, so that a reset of
    // either one shows.
    e.lastJor = u"9"_qs;
    e.jornada = u"4"_qs;
}

} // namespace

class TestEquipo : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void constructor_copiesClubSelection();

    void listSetter_storesCleanedList_data();
    void listSetter_storesCleanedList();
    void setter_badReply_emptiesOnlyItsOwnField_data();
    void setter_badReply_emptiesOnlyItsOwnField();

    void setTeam_splitsSquadAndCleansNames();
    void setTeam_failurePartWay_keepsMembersAlreadySorted();

    void setLastJor_data();
    void setLastJor();
};

void TestEquipo::constructor_copiesClubSelection() {
    // Records copy their ids and names from this global when built, so the test starts from a
    // blank one.
    velmor = Club();
    QVERIFY(velmor.setEquipos(
        R"([{"id_equipo":"123","nombre":"Burnaleda A",
             "competiciones":[{"id_grupo":"45","cmpnom":"Primera Regional"}]}])"));
    velmor.setEqp(u"123"_qs, u"45"_qs);
    const Equipo e;
    QCOMPARE(e.idEquipo, u"123"_qs);
    QCOMPARE(e.idGrupo, u"45"_qs);
    QCOMPARE(e.nombreEquipo, u"Burnaleda A"_qs);
    QCOMPARE(e.nombreCompeticion, u"Primera Regional"_qs);
    // Before any load both matchdays are "1" and the team is undefined, which differs from the
    // empty object that a failed setTeam leaves.
    QCOMPARE(e.lastJor, u"1"_qs);
    QCOMPARE(e.jornada, u"1"_qs);
    QCOMPARE(e.estado, -1);
    QVERIFY(e.team.isUndefined());
    QVERIFY(e.partido.isEmpty());
    QVERIFY(e.idPartido.isEmpty());

    // Later changes of the selection do not reach an existing record.
    velmor.setEqp(u"999"_qs, u"46"_qs);
    QCOMPARE(e.idEquipo, u"123"_qs);
    QCOMPARE(e.nombreEquipo, u"Burnaleda A"_qs);
    // The global outlives this test, and later ones build records from it.
    velmor = Club();
}

void TestEquipo::listSetter_storesCleanedList_data() {
    QTest::addColumn<QString>("lista");
    QTest::addColumn<QByteArray>("cuerpo");
    QTest::addColumn<QByteArray>("esperado");

    // The first match carries a name escaped twice (&amp;ntilde; to &ntilde; to ñ), full stops, a
    // double space, doubled quotes, and -1 once as text and once as a number. The second has
    // midnight as its time and no matchday.
    const QByteArray partido =
        R"({"datos":[
              {"id_partido":"1","jornada":"3","fecha":"2023-10-15 17:30:00",
               "nombre_local":"Pe&amp;ntilde;a  C.D.","resultado_local":"-1",
               "nombre_visitante":"&quot;&quot;Los Rojos&quot;&quot;","resultado_visitante":-1,
               "nombre_competicion":"Liga"},
              {"id_partido":"2","fecha":"2023-10-22 00:00:00","nombre_local":"A",
               "resultado_local":"2","nombre_visitante":"B","resultado_visitante":"0"}]})";
    // The text "-1" becomes "-" while the number -1 stays, midnight becomes "por determinar.", and
    // a missing matchday is not added. "C.D." loses its stops and the double space before it
    // shrinks to one.
    const QByteArray partidoLimpio =
        R"([{"id_partido":"1","jornada":"3","fecha":"15/10/2023 17:30",
             "nombre_local":"Peña CD","resultado_local":"-",
             "nombre_visitante":"\"Los Rojos\"","resultado_visitante":-1,
             "nombre_competicion":"Liga"},
            {"id_partido":"2","fecha":"22/10/2023 por determinar.","nombre_local":"A",
             "resultado_local":"2","nombre_visitante":"B","resultado_visitante":"0"}])";
    QTest::newRow("partidos: names, unplayed text result, date")
        << "partidos" << partido << partidoLimpio;
    QTest::newRow("resultados: the same changes") << "resultados" << partido << partidoLimpio;
    QTest::newRow("clasificacion: team name")
        << "clasificacion"
        << QByteArray(R"({"datos":[{"id_equipo":"7","posicion":"1","nombre_equipo":"U.D.  Sur",
                          "puntos":"30"}]})")
        << QByteArray(R"([{"id_equipo":"7","posicion":"1","nombre_equipo":"UD Sur",
                           "puntos":"30"}])");
    QTest::newRow("scorers: player then team name")
        << "scorers" << QByteArray(R"({"datos":[{"posicion":"1","goles":"9","id_jugador":"5",
                          "nombre_jugador":"J. L&amp;oacute;pez","nombre_equipo":"C.F. Norte"}]})")
        << QByteArray(R"([{"posicion":"1","goles":"9","id_jugador":"5",
                           "nombre_jugador":"J López","nombre_equipo":"CF Norte"}])");
    // The stop and the double space in nota survive: this list is stored without the name
    // cleaning.
    QTest::newRow("progreso: unchanged")
        << "progreso" << QByteArray(R"({"datos":[{"jornada":"1","posicion":"3","nota":"A.  B"}]})")
        << QByteArray(R"([{"jornada":"1","posicion":"3","nota":"A.  B"}])");
    QTest::newRow("jornadas: dates shown as sent")
        << "jornadas" << QByteArray(R"({"datos":[{"jornada":"1","fecha":"2023-09-10"}]})")
        << QByteArray(R"([{"jornada":"1","fecha":"2023-09-10"}])");
    // An empty list is a good reply: the setter returns true and the earlier content goes.
    QTest::newRow("empty list") << "scorers" << QByteArray(R"({"datos":[]})") << QByteArray("[]");
}

void TestEquipo::listSetter_storesCleanedList() {
    QFETCH(QString, lista);
    QFETCH(QByteArray, cuerpo);
    QFETCH(QByteArray, esperado);
    // A name that is not a key would give null member pointers here, and using those is undefined,
    // so each row must name an entry of the table.
    const Lista l = listas().value(lista);
    Equipo e;
    // Old content is put in first, so that a setter which appended to it or left it in place would
    // fail the comparison.
    llena(e);
    QVERIFY((e.*(l.setter))(QString::fromUtf8(cuerpo)));
    QCOMPARE(e.*(l.campo), arrayDe(esperado));
}

void TestEquipo::setter_badReply_emptiesOnlyItsOwnField_data() {
    QTest::addColumn<QString>("setter");
    QTest::addColumn<QByteArray>("cuerpo");

    // These five shapes are run against all six list setters, 30 rows in all; the rows after them
    // depend on what a given list holds.
    const QList<QPair<const char *, QByteArray>> comunes = {
        {"not JSON", "<html>error</html>"},
        {"JSON array", "[]"},
        {"datos missing", R"({"data":[]})"},
        {"datos not a list", R"({"datos":{"0":{}}})"},
        {"element not an object", R"({"datos":["x"]})"},
    };
    for (const QString &lista : {u"partidos"_qs, u"progreso"_qs, u"resultados"_qs,
                                 u"clasificacion"_qs, u"jornadas"_qs, u"scorers"_qs})
        for (const auto &[caso, cuerpo] : comunes)
            QTest::addRow("%s: %s", qPrintable(lista), caso) << lista << cuerpo;

    const QByteArray partidoSinFecha =
        R"({"datos":[{"nombre_local":"A","nombre_visitante":"B","resultado_local":"-1"}]})";
    // The first match is good and would be cleaned, so this row shows that a bad second one
    // empties the whole list instead of leaving one match in it.
    const QByteArray segundoMalo =
        R"({"datos":[{"nombre_local":"A.","nombre_visitante":"B","fecha":"2023-01-01"},
                     {"nombre_local":"C","nombre_visitante":7,"fecha":"2023-01-08"}]})";
    QTest::newRow("partidos: date missing") << "partidos" << partidoSinFecha;
    QTest::newRow("partidos: second element's name a number") << "partidos" << segundoMalo;
    QTest::newRow("resultados: name null")
        << "resultados" << QByteArray(R"({"datos":[{"nombre_local":null,"nombre_visitante":"B",
                                    "fecha":"2023-01-01"}]})");
    QTest::newRow("clasificacion: name missing")
        << "clasificacion" << QByteArray(R"({"datos":[{"id_equipo":"1"}]})");
    QTest::newRow("scorers: team name missing after player name")
        << "scorers" << QByteArray(R"({"datos":[{"nombre_jugador":"A"}]})");

    // Unlike the lists, the team needs an element 0, so an empty datos is a failure here.
    QTest::newRow("team: datos empty") << "team" << QByteArray(R"({"datos":[]})");
    QTest::newRow("team: not JSON") << "team" << QByteArray("nada");
    QTest::newRow("team: element 0 not an object") << "team" << QByteArray(R"({"datos":[1]})");
    QTest::newRow("team: plantilla missing")
        << "team" << QByteArray(R"({"datos":[{"nombre_equipo":"A"}]})");
    QTest::newRow("team: member name not text")
        << "team" << QByteArray(R"({"datos":[{"plantilla":[{"nombre_jugador":3}]}]})");

    // A bare 12 is refused even though it looks like a matchday: the reply has to be an object
    // whose datos is text.
    QTest::newRow("lastJor: not JSON") << "lastJor" << QByteArray("12");
    QTest::newRow("lastJor: datos a number") << "lastJor" << QByteArray(R"({"datos":12})");
    QTest::newRow("lastJor: datos missing") << "lastJor" << QByteArray(R"({})");
}

void TestEquipo::setter_badReply_emptiesOnlyItsOwnField() {
    QFETCH(QString, setter);
    QFETCH(QByteArray, cuerpo);
    const QString texto = QString::fromUtf8(cuerpo);
    Equipo e;
    llena(e);
    // Taken before the call. Below, only the entries the setter owns are replaced, so a change to
    // another field makes the final comparison fail.
    QMap<QString, QJsonValue> esperado = campos(e);

    bool ok = true;
    if (setter == u"team") {
        ok = e.setTeam(texto);
        // The team reply owns three fields. Both squad lists end up empty in these rows because no
        // member is sorted before the failure.
        esperado[u"team"_qs] = QJsonObject();
        esperado[u"jugadores"_qs] = QJsonArray();
        esperado[u"tecnicos"_qs] = QJsonArray();
    } else if (setter == u"lastJor") {
        ok = e.setLastJor(texto);
        // A failed last matchday goes back to "1" in both fields, not to an empty text.
        esperado[u"lastJor"_qs] = u"1"_qs;
        esperado[u"jornada"_qs] = u"1"_qs;
    } else {
        const Lista l = listas().value(setter);
        ok = (e.*(l.setter))(texto);
        esperado[setter] = QJsonArray();
    }
    QVERIFY(!ok);
    QCOMPARE(campos(e), esperado);
    // An emptied team is a map, not "no value".
    QVERIFY(e.team.isObject());
}

void TestEquipo::setTeam_splitsSquadAndCleansNames() {
    Equipo e;
    llena(e);
    // The five members differ in es_jugador: text "1", text "0", the number 1, none at all, and
    // "1" again, so that order within each list can be checked as well.
    const QByteArray cuerpo = R"({"datos":[{
        "nombre_equipo":"Burnaleda  C.F.","competicion":"Liga","fase":"1","grupo":"2",
        "camiseta":"Amarilla","camiseta_rgb":"#FFFF00",
        "plantilla":[
          {"id_jugador":"1","nombre_jugador":"Ana  Mar&amp;iacute;a","es_jugador":"1"},
          {"id_jugador":"2","nombre_jugador":"L. Gil","es_jugador":"0"},
          {"id_jugador":"3","nombre_jugador":"Eva","es_jugador":1},
          {"id_jugador":"4","nombre_jugador":"Pau"},
          {"id_jugador":"5","nombre_jugador":"Rui","es_jugador":"1"}]}]})";
    QVERIFY(e.setTeam(QString::fromUtf8(cuerpo)));

    auto nombres = [](const QJsonArray &l) {
        QStringList n;
        for (const QJsonValue &v : l)
            n << v[u"nombre_jugador"].toString();
        return n;
    };
    QCOMPARE(nombres(e.jugadores), (QStringList{u"Ana María"_qs, u"Rui"_qs}));
    // Only the text "1" marks a player: the number 1 and a missing flag are staff.
    QCOMPARE(nombres(e.tecnicos), (QStringList{u"L Gil"_qs, u"Eva"_qs, u"Pau"_qs}));
    // The team object keeps its squad, cleaned in place, and its other members as sent; its
    // own name is the load's to clean.
    const QJsonObject team = e.team.toObject();
    QCOMPARE(nombres(team[u"plantilla"].toArray()),
             (QStringList{u"Ana María"_qs, u"L Gil"_qs, u"Eva"_qs, u"Pau"_qs, u"Rui"_qs}));
    QCOMPARE(team[u"camiseta_rgb"].toString(), u"#FFFF00"_qs);
    QCOMPARE(team[u"nombre_equipo"].toString(), u"Burnaleda  C.F."_qs);
    // These two still hold what llena put there, so the team reply did not reach them.
    QCOMPARE(e.lastJor, u"9"_qs);
    QCOMPARE(e.partidos, arrayDe(R"([{"previo":"si"}])"));

    // A second reply replaces the squad rather than adding to it.
    QVERIFY(e.setTeam(u"{\"datos\":[{\"plantilla\":[]}]}"_qs));
    QVERIFY(e.jugadores.isEmpty());
    QVERIFY(e.tecnicos.isEmpty());
}

// Members are sorted as they are read, so a failure part way leaves the earlier ones in place:
// "A." is already a player named A and B already staff when the array ["C"] is met. The team
// itself becomes an empty object, so the two lists can hold members that the team does not; the
// return value is what tells the caller.
void TestEquipo::setTeam_failurePartWay_keepsMembersAlreadySorted() {
    Equipo e;
    const QByteArray cuerpo = R"({"datos":[{"plantilla":[
          {"nombre_jugador":"A.","es_jugador":"1"},
          {"nombre_jugador":"B","es_jugador":"0"},
          {"nombre_jugador":["C"],"es_jugador":"1"}]}]})";
    QVERIFY(!e.setTeam(QString::fromUtf8(cuerpo)));
    QCOMPARE(e.team, QJsonValue(QJsonObject()));
    QCOMPARE(e.jugadores.size(), 1);
    QCOMPARE(e.jugadores.at(0).toObject().value(u"nombre_jugador").toString(), u"A"_qs);
    QCOMPARE(e.tecnicos.size(), 1);
}

// The flag ok says whether datos was text, not whether it was a number: "abc" returns true and
// still gives "1", while the number 12 returns false.
void TestEquipo::setLastJor_data() {
    QTest::addColumn<QByteArray>("cuerpo");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("ultima");

    QTest::newRow("number text") << QByteArray(R"({"datos":"12"})") << true << "12";
    QTest::newRow("text that is no number") << QByteArray(R"({"datos":"abc"})") << true << "1";
    QTest::newRow("empty text") << QByteArray(R"({"datos":""})") << true << "1";
    // There is no lower limit: a negative number is kept as it came.
    QTest::newRow("negative number text") << QByteArray(R"({"datos":"-3"})") << true << "-3";
    // The text is not trimmed, so " 12" does not count as a number and falls back to "1".
    QTest::newRow("blanks around the digits") << QByteArray(R"({"datos":" 12"})") << true << "1";
    QTest::newRow("beyond 64 bits")
        << QByteArray(R"({"datos":"99999999999999999999999"})") << true << "1";
    QTest::newRow("JSON number") << QByteArray(R"({"datos":12})") << false << "1";
    QTest::newRow("null") << QByteArray(R"({"datos":null})") << false << "1";
    QTest::newRow("not JSON") << QByteArray("12") << false << "1";
}

void TestEquipo::setLastJor() {
    QFETCH(QByteArray, cuerpo);
    QFETCH(bool, ok);
    QFETCH(QString, ultima);
    Equipo e;
    e.lastJor = u"30"_qs;
    e.jornada = u"5"_qs; // as the matchday selector may have left it
    // The selected matchday follows the last one: with "12", the 30 and the 5 set above both
    // become "12".
    QCOMPARE(e.setLastJor(QString::fromUtf8(cuerpo)), ok);
    QCOMPARE(e.lastJor, ultima);
    QCOMPARE(e.jornada, ultima);
}

// The test class is declared in a .cpp file, so the moc output has to be included at the end for
// its Q_OBJECT to link.
QTEST_GUILESS_MAIN(TestEquipo)
#include "test_equipo.moc"
