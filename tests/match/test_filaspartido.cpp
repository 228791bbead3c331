/*
 * Checks the functions that turn a match's stored JSON into the texts, icons and flags that the
 * match page shows. They are called directly with hand-made values, so neither a server nor a load
 * takes part. Most tests are tables that start from a good row and vary one field, often its JSON
 * kind, because missing, null, empty and numeric values do not all read alike. The expected texts
 * pin those differences down.
 */
#include "match/filaspartido.h"
#include "partidoprueba.h"

#include <QTest>

// The icon lists are test data columns, which Qt Test stores through the meta-type system.
Q_DECLARE_METATYPE(IconoTarjeta)

class TestFilasPartido : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void horaPartido_dropsOnlySeconds_data();
    void horaPartido_dropsOnlySeconds();
    void cabecera_missingOrOtherKinds_readAsEmpty();
    void partidoVisible_needsLoadedPreview_data();
    void partidoVisible_needsLoadedPreview();
    void campo_presentMeansNotNull_data();
    void campo_presentMeansNotNull();
    void filaAlineado_numberMarkersAndKind_data();
    void filaAlineado_numberMarkersAndKind();
    void filaGol_minuteAndComment_data();
    void filaGol_minuteAndComment();
    void filasTarjetas_iconFromTypeAndEarlierCards_data();
    void filasTarjetas_iconFromTypeAndEarlierCards();
    void filasTarjetas_piecesOfTheLine();
    void filaCambio_numbersAlwaysWritten_data();
    void filaCambio_numbersAlwaysWritten();
    void direccionMapa_onlyWebAddressesWithHost_data();
    void direccionMapa_onlyWebAddressesWithHost();
};

// Only a time made of hours, minutes and two-digit seconds is shortened; anything else must come
// back unchanged.
void TestFilasPartido::horaPartido_dropsOnlySeconds_data() {
    QTest::addColumn<QString>("hora");
    QTest::addColumn<QString>("mostrada");
    QTest::newRow("hours, minutes, seconds") << "17:30:00"
                                             << "17:30";
    QTest::newRow("one-digit hour with seconds") << "9:30:00"
                                                 << "9:30";
    QTest::newRow("hours and minutes: whole") << "17:30"
                                              << "17:30";
    QTest::newRow("4 characters") << "1730"
                                  << "1730";
    // Seven characters, just like "9:30:00", so the length alone cannot decide whether there are
    // seconds to cut.
    QTest::newRow("longer, no seconds: whole") << "17:30 h"
                                               << "17:30 h";
    QTest::newRow("words: whole") << "Por determinar"
                                  << "Por determinar";
    // Starts like a full time but goes on after the seconds, so a match on the beginning is not
    // enough.
    QTest::newRow("seconds and more: whole") << "17:30:00.000"
                                             << "17:30:00.000";
    QTest::newRow("empty") << ""
                           << "";
}

void TestFilasPartido::horaPartido_dropsOnlySeconds() {
    QFETCH(QString, hora);
    QFETCH(QString, mostrada);
    QCOMPARE(horaPartido(hora), mostrada);
}

// Mixes a number, a null and absent fields. The header reads only texts: the score 2 and the time
// 1730 come out empty, whereas the rows for people and goals turn whole numbers into text.
void TestFilasPartido::cabecera_missingOrOtherKinds_readAsEmpty() {
    Partido p(QJsonObject{{"id_partido", "55"}, {"resultado_local", 2}});
    p.estado = 0;
    p.previa = QJsonObject{{"nombre_local", "Local"}, {"hora", 1730}, {"fecha", QJsonValue::Null}};
    const CabeceraPartido c = cabeceraPartido(p);
    QCOMPARE(c.nombreLocal, u"Local"_qs);
    for (const QString &vacio : {c.fecha, c.hora, c.imagenLocal, c.imagenVisitante,
                                 c.nombreVisitante, c.resultadoLocal, c.resultadoVisitante})
        QCOMPARE(vacio, QString());
    // Only the text "-" means there is no result yet.
    QCOMPARE(c.separador, u"-"_qs);
}

// Visible takes both an `estado` of 0 and a preview that is not empty.
void TestFilasPartido::partidoVisible_needsLoadedPreview_data() {
    QTest::addColumn<qint64>("estado");
    QTest::addColumn<QJsonObject>("previa");
    QTest::addColumn<bool>("visible");
    QTest::newRow("loaded") << 0ll << prueba::previa() << true;
    // The state a load leaves behind when, for example, the home name is a number: `estado` 0 with
    // nothing stored.
    QTest::newRow("loaded, preview dropped") << 0ll << QJsonObject() << false;
    QTest::newRow("no home team name") << 1ll << QJsonObject() << false;
    QTest::newRow("loading") << 2ll << QJsonObject() << false;
    QTest::newRow("never loaded") << -1ll << QJsonObject() << false;
}

void TestFilasPartido::partidoVisible_needsLoadedPreview() {
    QFETCH(qint64, estado);
    QFETCH(QJsonObject, previa);
    QFETCH(bool, visible);
    Partido p(prueba::entrada());
    p.estado = estado;
    p.previa = previa;
    QCOMPARE(partidoVisible(p), visible);
}

// A field counts as present when it exists and is not null, whatever its kind. The title changes
// only when all three are absent.
void TestFilasPartido::campo_presentMeansNotNull_data() {
    QTest::addColumn<QJsonObject>("previa");
    QTest::addColumn<QString>("titulo");
    QTest::addColumn<QStringList>("partes"); // estadio, direccion, mapa; "-" for absent

    QTest::newRow("all three") << QJsonObject{{"nombre_estadio", "E"},
                                              {"direccion", "D"},
                                              {"google_maps", "M"}}
                               << "Campo de juego" << QStringList{"E", "D", "M"};
    QTest::newRow("only the map") << QJsonObject{{"google_maps", "M"}, {"direccion", QJsonValue()}}
                                  << "Campo de juego" << QStringList{"-", "-", "M"};
    // Present but not a text, so the stadium is an empty string and not an absent one; that is
    // enough to keep the normal title.
    QTest::newRow("a number is present, read as empty")
        << QJsonObject{{"nombre_estadio", 3}} << "Campo de juego" << QStringList{"", "-", "-"};
    QTest::newRow("empty text is present")
        << QJsonObject{{"direccion", ""}} << "Campo de juego" << QStringList{"-", "", "-"};
    QTest::newRow("none") << QJsonObject{} << "Sin información del campo"
                          << QStringList{"-", "-", "-"};
    QTest::newRow("all null") << QJsonObject{{"nombre_estadio", QJsonValue()},
                                             {"direccion", QJsonValue()},
                                             {"google_maps", QJsonValue()}}
                              << "Sin información del campo" << QStringList{"-", "-", "-"};
}

void TestFilasPartido::campo_presentMeansNotNull() {
    QFETCH(QJsonObject, previa);
    QFETCH(QString, titulo);
    QFETCH(QStringList, partes);
    const CampoPartido c = campoPartido(previa);
    QCOMPARE(c.titulo, titulo);
    // Writes an absent part as "-" so that it stays distinct from a part that is present but
    // empty.
    auto parte = [](const std::optional<QString> &v) { return v ? *v : u"-"_qs; };
    QCOMPARE((QStringList{parte(c.estadio), parte(c.direccion), parte(c.mapa)}), partes);
}

// Each row lists the fields to change in the entry of Ana, number 9, and the line and kind
// expected from it.
void TestFilasPartido::filaAlineado_numberMarkersAndKind_data() {
    QTest::addColumn<QJsonObject>("cambios");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("esJugador");
    // A marker of its own is needed because null is itself a value under test. The test body
    // compares with the same text, so both have to change together.
    const QString quita = u"<quita>"_qs; // the member is removed

    QTest::newRow("player") << QJsonObject{} << "9 Ana" << true;
    QTest::newRow("captain and goalkeeper")
        << QJsonObject{{"es_capitan", "1"}, {"es_portero", "1"}} << "9 Ana (C) (P)" << true;
    // Only the text "1" sets a marker; the number 1 and `true` do not.
    QTest::newRow("flags as numbers")
        << QJsonObject{{"es_capitan", 1}, {"es_portero", true}} << "9 Ana" << true;
    // Number 0 is what marks a member of staff. A number that is absent, null or has a fraction is
    // also left out of the line, but the person remains a player.
    QTest::newRow("shirt number 0: no number, staff")
        << QJsonObject{{"dorsal", "0"}} << "Ana" << false;
    QTest::newRow("shirt number absent: a player")
        << QJsonObject{{"dorsal", quita}} << "Ana" << true;
    QTest::newRow("shirt number the number 0: as the text, staff")
        << QJsonObject{{"dorsal", 0}} << "Ana" << false;
    QTest::newRow("shirt number a number") << QJsonObject{{"dorsal", 7}} << "7 Ana" << true;
    QTest::newRow("shirt number with a fraction: left out")
        << QJsonObject{{"dorsal", 7.5}} << "Ana" << true;
    QTest::newRow("shirt number null: a player")
        << QJsonObject{{"dorsal", QJsonValue::Null}} << "Ana" << true;
    // The blank after the shirt number stays even though no name follows.
    QTest::newRow("name absent") << QJsonObject{{"nombre_jugador", quita}} << "9 " << true;
    QTest::newRow("id a number") << QJsonObject{{"id_jugador", 55001}} << "9 Ana" << true;
}

void TestFilasPartido::filaAlineado_numberMarkersAndKind() {
    QFETCH(QJsonObject, cambios);
    QFETCH(QString, texto);
    QFETCH(bool, esJugador);
    QJsonObject entrada = prueba::persona("1", "10", "Ana", "9");
    // Applies the row's changes to the good entry: the marker removes a field, any other value
    // replaces it.
    for (auto it = cambios.begin(); it != cambios.end(); ++it) {
        if (it.value() == QJsonValue(u"<quita>"_qs))
            entrada.remove(it.key());
        else
            entrada.insert(it.key(), it.value());
    }
    const FilaPersona f = filaAlineado(entrada);
    QCOMPARE(f.texto, texto);
    QCOMPARE(f.esJugador, esJugador);
    // The expected id follows from the input's kind: the number 55001 must read as its digits, and
    // the other rows keep the text "1".
    QCOMPARE(f.idJugador, entrada.value(u"id_jugador").isDouble() ? u"55001"_qs : u"1"_qs);
}

// A comment is shown from two characters on, after the minute: "p" is left out, "pp" gives "(min.
// 12'. pp)".
void TestFilasPartido::filaGol_minuteAndComment_data() {
    QTest::addColumn<QJsonObject>("gol");
    QTest::addColumn<QString>("texto");
    const QJsonObject base = prueba::gol("10", "1", "Ana", "9", "12");
    // Changes one field in a copy, so the rows do not affect each other.
    auto con = [&](const char *clave, const QJsonValue &v) {
        QJsonObject o = base;
        o.insert(QLatin1String(clave), v);
        return o;
    };
    QTest::newRow("empty comment") << base << "9 Ana (min. 12')";
    QTest::newRow("one character") << con("comentario", "p") << "9 Ana (min. 12')";
    QTest::newRow("two characters") << con("comentario", "pp") << "9 Ana (min. 12'. pp)";
    // The number is turned into "42" first and so passes the two-character limit.
    QTest::newRow("comment a number") << con("comentario", 42) << "9 Ana (min. 12'. 42)";
    QTest::newRow("comment null") << con("comentario", QJsonValue::Null) << "9 Ana (min. 12')";
    QTest::newRow("minute a number") << con("minuto", 12) << "9 Ana (min. 12')";
    QTest::newRow("shirt number 0") << con("dorsal", "0") << "Ana (min. 12')";
    QTest::newRow("shirt number a number") << con("dorsal", 7) << "7 Ana (min. 12')";
}

void TestFilasPartido::filaGol_minuteAndComment() {
    QFETCH(QJsonObject, gol);
    QFETCH(QString, texto);
    QCOMPARE(filaGol(gol).texto, texto);
    QCOMPARE(filaGol(gol).idJugador, u"1"_qs);
    // Run for each row: the id must also be read when it is a number.
    gol.insert(u"id_jugador", 55001);
    QCOMPARE(filaGol(gol).idJugador, u"55001"_qs);
}

// The icon depends on the card's type and, for a yellow, on whether the same player has a card
// earlier in the list. The order of the list therefore matters.
void TestFilasPartido::filasTarjetas_iconFromTypeAndEarlierCards_data() {
    QTest::addColumn<QJsonArray>("lado");
    QTest::addColumn<QList<IconoTarjeta>>("iconos");
    using prueba::tarjeta;
    const QString a = u"Tarjeta Amarilla"_qs, r = u"Tarjeta Roja"_qs;
    using I = IconoTarjeta;

    QTest::newRow("yellow") << QJsonArray{tarjeta("1", "A", "9", a, "10")} << QList<I>{I::Amarilla};
    QTest::newRow("second yellow")
        << QJsonArray{tarjeta("1", "A", "9", a, "10"), tarjeta("1", "A", "9", a, "50")}
        << QList<I>{I::Amarilla, I::SegundaAmarilla};
    // An earlier red counts as much as an earlier yellow.
    QTest::newRow("yellow after a red")
        << QJsonArray{tarjeta("1", "A", "9", r, "10"), tarjeta("1", "A", "9", a, "50")}
        << QList<I>{I::Roja, I::SegundaAmarilla};
    // Earlier cards change only the icon of a yellow.
    QTest::newRow("red after a yellow stays red")
        << QJsonArray{tarjeta("1", "A", "9", a, "10"), tarjeta("1", "A", "9", r, "50")}
        << QList<I>{I::Amarilla, I::Roja};
    QTest::newRow("yellows of two players")
        << QJsonArray{tarjeta("1", "A", "9", a, "10"), tarjeta("2", "B", "8", a, "50")}
        << QList<I>{I::Amarilla, I::Amarilla};
    // Players are matched by the raw JSON value, so the text "1" and the number 1 differ here,
    // although a row's `idJugador` gives both as text.
    QTest::newRow("same id as a number is another player")
        << QJsonArray{tarjeta("1", "A", "9", a, "10"), QJsonObject{{"id_jugador", 1}, {"tipo", a}}}
        << QList<I>{I::Amarilla, I::Amarilla};
    // Types are compared as exact texts. An unknown one, or one in other letter case, still
    // produces a row, but without an icon.
    QTest::newRow("another type") << QJsonArray{tarjeta("1", "A", "9", u"Tarjeta Azul"_qs, "10")}
                                  << QList<I>{I::Ninguno};
    QTest::newRow("type in other case")
        << QJsonArray{tarjeta("1", "A", "9", u"tarjeta roja"_qs, "10")} << QList<I>{I::Ninguno};
}

void TestFilasPartido::filasTarjetas_iconFromTypeAndEarlierCards() {
    QFETCH(QJsonArray, lado);
    QFETCH(QList<IconoTarjeta>, iconos);
    QList<IconoTarjeta> obtenidos;
    for (const FilaTarjeta &f : filasTarjetas(lado))
        obtenidos << f.icono;
    QCOMPARE(obtenidos, iconos);
}

// The line comes as separate words: the shirt number, if shown, then each word of the name. The
// card's type is kept as text even when there is no icon for it.
void TestFilasPartido::filasTarjetas_piecesOfTheLine() {
    const QList<FilaTarjeta> filas =
        filasTarjetas({prueba::tarjeta("1", "Ana María Gil", "9", "Tarjeta Azul", "34"),
                       prueba::tarjeta("3", "Mister", "0", "Tarjeta Roja", "90")});
    QCOMPARE(filas[0].palabras, (QStringList{"9", "Ana", "María", "Gil"}));
    QCOMPARE(filas[0].minuto, u"34"_qs);
    QCOMPARE(filas[0].tipo, u"Tarjeta Azul"_qs);
    QCOMPARE(filas[0].idJugador, u"1"_qs);
    QVERIFY(filas[0].esJugador);
    // A staff member's card: no number, and the person dialog opens as staff.
    QCOMPARE(filas[1].palabras, QStringList{"Mister"});
    QVERIFY(!filas[1].esJugador);

    // Numbers read as their decimal texts.
    const QList<FilaTarjeta> numeros = filasTarjetas({QJsonObject{{"id_jugador", 55001},
                                                                  {"nombre_jugador", "Ana"},
                                                                  {"dorsal", 7},
                                                                  {"tipo", "Tarjeta Roja"},
                                                                  {"minuto", 34}}});
    QCOMPARE(numeros[0].palabras, (QStringList{"7", "Ana"}));
    QCOMPARE(numeros[0].minuto, u"34"_qs);
    QCOMPARE(numeros[0].idJugador, u"55001"_qs);
}

// Here number 0 is written, unlike in the line-up, goal and card rows. Only a missing number is
// left out, together with its blank.
void TestFilasPartido::filaCambio_numbersAlwaysWritten_data() {
    QTest::addColumn<QJsonObject>("cambio");
    QTest::addColumn<QStringList>("textos"); // minute, in, out
    QTest::newRow("numbers") << prueba::cambio("2", "Marta", "14", "1", "Ana", "9", "60")
                             << QStringList{"60", "14 Marta", "9 Ana"};
    QTest::newRow("number 0 is written") << prueba::cambio("2", "Marta", "0", "1", "Ana", "0", "60")
                                         << QStringList{"60", "0 Marta", "0 Ana"};
    QTest::newRow("missing numbers and minute")
        << QJsonObject{{"nombre_entrante", "Marta"}, {"nombre_saliente", "Ana"}}
        << QStringList{"", "Marta", "Ana"};
    QTest::newRow("numbers as numbers")
        << QJsonObject{{"id_entrante", 2}, {"nombre_entrante", "Marta"}, {"dorsal_entrante", 14},
                       {"id_saliente", 1}, {"nombre_saliente", "Ana"},   {"dorsal_saliente", 0},
                       {"minuto", 60}}
        << QStringList{"60", "14 Marta", "0 Ana"};
}

void TestFilasPartido::filaCambio_numbersAlwaysWritten() {
    QFETCH(QJsonObject, cambio);
    QFETCH(QStringList, textos);
    const FilaCambio f = filaCambio(cambio);
    QCOMPARE((QStringList{f.minuto, f.entra.texto, f.sale.texto}), textos);
    // The row without ids has nothing to compare here.
    if (cambio.contains(u"id_entrante"))
        QCOMPARE((QStringList{f.entra.idJugador, f.sale.idJugador}), (QStringList{"2", "1"}));
    // Both are players in every row, also with shirt number 0, which would mean staff in a
    // line-up.
    QVERIFY(f.entra.esJugador);
    QVERIFY(f.sale.esJugador);
}

// An address is accepted only with the scheme http or https, in any letter case, and with a host.
// Each refused row breaks one of these conditions or both.
void TestFilasPartido::direccionMapa_onlyWebAddressesWithHost_data() {
    QTest::addColumn<QString>("direccion");
    QTest::addColumn<bool>("admitida");
    QTest::newRow("https") << "https://maps.google.com/?q=40.1,-3.2" << true;
    QTest::newRow("http") << "http://maps.example.org/campo" << true;
    QTest::newRow("capitals") << "HTTPS://MAPS.GOOGLE.COM/" << true;
    // An address typed with a plain blank must still be accepted.
    QTest::newRow("unencoded space")
        << "https://www.google.com/maps/search/Campo Municipal" << true;
    QTest::newRow("file") << "file:///etc/passwd" << false;
    // Has a host, so it is the scheme that must rule it out.
    QTest::newRow("file with host") << "file://servidor/compartido" << false;
    QTest::newRow("smb") << "smb://servidor/compartido" << false;
    QTest::newRow("javascript") << "javascript:alert(1)" << false;
    QTest::newRow("data") << "data:text/html,hola" << false;
    QTest::newRow("custom handler") << "burnaleda://abre" << false;
    QTest::newRow("mailto") << "mailto:club@example.org" << false;
    // Three slashes leave the host empty and make "ruta" part of the path.
    QTest::newRow("no host") << "https:///ruta" << false;
    QTest::newRow("no scheme") << "//maps.google.com/" << false;
    QTest::newRow("a street") << "Calle Mayor 1" << false;
    QTest::newRow("empty") << "" << false;
}

void TestFilasPartido::direccionMapa_onlyWebAddressesWithHost() {
    QFETCH(QString, direccion);
    QFETCH(bool, admitida);
    // Checks only whether an address comes back, not which one.
    QCOMPARE(direccionMapa(direccion).has_value(), admitida);
}

// These functions need no window, so the tests run without a GUI application.
QTEST_GUILESS_MAIN(TestFilasPartido)
#include "test_filaspartido.moc"
