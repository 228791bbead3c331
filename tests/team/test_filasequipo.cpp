/*
 * Checks the functions that turn the server-style JSON of a team page into row values, with no
 * widget involved. Each case parses JSON text through objeto or lista, or takes plain values from
 * a data table, calls one function and compares the result, often flattened into a short string so
 * that a whole row is checked at once. A theme runs through the cases: a value of the wrong JSON
 * type reads as empty text, save for a few person fields that also accept numbers. No state is
 * shared between the cases, so their order does not matter.
 */
#include "team/filasequipo.h"

#include <QJsonDocument>
#include <QTest>

#include <optional>

// Data tables store a column's values through Qt's meta type system, so the optional must be known
// to it before addColumn and QFETCH name it. The macro has to stand at global scope, outside the
// unnamed namespace below.
Q_DECLARE_METATYPE(std::optional<double>)

namespace {

// Text that does not parse, or whose top level is no object, gives an empty object and no error. A
// typo in a test's JSON therefore shows up as empty fields in the comparison.
QJsonObject objeto(const QByteArray &json) {
    return QJsonDocument::fromJson(json).object();
}

// Same rule as objeto: bad JSON or a top level that is no array gives an empty array.
QJsonArray lista(const QByteArray &json) {
    return QJsonDocument::fromJson(json).array();
}

// Widths and colours of the boxes, e.g. "FFFF0000:8 FF00FF00:8".
QString describe(const QList<MuestraColor> &muestras) {
    QStringList r;
    for (const MuestraColor &m : muestras)
        r << QString::number(m.argb, 16).toUpper() + u':' + QString::number(m.ancho);
    // An empty list joins to empty text, which is how the "no box" rows expect it. Number
    // conversion pads nothing, so a colour shows eight digits only when its top digit is not zero.
    return r.join(u' ');
}

} // namespace

// QTest runs a slot ending in _data before the slot of the same name and then calls the latter
// once per row. The pairing is by name alone, so both must be renamed together.
class TestFilasEquipo : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void etiquetaCompeticion_cutsBeforeHyphenAndLongLabels_data();
    void etiquetaCompeticion_cutsBeforeHyphenAndLongLabels();
    void opcionesCompeticion_valueIsGroupLabelIsCut();
    void competicionesPagina_otherTeamOnlyItsGroup_data();
    void competicionesPagina_otherTeamOnlyItsGroup();
    void saltoUltimaJornada_movesOnlyToLateMatchdayFound_data();
    void saltoUltimaJornada_movesOnlyToLateMatchdayFound();
    void muestrasColor_boxesShareSixteenUnits_data();
    void muestrasColor_boxesShareSixteenUnits();
    void filaPartido_readsTextsAndMarksOwnSide_data();
    void filaPartido_readsTextsAndMarksOwnSide();
    void tieneDetalles_needsTimeAndIdentifier_data();
    void tieneDetalles_needsTimeAndIdentifier();
    void seLista_filtersByCompetitionPart_data();
    void seLista_filtersByCompetitionPart();
    void filasClasificacion_marksOwnTeamByText();
    void filasGoleadorPersonaJornada_readByKey();
    void filasEquipacion_threePartsEvenWithoutTeam_data();
    void filasEquipacion_threePartsEvenWithoutTeam();
};

// The cut at the hyphen comes first and the length limit applies to what is left. A part of up to
// 22 characters stays whole; a longer one keeps 18 and gains three dots, 21 in all.
void TestFilasEquipo::etiquetaCompeticion_cutsBeforeHyphenAndLongLabels_data() {
    QTest::addColumn<QString>("cmpnom");
    QTest::addColumn<QString>("etiqueta");
    // The whole name has 35 characters, but the part before the hyphen has 17, trailing space
    // included, so no dots are added.
    QTest::newRow("before first hyphen, spaces kept") << "Primera Regional - Grupo 2 - Fase 1"
                                                      << "Primera Regional ";
    QTest::newRow("no hyphen: whole") << "Copa Federación"
                                      << "Copa Federación";
    // With its "-X" the name has 24 characters; only the 22 before the hyphen count against the
    // limit.
    QTest::newRow("22 characters: whole") << "Liga Juvenil Preferent-X"
                                          << "Liga Juvenil Preferent";
    QTest::newRow("23 characters: 18 and dots") << "Liga Juvenil Preferente-X"
                                                << "Liga Juvenil Prefe...";
    QTest::newRow("long without hyphen") << "Campeonato Regional de Invierno"
                                         << "Campeonato Regiona...";
    // An empty part is accepted as the label; there is no fallback to the whole name.
    QTest::newRow("hyphen first: empty") << "-Grupo"
                                         << "";
    QTest::newRow("empty") << ""
                           << "";
}

void TestFilasEquipo::etiquetaCompeticion_cutsBeforeHyphenAndLongLabels() {
    QFETCH(QString, cmpnom);
    QFETCH(QString, etiqueta);
    QCOMPARE(etiquetaCompeticion(cmpnom), etiqueta);
}

// The group identifier is passed on as it is, while the name goes through the same cut as
// etiquetaCompeticion.
void TestFilasEquipo::opcionesCompeticion_valueIsGroupLabelIsCut() {
    const auto opciones = opcionesCompeticion(lista(R"([
        {"id_grupo":"45","cmpnom":"Primera Regional - Grupo 2"},
        {"id_grupo":"46","cmpnom":"Campeonato Regional de Invierno"},
        {"id_grupo":47,"cmpnom":null},
        "not an object"])"));
    // Bad entries are kept as empty options, not dropped, so an option's index is still its index
    // in the JSON array.
    QCOMPARE(opciones.size(), 4);
    QCOMPARE(opciones[0].idGrupo, u"45"_qs);
    QCOMPARE(opciones[0].etiqueta, u"Primera Regional "_qs);
    QCOMPARE(opciones[1].etiqueta, u"Campeonato Regiona..."_qs);
    // Values that are no text read as empty: such an entry cannot be picked.
    QCOMPARE(opciones[2].idGrupo, QString());
    QCOMPARE(opciones[2].etiqueta, QString());
    QCOMPARE(opciones[3].idGrupo, QString());
    // One name per entry here too, uncut, with empty text for a number or a missing key. The extra
    // parentheses keep the commas inside the braces from splitting the macro's arguments.
    QCOMPARE(nombresCompeticion(lista(R"([{"cmpnom":"Liga"},{"cmpnom":3},{}])")),
             (QStringList{u"Liga"_qs, QString(), QString()}));
}

// For a club team the club's list comes back unchanged and the group is ignored. For another team
// the result is a single competition, whose name comes from the club's list if the group is there
// and otherwise from the record's own name.
void TestFilasEquipo::competicionesPagina_otherTeamOnlyItsGroup_data() {
    QTest::addColumn<bool>("delClub");
    QTest::addColumn<QString>("idGrupo");
    QTest::addColumn<QStringList>("competiciones"); // "id_grupo cmpnom"
    QTest::newRow("club team: all of the club's")
        << true << "45"
        << QStringList{u"45 Primera - Grupo 2"_qs, u"46 Copa - Fase 1"_qs, u" Otra"_qs};
    QTest::newRow("other team: only its group, named by the club's list")
        << false << "46" << QStringList{u"46 Copa - Fase 1"_qs};
    QTest::newRow("other team, group not in the list: the record's name")
        << false << "50" << QStringList{u"50 Liga de la trayectoria"_qs};
    // The list holds 47 as a number, which does not match the text "47". The name "Otra" is
    // therefore passed over and the record's name is used.
    QTest::newRow("group id a number in the list is not the text")
        << false << "47" << QStringList{u"47 Liga de la trayectoria"_qs};
}

void TestFilasEquipo::competicionesPagina_otherTeamOnlyItsGroup() {
    QFETCH(bool, delClub);
    QFETCH(QString, idGrupo);
    QFETCH(QStringList, competiciones);
    const QJsonArray club = lista(R"([{"id_grupo":"45","cmpnom":"Primera - Grupo 2"},
                                      {"id_grupo":"46","cmpnom":"Copa - Fase 1"},
                                      {"id_grupo":47,"cmpnom":"Otra"}])");
    QStringList r;
    // Reading with toString turns the number 47 into empty text, hence the expected " Otra" with
    // nothing before the space.
    for (const QJsonValue &v :
         competicionesPagina(club, delClub, idGrupo, u"Liga de la trayectoria"_qs))
        r << v[u"id_grupo"].toString() + u' ' + v[u"cmpnom"].toString();
    QCOMPARE(r, competiciones);
}

// The expected jump is (index - 0.5) * extension / entries, where index is the position of lastJor
// in the list. With 20 entries and an extension of 2000 a step is 100, so index 11 gives 1050. No
// value means that the list stays where it is, which differs from a jump to 0.
void TestFilasEquipo::saltoUltimaJornada_movesOnlyToLateMatchdayFound_data() {
    QTest::addColumn<QStringList>("jornadas");
    QTest::addColumn<QString>("lastJor");
    QTest::addColumn<double>("extension");
    QTest::addColumn<std::optional<double>>("salto");

    // Matchday n sits at index n - 1, so the rows can be worked out from lastJor alone.
    QStringList veinte;
    for (int j = 1; j <= 20; ++j)
        veinte << QString::number(j);
    QTest::newRow("lastJor 12 at index 11: 10.5 steps")
        << veinte << "12" << 2000.0 << std::optional<double>(10.5 * 100);
    QTest::newRow("lastJor 4 never moves") << veinte << "4" << 2000.0 << std::optional<double>();
    QTest::newRow("lastJor 1 never moves") << veinte << "1" << 2000.0 << std::optional<double>();
    // Together with the row for 4 this fixes the threshold: index 4 gives 350, while matchday 4
    // gives no value although the list contains it.
    QTest::newRow("lastJor 5 is the first that moves")
        << veinte << "5" << 2000.0 << std::optional<double>(3.5 * 100);
    QTest::newRow("no entry of that matchday")
        << veinte << "25" << 2000.0 << std::optional<double>();
    QTest::newRow("empty list: no division by zero")
        << QStringList() << "12" << 2000.0 << std::optional<double>();
    QTest::newRow("lastJor not a number") << veinte << "doce" << 2000.0 << std::optional<double>();
    QTest::newRow("lastJor empty") << veinte << "" << 2000.0 << std::optional<double>();
    // "7" is at indexes 1 and 2. The first one counts: 0.5 * 400 / 4 = 50 would be wrong, as the
    // step is 100 and the jump is 0.5 of it.
    QTest::newRow("first entry of the matchday counts")
        << QStringList{u"3"_qs, u"7"_qs, u"7"_qs, u"8"_qs} << "7" << 400.0
        << std::optional<double>(0.5 * 100);
    // "07" at index 0 is passed over, so the match is at index 1. Compared as numbers it would be
    // index 0 and a jump of -50.
    QTest::newRow("compared as text")
        << QStringList{u"07"_qs, u"7"_qs} << "7" << 200.0 << std::optional<double>(0.5 * 100);
    // The negative value is returned unclamped, so a caller has to expect a target above the start
    // of the list.
    QTest::newRow("at index 0 goes above the top")
        << QStringList{u"9"_qs, u"10"_qs} << "9" << 200.0 << std::optional<double>(-0.5 * 100);
    // An extension of zero still yields a value, 0.0, because the matchday was found.
    QTest::newRow("nothing to scroll") << veinte << "12" << 0.0 << std::optional<double>(0.0);
}

void TestFilasEquipo::saltoUltimaJornada_movesOnlyToLateMatchdayFound() {
    QFETCH(QStringList, jornadas);
    QFETCH(QString, lastJor);
    QFETCH(double, extension);
    QFETCH(std::optional<double>, salto);
    const std::optional<double> r = saltoUltimaJornada(jornadas, lastJor, extension);
    // A failed comparison leaves the function, so past this line r holds a value exactly when
    // salto does and the dereference below never meets an empty optional.
    QCOMPARE(r.has_value(), salto.has_value());
    if (salto)
        QCOMPARE(*r, *salto);
}

// Sixteen units are divided by the number of parts between slashes, counted before any part is
// rejected. Each part loses its first character and the rest is read as hexadecimal, with full
// opacity for six digits.
void TestFilasEquipo::muestrasColor_boxesShareSixteenUnits_data() {
    QTest::addColumn<QString>("colores");
    QTest::addColumn<QString>("cajas");
    // Formatted by the same call as in describe, so both sides round 16 / 3 to the same digits.
    const QString tercio = QString::number(16.0 / 3);
    QTest::newRow("one colour") << "#FF0000"
                                << "FFFF0000:16";
    QTest::newRow("two colours") << "#FF0000/#00FF00"
                                 << "FFFF0000:8 FF00FF00:8";
    QTest::newRow("three colours")
        << "#FF0000/#00ff00/#0000FF"
        << "FFFF0000:" + tercio + " FF00FF00:" + tercio + " FF0000FF:" + tercio;
    QTest::newRow("any marker character") << "x123456"
                                          << "FF123456:16";
    QTest::newRow("empty text: no box") << ""
                                        << "";
    QTest::newRow("not hexadecimal: no box") << "#GG0000"
                                             << "";
    // Two parts make each box 8 wide. "azul" yields no box, and the red one does not grow to 16 to
    // fill the gap.
    QTest::newRow("bad part: the others keep their width") << "#FF0000/azul"
                                                           << "FFFF0000:8";
    QTest::newRow("marker alone") << "#"
                                  << "";
    // The empty middle part still counts: three parts, two boxes, each a third wide.
    QTest::newRow("empty part") << "#FF0000//#0000FF"
                                << "FFFF0000:" + tercio + " FF0000FF:" + tercio;
    // A number parser that accepts signs would read "-12345" as a value; here it must give no box.
    QTest::newRow("sign is no digit") << "#-12345"
                                      << "";
    // The two leading digits end up as the alpha, 80, in place of the FF given to six digits.
    QTest::newRow("eight digits keep the low 32 bits") << "#80FF0000"
                                                       << "80FF0000:16";
    QTest::newRow("too many digits") << "#1234567890ABCDEF"
                                     << "";
}

void TestFilasEquipo::muestrasColor_boxesShareSixteenUnits() {
    QFETCH(QString, colores);
    QFETCH(QString, cajas);
    QCOMPARE(describe(muestrasColor(colores)), cajas);
}

// Each side is written as name, space, result, with a star in front when it is the own team; a bar
// separates home from away. The own team is "123" throughout.
void TestFilasEquipo::filaPartido_readsTextsAndMarksOwnSide_data() {
    QTest::addColumn<QByteArray>("entrada");
    QTest::addColumn<QString>("lineas");
    QTest::newRow("own team at home")
        << QByteArray(R"({"id_local":"123","nombre_local":"Burnaleda","resultado_local":"2",
                          "id_visitante":"8","nombre_visitante":"Sur","resultado_visitante":"1"})")
        << "*Burnaleda 2|Sur 1";
    QTest::newRow("own team away")
        << QByteArray(R"({"id_local":"8","nombre_local":"Sur","resultado_local":"-",
                          "id_visitante":"123","nombre_visitante":"Burnaleda",
                          "resultado_visitante":"-"})")
        << "Sur -|*Burnaleda -";
    QTest::newRow("two other teams: no highlight")
        << QByteArray(R"({"id_local":"8","nombre_local":"Sur","resultado_local":"0",
                          "id_visitante":"9","nombre_visitante":"Norte",
                          "resultado_visitante":"0"})")
        << "Sur 0|Norte 0";
    // The number 123 does not equal the text "123", so there is no star, and the result -1 reads
    // as empty, which leaves the space after the name.
    QTest::newRow("number identifier is not the text")
        << QByteArray(R"({"id_local":123,"nombre_local":"Burnaleda","resultado_local":-1,
                          "id_visitante":"8","nombre_visitante":"Sur","resultado_visitante":"1"})")
        << "Burnaleda |Sur 1";
    QTest::newRow("missing members read empty") << QByteArray("{}") << " | ";
}

void TestFilasEquipo::filaPartido_readsTextsAndMarksOwnSide() {
    QFETCH(QByteArray, entrada);
    QFETCH(QString, lineas);
    const FilaPartido f = filaPartido(objeto(entrada), u"123"_qs);
    // The return type is spelled out so that the lambda yields a QString even where + builds a
    // lazy QStringBuilder expression.
    auto linea = [](const LadoPartido &l) -> QString {
        return (l.propio ? u"*"_qs : QString()) + l.nombre + u' ' + l.resultado;
    };
    QCOMPARE(linea(f.local) + u'|' + linea(f.visitante), lineas);
    // The row keeps the whole JSON object it was made from, unchanged.
    QCOMPARE(f.entrada, objeto(entrada));
}

// Details need both a date with a time and a usable identifier, but the note in the subtitle
// depends on the date alone. A match with a time and no identifier thus has no details and shows
// no note.
void TestFilasEquipo::tieneDetalles_needsTimeAndIdentifier_data() {
    QTest::addColumn<QString>("fecha");
    QTest::addColumn<QString>("idPartido"); // "(none)": missing
    QTest::addColumn<bool>("detalles");
    QTest::addColumn<QString>("subtitulo");
    const QString nota = u" No hay detalles de este encuentro"_qs;
    QTest::newRow("time and identifier") << "15/10/2023 17:30"
                                         << "3401" << true << "15/10/2023 17:30";
    // In both tabs: "-1" names no match.
    QTest::newRow("identifier -1") << "15/10/2023 17:30"
                                   << "-1" << false << "15/10/2023 17:30";
    QTest::newRow("Fecha indeterminada") << "Fecha indeterminada"
                                         << "3401" << false << "Fecha indeterminada" + nota;
    QTest::newRow("time to be decided") << "15/10/2023 por determinar."
                                        << "3401" << false << "15/10/2023 por determinar." + nota;
    QTest::newRow("date without time") << "15/10/2023"
                                       << "3401" << false << "15/10/2023" + nota;
    QTest::newRow("no identifier") << "15/10/2023 17:30"
                                   << "(none)" << false << "15/10/2023 17:30";
    QTest::newRow("identifier not text") << "15/10/2023 17:30"
                                         << "(number)" << false << "15/10/2023 17:30";
}

void TestFilasEquipo::tieneDetalles_needsTimeAndIdentifier() {
    QFETCH(QString, fecha);
    QFETCH(QString, idPartido);
    QFETCH(bool, detalles);
    QFETCH(QString, subtitulo);
    QJsonObject o{{u"fecha"_qs, fecha}};
    // The column can hold only text, so two marker words select other shapes: "(number)" inserts
    // 3401 as a JSON number, and "(none)" leaves the key out.
    if (idPartido == u"(number)")
        o.insert(u"id_partido"_qs, 3401);
    else if (idPartido != u"(none)")
        o.insert(u"id_partido"_qs, idPartido);
    const FilaPartido f = filaPartido(o, u"123"_qs);
    QCOMPARE(f.tieneDetalles(), detalles);
    QCOMPARE(f.subtituloPartidos(), subtitulo);
}

// With two or more competitions, a match is listed if the part of its competition before the
// hyphen, quotes removed, occurs in the selected name. With one or none the filter is skipped.
void TestFilasEquipo::seLista_filtersByCompetitionPart_data() {
    QTest::addColumn<QString>("competicionPartido");
    QTest::addColumn<int>("competiciones");
    QTest::addColumn<QString>("nombreCompeticion");
    QTest::addColumn<bool>("listado");
    QTest::newRow("same competition")
        << "Primera Regional - Grupo 2" << 2 << "Primera Regional - Grupo 2" << true;
    QTest::newRow("other competition")
        << "Copa Federación - Fase 1" << 2 << "Primera Regional - Grupo 2" << false;
    // The match is reduced to "Copa Federación ", which occurs in "Copa Federación - Final"
    // although the phases differ.
    QTest::newRow("quotes removed")
        << R"("Copa" Federación - Fase 1)" << 2 << "Copa Federación - Final" << true;
    QTest::newRow("one competition lists all")
        << "Copa Federación - Fase 1" << 1 << "Primera Regional - Grupo 2" << true;
    QTest::newRow("no competition lists all") << "Copa" << 0 << "" << true;
    // "Copa" does not occur in an empty name, so a selection without a name hides the match
    // instead of turning the filter off.
    QTest::newRow("empty selected name lists nothing") << "Copa" << 2 << "" << false;
    QTest::newRow("missing competition: empty part is in any name")
        << "" << 2 << "Primera Regional" << true;
}

void TestFilasEquipo::seLista_filtersByCompetitionPart() {
    QFETCH(QString, competicionPartido);
    QFETCH(int, competiciones);
    QFETCH(QString, nombreCompeticion);
    QFETCH(bool, listado);
    const FilaPartido f = filaPartido({{u"nombre_competicion"_qs, competicionPartido}}, u"123"_qs);
    QCOMPARE(f.seLista(competiciones, nombreCompeticion), listado);
}

// The own team is recognised by comparing identifiers as text; the third entry, with the number
// 123, is not marked.
void TestFilasEquipo::filasClasificacion_marksOwnTeamByText() {
    const auto filas = filasClasificacion(lista(R"([
        {"id_equipo":"8","posicion":"1","nombre_equipo":"Sur","puntos":"30","jugados":"12",
         "ganados":"10","perdidos":"2","goles_a_favor":"25","goles_en_contra":"9"},
        {"id_equipo":"123","posicion":"2","nombre_equipo":"Burnaleda","puntos":"28"},
        {"id_equipo":123,"posicion":3}])"),
                                          u"123"_qs);
    QCOMPARE(filas.size(), 3);
    // All nine texts are compared in one list, so two fields swapped while reading would show up
    // as a difference.
    const FilaClasificacion &f = filas[0];
    QCOMPARE((QStringList{f.idEquipo, f.posicion, f.nombre, f.puntos, f.jugados, f.ganados,
                          f.perdidos, f.golesFavor, f.golesContra}),
             (QStringList{u"8"_qs, u"1"_qs, u"Sur"_qs, u"30"_qs, u"12"_qs, u"10"_qs, u"2"_qs,
                          u"25"_qs, u"9"_qs}));
    QVERIFY(!filas[0].propio);
    QVERIFY(filas[1].propio);
    QCOMPARE(filas[1].jugados, QString());
    QVERIFY(!filas[2].propio);
    QCOMPARE(filas[2].posicion, QString());
}

// Scorers and persons are more lenient than the other rows: identifier and name also accept a
// whole number and turn it into text.
void TestFilasEquipo::filasGoleadorPersonaJornada_readByKey() {
    const auto goleadores = filasGoleador(lista(R"([
        {"posicion":"1","goles":"14","id_jugador":"77","nombre_jugador":"J. Gil",
         "nombre_equipo":"Sur"},
        {"posicion":"2","goles":9},
        {"id_jugador":55001,"nombre_jugador":7}])"));
    QCOMPARE(goleadores.size(), 3);
    QCOMPARE((QStringList{goleadores[0].posicion, goleadores[0].nombre, goleadores[0].equipo,
                          goleadores[0].goles, goleadores[0].idJugador}),
             (QStringList{u"1"_qs, u"J. Gil"_qs, u"Sur"_qs, u"14"_qs, u"77"_qs}));
    // The leniency does not extend to the goals: the number 9 reads as empty.
    QCOMPARE(goleadores[1].goles, QString());
    // A person sent with number fields can still be opened.
    QCOMPARE(goleadores[2].idJugador, u"55001"_qs);
    QCOMPARE(goleadores[2].nombre, u"7"_qs);

    const auto personas = filasPersona(lista(R"([{"nombre_jugador":"Ana","id_jugador":"5"},{},
                                                 {"nombre_jugador":"Eva","id_jugador":55001},
                                                 {"nombre_jugador":"Sol","id_jugador":5.5}])"));
    QCOMPARE(personas.size(), 4);
    QCOMPARE(personas[0].nombre, u"Ana"_qs);
    QCOMPARE(personas[0].idJugador, u"5"_qs);
    QCOMPARE(personas[1].idJugador, QString());
    QCOMPARE(personas[2].idJugador, u"55001"_qs);
    // 5.5 is not a whole number, so it gives no identifier.
    QCOMPARE(personas[3].idJugador, QString());

    const auto jornadas = filasJornada(lista(R"([{"jornada":"3","fecha":"2023-09-24"},
                                                 {"jornada":4}])"));
    QCOMPARE(jornadas[0].etiqueta(), u"Jornada 3 (2023-09-24)"_qs);
    // Matchdays take text only; the number 4 reads as empty.
    QCOMPARE(jornadas[1].jornada, QString());
}

// Each part is written as label, colours and description, separated by bars. The three labels
// appear in fixed order whatever the input is, so only the values can be empty.
void TestFilasEquipo::filasEquipacion_threePartsEvenWithoutTeam_data() {
    QTest::addColumn<QJsonValue>("team");
    QTest::addColumn<QStringList>("partes");
    const QStringList vacias{u"Camiseta:||"_qs, u"Pantalón:||"_qs, u"Medias:||"_qs};
    // The colours of "medias" stay one text with its slash; splitting is left to muestrasColor.
    QTest::newRow("kit members") << QJsonValue(
                                        objeto(R"({"camiseta":"Blanca","camiseta_rgb":"#FFFFFF",
                                 "pantalon":"Negro","pantalon_rgb":"#000000",
                                 "medias":"Rayas","medias_rgb":"#FF0000/#0000FF"})"))
                                 << QStringList{u"Camiseta:|#FFFFFF|Blanca"_qs,
                                                u"Pantalón:|#000000|Negro"_qs,
                                                u"Medias:|#FF0000/#0000FF|Rayas"_qs};
    // An undefined value is a different input from the empty object in the next row; both must
    // give the same three empty parts.
    QTest::newRow("team never loaded") << QJsonValue(QJsonValue::Undefined) << vacias;
    QTest::newRow("team could not be decoded") << QJsonValue(QJsonObject()) << vacias;
    QTest::newRow("values that are not text")
        << QJsonValue(objeto(R"({"camiseta":1,"camiseta_rgb":null,"medias":["x"]})")) << vacias;
}

void TestFilasEquipo::filasEquipacion_threePartsEvenWithoutTeam() {
    QFETCH(QJsonValue, team);
    QFETCH(QStringList, partes);
    QStringList r;
    for (const FilaEquipacion &f : filasEquipacion(team))
        r << f.etiqueta + u'|' + f.colores + u'|' + f.descripcion;
    QCOMPARE(r, partes);
}

// Runs the cases without creating an application object, so code tested here must not depend on
// one. The moc include after it is needed because the Q_OBJECT class is defined in a source file.
QTEST_APPLESS_MAIN(TestFilasEquipo)
#include "test_filasequipo.moc"
