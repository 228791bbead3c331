/*
 * Runs fetchClub and Club::setEqp against a scripted local server and a settings file that lives
 * for one test. The state under test is the global velmor, so init replaces it, the store's path
 * and the service address before each test. A fetch test first seeds the store if it needs to,
 * then sets the server's reply, waits for fetchClub through espera, and finally compares the
 * result, velmor and the file. The result and velmor.estado are separate answers: a call can
 * succeed while estado says that no team list was loaded.
 */
#include "club/club.h"
#include "core/preferencias.h"
#include "equiposclub.h"
#include "espera.h"
#include "service/peticion.h"
#include "servidorprueba.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

class TestClub : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void fetchClub_sendsClubRequest();
    void fetchClub_estadoFollowsReply_data();
    void fetchClub_estadoFollowsReply();
    void fetchClub_transportFailure_keepsMinusOne();
    void fetchClub_invalidCharset_failsWithFormatError();
    void fetchClub_storedFavourites_prunedAndWrittenOnlyWhenLoaded_data();
    void fetchClub_storedFavourites_prunedAndWrittenOnlyWhenLoaded();
    void fetchClub_storeKeys_areFavoritosAndLasteqpWithClubId();
    void fetchClub_nothingStored_writesEmptyList();
    void fetchClub_readsLastTeam();
    void fetchClub_notAnArray_keepsStoredFavourites();
    void fetchClub_teamIdNoText_loadsAndKeepsStoredFavourites();
    void fetchClub_failingWrite_failsAndKeepsTeams();

    void setEqp_selectsTeamAndGroup_data();
    void setEqp_selectsTeamAndGroup();

private:
    // Helpers that reach the store by two routes: guarda goes through preferencias, while the
    // others open the file themselves and so show what is really stored.
    QStringList guardados() const;
    void guarda(const QStringList &favoritos);
    void escribeAMano(const QByteArray &texto);
    QByteArray contenido() const;

    std::unique_ptr<ServidorPrueba> _servidor;
    std::unique_ptr<QTemporaryDir> _dir;
};

void TestClub::init() {
    // A new folder for each test means the store starts with no file, which
    // fetchClub_nothingStored_writesEmptyList relies on.
    _dir = std::make_unique<QTemporaryDir>();
    preferencias::fijaRuta(_dir->filePath(QStringLiteral("p.ini")));
    _servidor = std::make_unique<ServidorPrueba>();
    // The address comes from this test's own server, so it has to be set after the server is
    // created and before any fetch.
    fijaDireccionClub(_servidor->url(QStringLiteral("/velmor/velmor.php")));
    // velmor outlives each test; without this, teams, favourites or estado from the previous one
    // could satisfy a check.
    velmor = Club();
}

void TestClub::cleanup() {
    // The store's path and the service address still name what is destroyed here until the next
    // init replaces them.
    _servidor.reset();
    _dir.reset();
}

QStringList TestClub::guardados() const {
    // Reads with a QSettings of its own instead of asking preferencias. A missing key and an empty
    // list both give an empty result, so a test that must tell them apart also needs contains.
    return QSettings(preferencias::ruta(), QSettings::IniFormat)
        .value(velmor.claveFavoritos())
        .toStringList();
}

void TestClub::guarda(const QStringList &favoritos) {
    // The key is built from velmor, so this has to run after init has reset it.
    preferencias::escribe(velmor.claveFavoritos(), favoritos);
}

// The store's file as a person or another version of the app could have left it.
void TestClub::escribeAMano(const QByteArray &texto) {
    // Opening for writing truncates, so the text becomes the whole file. The file is flushed and
    // closed on return, before the code under test reads it.
    QFile f(preferencias::ruta());
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(texto);
}

QByteArray TestClub::contenido() const {
    QFile f(preferencias::ruta());
    // A file that cannot be opened counts as empty. The bytes are returned unparsed, so that
    // comments and spacing take part in comparisons.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void TestClub::fetchClub_sendsClubRequest() {
    _servidor->guion("/velmor/velmor.php", Guion::json(equiposJson));
    const auto r = espera(fetchClub());
    QVERIFY2(r.ok(), qPrintable(r.error));
    // Exactly one request: loading the club neither repeats the call nor asks for anything else.
    QCOMPARE(_servidor->peticiones().size(), 1);
    const PeticionRecibida &p = _servidor->peticiones().first();
    QCOMPARE(p.metodo, QByteArray("POST"));
    // The club travels in the query string even though the method is POST; the body stays empty,
    // with an explicit length of 0.
    QCOMPARE(p.consulta, "club=" + velmor.idClub.toUtf8());
    QVERIFY(p.cuerpo.isEmpty());
    QCOMPARE(p.cabecera("Content-Length"), QByteArray("0"));
    // The result points at the global itself, not at a copy, so callers see later changes to
    // velmor.
    QCOMPARE(*r.valor, &velmor);
    QCOMPARE(velmor.equipos.size(), 3);
}

// The estado column: 0 when a list was loaded, 1 when the status is 200 but the body is not a
// list, 2 for other statuses. An empty list is still a loaded one.
void TestClub::fetchClub_estadoFollowsReply_data() {
    QTest::addColumn<int>("estadoHttp");
    QTest::addColumn<QByteArray>("cuerpo");
    QTest::addColumn<int>("estado");
    QTest::addColumn<int>("equipos");
    QTest::newRow("200 array") << 200 << equiposJson << 0 << 3;
    QTest::newRow("200 empty array") << 200 << QByteArray("[]") << 0 << 0;
    QTest::newRow("200 object") << 200 << QByteArray("{\"datos\":[]}") << 1 << 0;
    QTest::newRow("200 not json") << 200 << QByteArray("<html>") << 1 << 0;
    QTest::newRow("200 empty body") << 200 << QByteArray() << 1 << 0;
    // Any other status ends in state 2, whichever class Qt's own error code puts it in; the
    // body is a valid team list, so a decoded one would show.
    for (int estadoHttp : {301, 302, 307, 400, 401, 403, 404, 407, 418, 429, 500, 502, 503})
        QTest::addRow("%d with a valid body", estadoHttp) << estadoHttp << equiposJson << 2 << 0;
    // The status decides before the body does: unreadable text gives 2 here, where the same kind
    // of body with status 200 gives 1.
    QTest::newRow("404 not json") << 404 << QByteArray("no") << 2 << 0;
}

void TestClub::fetchClub_estadoFollowsReply() {
    QFETCH(int, estadoHttp);
    QFETCH(QByteArray, cuerpo);
    QFETCH(int, estado);
    QFETCH(int, equipos);
    _servidor->guion("/velmor/velmor.php", Guion::json(cuerpo, estadoHttp));
    const auto r = espera(fetchClub());
    // The call succeeds in every row, 500 included, because the server did answer. Only estado
    // tells a loaded list from a refused one.
    QVERIFY2(r.ok(), qPrintable(r.error));
    QCOMPARE(velmor.estado, estado);
    QCOMPARE(velmor.equipos.size(), equipos);
}

void TestClub::fetchClub_transportFailure_keepsMinusOne() {
    guarda({QStringLiteral("10")});
    Guion g;
    // The connection is cut and no reply arrives. This is a failure of the call itself, unlike an
    // error status, and estado stays at -1.
    g.accion = Guion::Accion::Cortar;
    _servidor->guion("/velmor/velmor.php", g);
    const auto r = espera(fetchClub());
    QVERIFY(!r.ok());
    QVERIFY(!r.error.isEmpty());
    QCOMPARE(velmor.estado, -1);
    // With no list to compare against, the stored favourites must survive as they were.
    QCOMPARE(guardados(), QStringList{QStringLiteral("10")});
}

void TestClub::fetchClub_invalidCharset_failsWithFormatError() {
    // In Latin-1 the ñ is the single byte F1, which is not valid UTF-8 before an a. The JSON is
    // otherwise well formed, so only the encoding can make it fail.
    Guion g = Guion::json(u"[{\"id_equipo\":\"1\",\"nombre\":\"Peña\"}]"_qs.toLatin1());
    _servidor->guion("/velmor/velmor.php", g);
    const auto r = espera(fetchClub());
    QVERIFY(!r.ok());
    QVERIFY2(r.error.contains(u"UTF-8"), qPrintable(r.error));
    // The same estado as for a body that is not JSON, but here the call fails as well and gives a
    // message.
    QCOMPARE(velmor.estado, 1);
}

void TestClub::fetchClub_storedFavourites_prunedAndWrittenOnlyWhenLoaded_data() {
    QTest::addColumn<int>("estadoHttp");
    QTest::addColumn<QByteArray>("cuerpo");
    QTest::addColumn<QStringList>("antes");
    QTest::addColumn<QStringList>("despues");
    QTest::addColumn<bool>("cargado");
    // Whether the file was written again: a list that comes out as it was stored is not.
    QTest::addColumn<bool>("reescrito");
    QTest::newRow("all still teams") << 200 << equiposJson << QStringList{"11", "10"}
                                     << QStringList{"11", "10"} << true << false;
    // 99 is not in the reply and goes. 12 stays although it plays in no competition: being in the
    // list is enough. The order of the rest is kept.
    QTest::newRow("vanished team removed") << 200 << equiposJson << QStringList{"10", "99", "12"}
                                           << QStringList{"10", "12"} << true << true;
    // Pruning only drops identifiers without a team; it does not remove repeats.
    QTest::newRow("duplicate kept twice") << 200 << equiposJson << QStringList{"10", "11", "10"}
                                          << QStringList{"10", "11", "10"} << true << false;
    QTest::newRow("duplicate removed twice")
        << 200 << equiposJson << QStringList{"99", "10", "99"} << QStringList{"10"} << true << true;
    // An empty list with status 200 is a valid answer, so it clears the favourites, unlike the
    // error replies below.
    QTest::newRow("empty list removes all")
        << 200 << QByteArray("[]") << QStringList{"10", "11"} << QStringList{} << true << true;
    // The body is a team list without 99: pruning would show.
    QTest::newRow("status 500 neither prunes nor writes")
        << 500 << equiposJson << QStringList{"10", "99"} << QStringList{"10", "99"} << false
        << false;
    QTest::newRow("status 404 neither prunes nor writes")
        << 404 << QByteArray("no") << QStringList{"10", "99"} << QStringList{"10", "99"} << false
        << false;
    QTest::newRow("not an array neither prunes nor writes")
        << 200 << QByteArray("{}") << QStringList{"10", "99"} << QStringList{"10", "99"} << false
        << false;
}

void TestClub::fetchClub_storedFavourites_prunedAndWrittenOnlyWhenLoaded() {
    QFETCH(int, estadoHttp);
    QFETCH(QByteArray, cuerpo);
    QFETCH(QStringList, antes);
    QFETCH(QStringList, despues);
    QFETCH(bool, cargado);
    QFETCH(bool, reescrito);
    // Written by hand with a comment, which any write by the store drops.
    const QByteArray semilla = "; escrito a mano\n[General]\n" + velmor.claveFavoritos().toUtf8() +
                               "=" + antes.join(u", ").toUtf8() + "\n";
    // Seeded by hand and not through guarda, because the comment in the seed is what later reveals
    // a rewrite.
    escribeAMano(semilla);
    _servidor->guion("/velmor/velmor.php", Guion::json(cuerpo, estadoHttp));
    const auto r = espera(fetchClub());
    QVERIFY2(r.ok(), qPrintable(r.error));
    QCOMPARE(velmor.estado == 0, cargado);
    // Holds in the rows that fail to load too: velmor started out fresh, so its favourites were
    // read from the store whatever the reply was.
    QCOMPARE(velmor.favoritos, despues);
    QCOMPARE(guardados(), despues);
    // Compared byte by byte. Equal lists would not show whether the store had written the same
    // values again.
    QCOMPARE(contenido() == semilla, !reescrito);
}

void TestClub::fetchClub_storeKeys_areFavoritosAndLasteqpWithClubId() {
    // Spelled out once: every other test goes through the record's own key helpers, and a typo
    // there would orphan every user's favourites.
    if (velmor.idClub != u"1057")
        QSKIP("The keys are spelled for the default club id 1057");
    // 99 has no team in the reply, so the list changes and the store has to write the file.
    // Otherwise the checks below would only be reading this hand-written text.
    escribeAMano("[General]\nfavoritos1057=10, 99, 11\nlasteqp1057=11\n");
    _servidor->guion("/velmor/velmor.php", Guion::json(equiposJson));
    const auto r = espera(fetchClub());
    QVERIFY2(r.ok(), qPrintable(r.error));
    QCOMPARE(velmor.lastEqp, u"11"_qs);
    QCOMPARE(velmor.favoritos, (QStringList{"10", "11"}));
    const QByteArray texto = contenido();
    // The line breaks on both sides pin the whole line, so a longer key or extra values would not
    // match.
    QVERIFY2(texto.contains("\nfavoritos1057=10, 11\n"), texto.constData());
    QVERIFY2(texto.contains("\nlasteqp1057=11\n"), texto.constData());
}

void TestClub::fetchClub_nothingStored_writesEmptyList() {
    _servidor->guion("/velmor/velmor.php", Guion::json(equiposJson));
    QVERIFY(espera(fetchClub()).ok());
    QSettings s(preferencias::ruta(), QSettings::IniFormat);
    // Needed next to the check below, because guardados is empty for a missing key too. An absent
    // list is written out as an empty one.
    QVERIFY(s.contains(velmor.claveFavoritos()));
    QVERIFY(guardados().isEmpty());
}

void TestClub::fetchClub_readsLastTeam() {
    preferencias::escribe(velmor.claveUltimoEquipo(), QStringLiteral("11"));
    _servidor->guion("/velmor/velmor.php", Guion::json(equiposJson));
    QVERIFY(espera(fetchClub()).ok());
    QCOMPARE(velmor.lastEqp, QStringLiteral("11"));
}

void TestClub::fetchClub_notAnArray_keepsStoredFavourites() {
    guarda({QStringLiteral("10"), QStringLiteral("11")});
    _servidor->guion("/velmor/velmor.php", Guion::json("{\"error\":\"mantenimiento\"}"));
    QVERIFY(espera(fetchClub()).ok());
    QCOMPARE(velmor.estado, 1);
    // The favourites are still available in memory although no team was loaded.
    QCOMPARE(velmor.favoritos, (QStringList{"10", "11"}));
    QCOMPARE(guardados(), (QStringList{"10", "11"}));
}

// A team whose identifier comes as a number or null could be any stored favourite: the list
// loads, and the favourites are neither pruned against it nor written back.
void TestClub::fetchClub_teamIdNoText_loadsAndKeepsStoredFavourites() {
    // 7 matches the numeric identifier only if that is turned into text, and 99 matches no team at
    // all. Both must stay, since the reply leaves open which team each could be.
    guarda({QStringLiteral("7"), QStringLiteral("10"), QStringLiteral("99")});
    const QByteArray antes = contenido();
    _servidor->guion("/velmor/velmor.php", Guion::json(equiposIdNoTexto));
    const auto r = espera(fetchClub());
    QVERIFY2(r.ok(), qPrintable(r.error));
    QCOMPARE(velmor.estado, 0);
    // The teams with unusable identifiers are still counted in the list, not skipped.
    QCOMPARE(velmor.equipos.size(), 3);
    QCOMPARE(velmor.favoritos,
             (QStringList{QStringLiteral("7"), QStringLiteral("10"), QStringLiteral("99")}));
    QCOMPARE(contenido(), antes);
}

void TestClub::fetchClub_failingWrite_failsAndKeepsTeams() {
    // A store whose folder cannot exist: its parent is a plain file.
    QFile bloqueo(_dir->filePath(QStringLiteral("fichero")));
    QVERIFY(bloqueo.open(QIODevice::WriteOnly));
    bloqueo.close();
    // Replaces the path set by init before anything is stored, so the first write is the one that
    // fails.
    preferencias::fijaRuta(_dir->filePath(QStringLiteral("fichero/p.ini")));

    _servidor->guion("/velmor/velmor.php", Guion::json(equiposJson));
    const auto r = espera(fetchClub());
    // The failure concerns only the saving. The list had already been loaded, so estado is 0 and
    // the teams remain usable.
    QVERIFY(!r.ok());
    QCOMPARE(r.error, u"No se pueden guardar las preferencias"_qs);
    QCOMPARE(velmor.estado, 0);
    QCOMPARE(velmor.equipos.size(), 3);
}

void TestClub::setEqp_selectsTeamAndGroup_data() {
    QTest::addColumn<QString>("idEquipo");
    QTest::addColumn<QString>("idGrupo");
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<QString>("cmpnom");
    QTest::addColumn<int>("competiciones");
    QTest::newRow("team and its second group") << "10"
                                               << "101"
                                               << "Burnaleda CF" << u"Copa Federación"_qs << 2;
    // Group 100 belongs to team 10. The selection keeps the identifier it was given, but the
    // competition name stays empty and the list is that of team 11.
    QTest::newRow("group it does not play") << "11"
                                            << "100"
                                            << "Burnaleda CF Juvenil"
                                            << "" << 1;
    // No team has the identifier 555, so both names are emptied. The one competition left is the
    // one from the earlier selection of team 11.
    QTest::newRow("team of another club keeps competitions") << "555"
                                                             << "100"
                                                             << ""
                                                             << "" << 1;
}

void TestClub::setEqp_selectsTeamAndGroup() {
    QFETCH(QString, idEquipo);
    QFETCH(QString, idGrupo);
    QFETCH(QString, nombre);
    QFETCH(QString, cmpnom);
    QFETCH(int, competiciones);
    // The list is set directly from the JSON text, so these rows need no reply from the server.
    QVERIFY(velmor.setEquipos(QString::fromUtf8(equiposJson)));
    // Leaves a name, a competition name and one competition in place, so that a value the second
    // call fails to replace or clear would show.
    velmor.setEqp(QStringLiteral("11"), QStringLiteral("110")); // an earlier selection
    velmor.setEqp(idEquipo, idGrupo);
    QCOMPARE(velmor.idEquipo, idEquipo);
    QCOMPARE(velmor.idGrupo, idGrupo);
    QCOMPARE(velmor.nombre, nombre);
    QCOMPARE(velmor.cmpnom, cmpnom);
    QCOMPARE(velmor.competiciones.size(), competiciones);
}

// No window is needed, but the main function still creates an application object, which the
// network requests depend on.
QTEST_GUILESS_MAIN(TestClub)
#include "test_club.moc"
