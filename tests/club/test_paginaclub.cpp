/*
 * Drives PaginaClub as a user would and checks what it shows, which signals it emits, and what
 * ends up in the global velmor and in the preferences file. Around each test the surroundings are
 * made afresh: a temporary preferences path, a local scripted server set as the club's address,
 * and an empty Club. Tests then hand abre a scripted reply, which builds the page and waits for
 * the load to end, or build the page themselves when they need to see it mid-load or with no
 * server. After that lista and equipos read the page back, in the order that the tests' indexes
 * count on.
 */
#include "club/club.h"
#include "club/paginaclub.h"
#include "core/preferencias.h"
#include "equiposclub.h"
#include "service/peticion.h"
#include "servidorprueba.h"
#include "textovisible.h"
#include "widgets/barratitulo.h"
#include "widgets/tarjetapulsable.h"
#include "widgets/traduccion.h"
#include "widgets/vistafutura.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLayout>
#include <QLibraryInfo>
#include <QPushButton>
#include <QScrollArea>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTranslator>

// Qt Test fills a table from each function ending in _data, then runs the function of the same
// name without the suffix once per row, with init and cleanup around every row. A row therefore
// starts with its own server, folder and Club and never sees the page of the row before.
class TestPaginaClub : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void loading_showsCrestAndIndicator();
    void failedLoad_showsErrorText();
    void refusedConnection_showsSpanishText();
    void missingCatalogue_keepsQtTextsSilently();
    void errorCard_showsNumber_data();
    void errorCard_showsNumber();
    void errorCard_okAsksToQuitWithZero();
    void errorCard_retryByButtonOrF5_data();
    void errorCard_retryByButtonOrF5();
    void loaded_listsFavouritesFirst();
    void loaded_noFavourites_startsWithAllTeams();
    void star_movesTeamIntoAndOutOfFavourites();
    void star_failingWrite_doesNotRebuild();
    void taps_selectTeamAndGroup_data();
    void taps_selectTeamAndGroup();
    void keyboard_opensTeamAndTogglesStar();
    void teamWithoutTextId_showsNoStarAndOpensNothing();
    void serviceTexts_showUnchanged_data();
    void serviceTexts_showUnchanged();
    void noticesSwitch_storedAndToggledByKey_keepsFavourites_data();
    void noticesSwitch_storedAndToggledByKey_keepsFavourites();
    void screenReaderToggle_actsAsAClick();

private:
    void abre(const Guion &g);
    QStringList lista() const;
    QList<TarjetaPulsable *> equipos() const;

    // init fills the server and the folder, and cleanup empties all three, so a page lives no
    // longer than one test. A test may drop the server early to get refused connections; resetting
    // the empty pointer again in cleanup does nothing.
    std::unique_ptr<ServidorPrueba> _servidor;
    std::unique_ptr<QTemporaryDir> _dir;
    std::unique_ptr<PaginaClub> _pagina;
};

// The path is set before anything reads or writes preferences, which keeps the tests away from the
// user's own file. velmor is a global that holds the favourites and the selected team, so it is
// replaced by a new Club; otherwise a star set in one test would show up in the next.
void TestPaginaClub::init() {
    _dir = std::make_unique<QTemporaryDir>();
    preferencias::fijaRuta(_dir->filePath(QStringLiteral("p.ini")));
    _servidor = std::make_unique<ServidorPrueba>();
    fijaDireccionClub(_servidor->url(QStringLiteral("/velmor/velmor.php")));
    velmor = Club();
}

// The page goes first, while the server it may still be talking to and the folder of its
// preferences exist. Qt Test calls this after a failed test as well.
void TestPaginaClub::cleanup() {
    _pagina.reset();
    _servidor.reset();
    _dir.reset();
}

// The reply is in place before the page exists, so the request finds it whenever the page sends
// it. The wait runs the event loop until the view leaves index 0, its loading state. A failed load
// leaves it too, so the error tests can use this helper; a reply that the server holds back would
// make it time out.
void TestPaginaClub::abre(const Guion &g) {
    _servidor->guion("/velmor/velmor.php", g);
    _pagina = std::make_unique<PaginaClub>();
    _pagina->resize(800, 700);
    _pagina->show();
    auto *vista = _pagina->findChild<VistaFutura *>();
    QTRY_VERIFY(vista->currentIndex() != 0);
}

// The list as a reader meets it: headings with "#", team names with "*" when starred.
QStringList TestPaginaClub::lista() const {
    QStringList r;
    // A page without this area gives an empty result, so callers can check that no list is shown,
    // or poll until one appears, without handling null themselves.
    auto *area = _pagina->findChild<QScrollArea *>(QStringLiteral("listaEquipos"));
    if (!area)
        return r;
    QLayout *columna = area->widget()->layout();
    // Walks the layout instead of the children because the layout's order is the order on screen.
    // A layout item that is no widget, such as a spacer, yields null, and both casts pass null on,
    // so it adds nothing.
    for (int i = 0; i < columna->count(); ++i) {
        QWidget *w = columna->itemAt(i)->widget();
        if (auto *tarjeta = qobject_cast<TarjetaPulsable *>(w)) {
            // The agenda's card at the top is no team (tests/agenda checks it).
            if (tarjeta->objectName() == u"tarjetaAgenda")
                continue;
            auto *boton = tarjeta->findChild<QToolButton *>(QStringLiteral("estrella"));
            // A card may have no star at all, as for a team whose id is not text; it then counts
            // as not starred.
            const bool estrella = boton && boton->isChecked();
            r << tarjeta->accessibleName() + (estrella ? QStringLiteral(" *") : QString());
        } else if (auto *etiqueta = qobject_cast<QLabel *>(w)) {
            r << QStringLiteral("# ") + etiqueta->text();
        }
    }
    return r;
}

// Gives the team cards with the favourites' copies ahead of the full list: with 12 and 10 stored,
// indexes 0 and 1 are those two and 2 to 4 are the three teams again. Cards hidden within the page
// are skipped even while they are still its children. isVisibleTo asks about the state inside the
// page, so the page's own window need not be visible.
QList<TarjetaPulsable *> TestPaginaClub::equipos() const {
    QList<TarjetaPulsable *> r;
    for (auto *t : _pagina->findChildren<TarjetaPulsable *>(QStringLiteral("equipo")))
        if (t->isVisibleTo(_pagina.get()))
            r << t;
    return r;
}

// Builds the page by hand: abre waits for the load to end, and here the server keeps the reply
// until it is released, so that the loading view can be examined.
void TestPaginaClub::loading_showsCrestAndIndicator() {
    Guion g = Guion::json(equiposJson);
    g.retener = true;
    _servidor->guion("/velmor/velmor.php", g);
    _pagina = std::make_unique<PaginaClub>();
    _pagina->resize(700, 840);
    _pagina->show();
    auto *portada = _pagina->findChild<QLabel *>(QStringLiteral("portadaCarga"));
    QVERIFY(portada->isVisible());
    QVERIFY(!portada->pixmap().isNull());
    // On a page 840 pixels high the crest may take 840 / 1.4 = 600 of them; the extra one leaves
    // room for rounding.
    QVERIFY(portada->height() <= 840 / 1.4 + 1);
    QVERIFY(_pagina->findChild<QWidget *>(QStringLiteral("indicadorProgreso"))->isVisible());
    // The reply is released by the index of its request, so the request must have arrived first.
    QTRY_COMPARE(_servidor->peticiones().size(), 1);
    _servidor->libera(0);
    QTRY_VERIFY(!portada->isVisible());
}

// A cut connection shows the view's own error text. The card with a number and an OK button
// belongs to answers that did arrive but can't be used, so its button must be absent here.
void TestPaginaClub::failedLoad_showsErrorText() {
    Guion g;
    g.accion = Guion::Accion::Cortar;
    abre(g);
    auto *vista = _pagina->findChild<VistaFutura *>();
    QVERIFY(!vista->textoError().isEmpty());
    QVERIFY(_pagina->findChild<QLabel *>(QStringLiteral("textoError"))->isVisible());
    QVERIFY(!_pagina->findChild<QPushButton *>(QStringLiteral("botonOk")));
}

void TestPaginaClub::refusedConnection_showsSpanishText() {
    const QString carpeta = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!QFile::exists(carpeta + QStringLiteral("/qtbase_es.qm")))
        QSKIP("Qt's Spanish catalogue (qt6-translations-l10n) is not installed");
    // Ownership matters: destroying a QTranslator removes it from the application, so later tests
    // read Qt's English texts again, as missingCatalogue_keepsQtTextsSilently expects.
    std::unique_ptr<QTranslator> traductor(instalaTraduccionQt(qApp));
    QVERIFY(traductor);

    // Nobody listens on that port any more.
    _servidor.reset();
    _pagina = std::make_unique<PaginaClub>();
    _pagina->show();
    auto *vista = _pagina->findChild<VistaFutura *>();
    QTRY_VERIFY(vista->currentIndex() != 0);
    QCOMPARE(vista->textoError(), u"Conexión rechazada"_qs);
}

void TestPaginaClub::missingCatalogue_keepsQtTextsSilently() {
    QTemporaryDir vacia;
    // A message handler is a plain function pointer, so the lambda can't capture anything and has
    // to count in a static. The static outlives the call, hence the separate assignment to zero.
    static int mensajes = 0;
    mensajes = 0;
    const QtMessageHandler anterior = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext &, const QString &) { ++mensajes; });
    QTranslator *traductor = instalaTraduccionQt(qApp, vacia.path());
    // Put back before the checks, because a failing QCOMPARE returns at once and would leave the
    // counting handler in place for the tests that follow.
    qInstallMessageHandler(anterior);
    QCOMPARE(traductor, nullptr);
    QCOMPARE(mensajes, 0);

    _servidor.reset();
    _pagina = std::make_unique<PaginaClub>();
    _pagina->show();
    auto *vista = _pagina->findChild<VistaFutura *>();
    QTRY_VERIFY(vista->currentIndex() != 0);
    QCOMPARE(vista->textoError(), u"Connection refused"_qs);
}

// The status counts before the body: 503 gives number 2 even though its body is a valid team list,
// while 200 with an object where an array is expected gives number 1.
void TestPaginaClub::errorCard_showsNumber_data() {
    QTest::addColumn<int>("estadoHttp");
    QTest::addColumn<QByteArray>("cuerpo");
    QTest::addColumn<QString>("numero");
    QTest::newRow("status 503") << 503 << equiposJson << "2";
    QTest::newRow("not an array") << 200 << QByteArray("{}") << "1";
}

void TestPaginaClub::errorCard_showsNumber() {
    QFETCH(int, estadoHttp);
    QFETCH(QByteArray, cuerpo);
    QFETCH(QString, numero);
    abre(Guion::json(cuerpo, estadoHttp));
    auto *mensaje = _pagina->findChild<QLabel *>(QStringLiteral("mensajeError"));
    QVERIFY(mensaje && mensaje->isVisible());
    QCOMPARE(mensaje->text(),
             QStringLiteral("Se ha producido el error ") + numero +
                 u" al acceder a los datos del Club. Revise la conexión a internet y reinicie la "
                 u"aplicación.");
    QVERIFY(lista().isEmpty());
}

void TestPaginaClub::errorCard_okAsksToQuitWithZero() {
    abre(Guion::estadoHttp(500));
    // The wish to quit leaves the page as a signal that carries the exit code, so one click must
    // give one emission with 0 in it.
    QSignalSpy salir(_pagina.get(), &PaginaClub::salir);
    auto *ok = _pagina->findChild<QPushButton *>(QStringLiteral("botonOk"));
    QCOMPARE(ok->text(), QStringLiteral("OK"));
    QTest::mouseClick(ok, Qt::LeftButton);
    QCOMPARE(salir.size(), 1);
    QCOMPARE(salir.first().first().toInt(), 0);
}

// Crosses both kinds of failure with both ways to retry: each failure has a button of its own,
// while F5 serves both.
void TestPaginaClub::errorCard_retryByButtonOrF5_data() {
    QTest::addColumn<bool>("sinRespuesta");
    QTest::addColumn<bool>("conF5");
    QTest::newRow("error card, button") << false << false;
    QTest::newRow("error card, F5") << false << true;
    QTest::newRow("no answer, button") << true << false;
    QTest::newRow("no answer, F5") << true << true;
}

// The network back: "Reintentar" (or F5) loads the club again without restarting, after an
// error card or after the load's own error text (no answer at all).
void TestPaginaClub::errorCard_retryByButtonOrF5() {
    QFETCH(bool, sinRespuesta);
    QFETCH(bool, conF5);
    Guion fallo = Guion::estadoHttp(503);
    if (sinRespuesta)
        fallo.accion = Guion::Accion::Cortar;
    abre(fallo);
    auto *vista = _pagina->findChild<VistaFutura *>();
    // A 503 still ends as a finished load whose content is the error card, so muestraFallo is true
    // only in the rows where the connection was cut. The same flag picks the button to look for.
    QCOMPARE(vista->muestraFallo(), sinRespuesta);
    auto *reintentar = _pagina->findChild<QPushButton *>(sinRespuesta ? u"botonReintentarCarga"_qs
                                                                      : u"botonReintentar"_qs);
    QVERIFY(reintentar && reintentar->isVisible());
    QCOMPARE(reintentar->accessibleName(), u"Reintentar"_qs);
    QVERIFY(reintentar->focusPolicy() & Qt::TabFocus);
    // The good reply has to be scripted before the retry, and the requests counted before it too.
    // The last check can then demand exactly one new request; a retry that fired twice would give
    // antes + 2.
    _servidor->guion("/velmor/velmor.php", Guion::json(equiposJson));
    const qsizetype antes = _servidor->peticiones().size();
    if (conF5) {
        // F5 travels as a real key would: the window is made active, and the key goes to the
        // widget with the focus, or to the page itself when nothing in it has the focus.
        _pagina->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(_pagina.get()));
        QTest::keyClick(_pagina->focusWidget() ? _pagina->focusWidget() : _pagina.get(),
                        Qt::Key_F5);
    } else {
        QTest::mouseClick(reintentar, Qt::LeftButton);
    }
    QTRY_VERIFY(!lista().isEmpty());
    // findChild finds hidden widgets as well, so this demands that the card is gone and not merely
    // covered by the list.
    QVERIFY(!_pagina->findChild<QLabel *>(QStringLiteral("mensajeError")));
    QVERIFY(!vista->muestraFallo());
    QCOMPARE(_servidor->peticiones().size(), antes + 1);
}

void TestPaginaClub::loaded_listsFavouritesFirst() {
    // Stored before the page is built, and in an order unlike the server's. The favourites follow
    // the stored order, 12 then 10, while the full list below them follows the reply: 10, 11, 12.
    preferencias::escribe(velmor.claveFavoritos(), QStringList{"12", "10"});
    abre(Guion::json(equiposJson));
    QCOMPARE(lista(), (QStringList{
                          u"# Mis Favoritos"_qs,
                          u"Burnaleda CF Benjamín *"_qs,
                          u"Burnaleda CF *"_qs,
                          u"# Todos los equipos del club"_qs,
                          u"Burnaleda CF *"_qs,
                          u"Burnaleda CF Juvenil"_qs,
                          u"Burnaleda CF Benjamín *"_qs,
                      }));
    // One competition is plain text; two are cards of their own; none shows nothing.
    const auto tarjetas = equipos();
    // Indexes 0 and 1 are the favourites' copies, so 2, 3 and 4 are teams 10, 11 and 12 of the
    // full list, with two, one and no competitions. findChildren looks below the card and doesn't
    // return the card itself, so the counts are of the cards inside.
    QCOMPARE(tarjetas[2]->findChildren<TarjetaPulsable *>().size(), 2);
    QCOMPARE(tarjetas[2]->findChildren<QLabel *>(QStringLiteral("competicion")).size(), 0);
    QCOMPARE(tarjetas[3]->findChildren<TarjetaPulsable *>().size(), 0);
    QCOMPARE(tarjetas[3]->findChild<QLabel *>(QStringLiteral("competicion"))->text(),
             u"Juvenil Preferente"_qs);
    QCOMPARE(tarjetas[4]->findChildren<TarjetaPulsable *>().size(), 0);
    QCOMPARE(tarjetas[4]->findChildren<QLabel *>(QStringLiteral("competicion")).size(), 0);
}

// An empty array is a valid answer, unlike the {} that leads to error 1. The heading of the full
// list stays although no team follows it, while the favourites' heading appears only when there
// are favourites.
void TestPaginaClub::loaded_noFavourites_startsWithAllTeams() {
    abre(Guion::json("[]"));
    QCOMPARE(lista(), QStringList{u"# Todos los equipos del club"_qs});
}

void TestPaginaClub::star_movesTeamIntoAndOutOfFavourites() {
    abre(Guion::json(equiposJson));
    // Looks the button up on each call, because a click rebuilds the list and a kept pointer could
    // refer to a card that is gone. An index also changes its meaning between steps: 1 is Juvenil
    // while there are no favourites, 0 is then its copy at the top, and once that copy is removed
    // 0 is Burnaleda CF.
    auto estrellaDe = [this](int i) {
        return equipos()[i]->findChild<QToolButton *>(QStringLiteral("estrella"));
    };
    QTest::mouseClick(estrellaDe(1), Qt::LeftButton); // Juvenil becomes a favourite
    QCOMPARE(lista(), (QStringList{u"# Mis Favoritos"_qs, u"Burnaleda CF Juvenil *"_qs,
                                   u"# Todos los equipos del club"_qs, u"Burnaleda CF"_qs,
                                   u"Burnaleda CF Juvenil *"_qs, u"Burnaleda CF Benjamín"_qs}));
    QTest::mouseClick(estrellaDe(0), Qt::LeftButton); // its star under "Mis Favoritos"
    QCOMPARE(lista(), (QStringList{u"# Todos los equipos del club"_qs, u"Burnaleda CF"_qs,
                                   u"Burnaleda CF Juvenil"_qs, u"Burnaleda CF Benjamín"_qs}));
    QTest::mouseClick(estrellaDe(0), Qt::LeftButton); // Burnaleda CF
    QCOMPARE(velmor.favoritos, QStringList{QStringLiteral("10")});
    // A separate QSettings reads the file itself, past what velmor holds in memory. Nothing is
    // polled here, so the click must have completed its write before returning.
    QCOMPARE(QSettings(preferencias::ruta(), QSettings::IniFormat)
                 .value(velmor.claveFavoritos())
                 .toStringList(),
             QStringList{QStringLiteral("10")});
    QCOMPARE(lista(), (QStringList{u"# Mis Favoritos"_qs, u"Burnaleda CF *"_qs,
                                   u"# Todos los equipos del club"_qs, u"Burnaleda CF *"_qs,
                                   u"Burnaleda CF Juvenil"_qs, u"Burnaleda CF Benjamín"_qs}));
    // A new favourite goes to the end of its section.
    QTest::mouseClick(estrellaDe(3), Qt::LeftButton);
    // The click went to Benjamín: index 0 was the favourite's copy, 1 and 2 were Burnaleda CF and
    // Juvenil in the full list, and 3 the last team.
    QCOMPARE(lista().mid(0, 3), (QStringList{u"# Mis Favoritos"_qs, u"Burnaleda CF *"_qs,
                                             u"Burnaleda CF Benjamín *"_qs}));
}

void TestPaginaClub::star_failingWrite_doesNotRebuild() {
    abre(Guion::json(equiposJson));
    // A plain file takes the name that the new path needs as a folder, so the write can't succeed
    // whatever rights the user has.
    QFile bloqueo(_dir->filePath(QStringLiteral("fichero")));
    QVERIFY(bloqueo.open(QIODevice::WriteOnly));
    bloqueo.close();
    // Changed only after the load, so the page has read its favourites normally and the failure
    // concerns the star's write alone.
    preferencias::fijaRuta(_dir->filePath(QStringLiteral("fichero/p.ini")));
    const QStringList antes = lista();
    QTest::mouseClick(equipos()[1]->findChild<QToolButton *>(QStringLiteral("estrella")),
                      Qt::LeftButton);
    // The favourite stays in memory although it couldn't be stored. The list is compared as a
    // whole, so its headings, its order and its star marks must all read as they did before the
    // click.
    QCOMPARE(velmor.favoritos, QStringList{QStringLiteral("11")});
    QCOMPARE(lista(), antes);
}

// An empty idEquipo marks a tap that opens nothing. A tap on the row stands for the team's first
// competition, so team 0 gives group 100 by its row and by its first card, and 101 only by its
// second.
void TestPaginaClub::taps_selectTeamAndGroup_data() {
    QTest::addColumn<int>("equipo");
    QTest::addColumn<int>("competicion"); // -1: the row itself
    QTest::addColumn<QString>("idEquipo");
    QTest::addColumn<QString>("idGrupo");
    QTest::newRow("row opens first competition") << 0 << -1 << "10"
                                                 << "100";
    QTest::newRow("second card opens its own") << 0 << 1 << "10"
                                               << "101";
    QTest::newRow("first card") << 0 << 0 << "10"
                                << "100";
    QTest::newRow("single competition row") << 1 << -1 << "11"
                                            << "110";
    QTest::newRow("no competitions opens nothing") << 2 << -1 << ""
                                                   << "";
}

void TestPaginaClub::taps_selectTeamAndGroup() {
    QFETCH(int, equipo);
    QFETCH(int, competicion);
    QFETCH(QString, idEquipo);
    QFETCH(QString, idGrupo);
    abre(Guion::json(equiposJson));
    // Has to come after the call above, since from here on this name hides the method abre.
    QSignalSpy abre(_pagina.get(), &PaginaClub::abreEquipo);
    TarjetaPulsable *tarjeta = equipos()[equipo];
    if (competicion < 0) {
        // The click lands on the name label and not on the card's bare surface, so it has to get
        // through the label to count as a tap on the row.
        QTest::mouseClick(tarjeta->findChild<QLabel *>(QStringLiteral("nombreEquipo")),
                          Qt::LeftButton);
    } else {
        auto cards = tarjeta->findChildren<TarjetaPulsable *>(QStringLiteral("tarjetaCompeticion"));
        QTest::mouseClick(cards[competicion], Qt::LeftButton);
    }
    // init left both ids empty, so for the row that opens nothing the two comparisons below also
    // show that no selection was made on the quiet.
    QCOMPARE(abre.size(), idEquipo.isEmpty() ? 0 : 1);
    QCOMPARE(velmor.idEquipo, idEquipo);
    QCOMPARE(velmor.idGrupo, idGrupo);
}

void TestPaginaClub::keyboard_opensTeamAndTogglesStar() {
    abre(Guion::json(equiposJson));
    QSignalSpy abre(_pagina.get(), &PaginaClub::abreEquipo);
    TarjetaPulsable *juvenil = equipos()[1];
    // StrongFocus accepts focus by Tab as well as by click, which is what lets the row be reached
    // and opened without a mouse.
    QCOMPARE(juvenil->focusPolicy(), Qt::StrongFocus);
    QTest::keyClick(juvenil, Qt::Key_Return);
    QCOMPARE(abre.size(), 1);
    QCOMPARE(velmor.idGrupo, QStringLiteral("110"));

    auto *estrella = juvenil->findChild<QToolButton *>(QStringLiteral("estrella"));
    QCOMPARE(estrella->accessibleName(), QStringLiteral("Favorito"));
    // The star needs the focus before the key press, because the check further down is about where
    // the focus goes once the list has been rebuilt.
    estrella->setFocus();
    QTest::keyClick(estrella, Qt::Key_Space);
    QCOMPARE(velmor.favoritos, QStringList{QStringLiteral("11")});
    // Focus stays on the same team's star after the rebuild.
    QApplication::processEvents();
    // The stars share one object name, so the idEquipo property tells whose star has the focus.
    // Team 11 now has two cards, one among the favourites and one in the full list, and the star
    // of either passes.
    QWidget *foco = QApplication::focusWidget();
    QVERIFY(foco);
    QCOMPARE(foco->objectName(), QStringLiteral("estrella"));
    QCOMPARE(foco->property("idEquipo").toString(), QStringLiteral("11"));
}

void TestPaginaClub::teamWithoutTextId_showsNoStarAndOpensNothing() {
    preferencias::escribe(velmor.claveFavoritos(), QStringList{"10"});
    abre(Guion::json(equiposIdNoTexto));
    QCOMPARE(lista(),
             (QStringList{u"# Mis Favoritos"_qs, u"Bueno *"_qs, u"# Todos los equipos del club"_qs,
                          u"Raro"_qs, u"Nulo"_qs, u"Bueno *"_qs}));
    QSignalSpy abre(_pagina.get(), &PaginaClub::abreEquipo);
    const auto tarjetas = equipos();
    // Index 0 is the favourite's copy of Bueno, so 1 and 2 are Raro and Nulo, the teams whose id
    // is not text. Without such an id there is nothing to store as a favourite or to select, hence
    // no star and no cards inside.
    for (int i : {1, 2}) {
        TarjetaPulsable *tarjeta = tarjetas[i];
        QVERIFY(!tarjeta->findChild<QToolButton *>());
        // Its competitions are shown, as text: there is nothing to open.
        QStringList competiciones;
        for (auto *linea : tarjeta->findChildren<QLabel *>(QStringLiteral("competicion")))
            competiciones << linea->text();
        QCOMPARE(competiciones, i == 1 ? (QStringList{"Liga A", "Copa A"}) : QStringList{"Liga B"});
        QVERIFY(tarjeta->findChildren<TarjetaPulsable *>().isEmpty());
        // Tries the name, the Return key and each competition line in turn. The checks after the
        // loop cover both teams at once: no signal, no selection, and the stored favourite
        // untouched.
        QTest::mouseClick(tarjeta->findChild<QLabel *>(QStringLiteral("nombreEquipo")),
                          Qt::LeftButton);
        QTest::keyClick(tarjeta, Qt::Key_Return);
        for (auto *linea : tarjeta->findChildren<QLabel *>(QStringLiteral("competicion")))
            QTest::mouseClick(linea, Qt::LeftButton);
    }
    QCOMPARE(abre.size(), 0);
    QCOMPARE(velmor.idEquipo, QString());
    QCOMPARE(velmor.favoritos, QStringList{"10"});
}

// A preferences file from before the switch has no value for it: on.
void TestPaginaClub::noticesSwitch_storedAndToggledByKey_keepsFavourites_data() {
    QTest::addColumn<QString>("guardado");
    QTest::addColumn<bool>("marcado");
    QTest::newRow("sin valor") << QString() << true;
    QTest::newRow("apagado") << u"no"_qs << false;
    QTest::newRow("encendido") << u"si"_qs << true;
}

void TestPaginaClub::noticesSwitch_storedAndToggledByKey_keepsFavourites() {
    QFETCH(QString, guardado);
    QFETCH(bool, marcado);
    preferencias::escribe(velmor.claveFavoritos(), QStringList{"12", "10"});
    // The null QString of the first row skips this write, so the page meets a store without the
    // key. An empty text that isn't null would be stored, which is another case.
    if (!guardado.isNull())
        preferencias::escribe(u"avisosFavoritos"_qs, guardado);
    abre(Guion::json(equiposJson));
    QSignalSpy cambiados(_pagina.get(), &PaginaClub::avisosCambiados);

    auto *interruptor = _pagina->findChild<QCheckBox *>(QStringLiteral("interruptorAvisos"));
    QVERIFY(interruptor);
    QCOMPARE(interruptor->text(), u"Avisos de mis favoritos"_qs);
    QCOMPARE(interruptor->accessibleName(), u"Avisos de mis favoritos"_qs);
    QVERIFY(interruptor->focusPolicy() & Qt::TabFocus);
    QCOMPARE(interruptor->isChecked(), marcado);

    interruptor->setFocus();
    // One press flips the switch once, so everything expected below is the opposite of marcado:
    // with "no" stored it starts off, the signal carries true and the file then holds "si".
    QTest::keyClick(interruptor, Qt::Key_Space);
    QCOMPARE(cambiados.size(), 1);
    QCOMPARE(cambiados.first().first().toBool(), !marcado);
    // Read back from the file: the write waited for, the favourites as they were.
    QCOMPARE(preferencias::texto(u"avisosFavoritos"_qs), marcado ? u"no"_qs : u"si"_qs);
    QCOMPARE(preferencias::lista(velmor.claveFavoritos()), (QStringList{"12", "10"}));
    // A rebuild of the list (a star) keeps the switch as set.
    auto *estrella = equipos()[0]->findChild<QToolButton *>(QStringLiteral("estrella"));
    // Card 0 is the favourite's copy of team 12, so this click takes that team off the favourites
    // and rebuilds the list. The switch is looked up again afterwards, as the rebuild may have
    // made a new one.
    estrella->click();
    QTRY_COMPARE(_pagina->findChild<QCheckBox *>(QStringLiteral("interruptorAvisos"))->isChecked(),
                 !marcado);
}

// A screen reader's "Toggle" action flips a button's state without a click: the star stores
// the favourite and moves the team first, the switch writes its preference.
void TestPaginaClub::screenReaderToggle_actsAsAClick() {
    abre(Guion::json(equiposJson));
    const auto alterna = [](QWidget *w) {
        QAccessibleInterface *ai = QAccessible::queryAccessibleInterface(w);
        QVERIFY(ai && ai->actionInterface());
        // The action's name is checked first, because doAction returns nothing and so can't tell
        // that a widget doesn't offer the action.
        QVERIFY(ai->actionInterface()->actionNames().contains(
            QAccessibleActionInterface::toggleAction()));
        ai->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    };
    alterna(equipos()[1]->findChild<QToolButton *>(QStringLiteral("estrella")));
    QCOMPARE(velmor.favoritos, QStringList{QStringLiteral("11")});
    QCOMPARE(preferencias::lista(velmor.claveFavoritos()), QStringList{QStringLiteral("11")});
    QCOMPARE(lista().mid(0, 2), (QStringList{u"# Mis Favoritos"_qs, u"Burnaleda CF Juvenil *"_qs}));
    // And back: the star under "Mis Favoritos".
    alterna(equipos()[0]->findChild<QToolButton *>(QStringLiteral("estrella")));
    QVERIFY(velmor.favoritos.isEmpty());
    QVERIFY(preferencias::lista(velmor.claveFavoritos()).isEmpty());
    QCOMPARE(lista().first(), u"# Todos los equipos del club"_qs);

    QSignalSpy cambiados(_pagina.get(), &PaginaClub::avisosCambiados);
    auto *interruptor = _pagina->findChild<QCheckBox *>(QStringLiteral("interruptorAvisos"));
    // This test stored nothing for the switch, so it starts on, and toggling it must write "no".
    QVERIFY(interruptor->isChecked());
    alterna(interruptor);
    QCOMPARE(cambiados.size(), 1);
    QCOMPARE(preferencias::texto(u"avisosFavoritos"_qs), u"no"_qs);
}

void TestPaginaClub::serviceTexts_showUnchanged_data() {
    // Texts that a label choosing its own format could take for markup. The source itself must be
    // visible, character by character: tags stay readable, an escape sequence isn't turned into
    // the sign it stands for, and the image isn't drawn.
    QTest::addColumn<QString>("texto");
    QTest::newRow("bold") << "<b>Sur</b>";
    QTest::newRow("image") << R"(<img src="http://127.0.0.1:9/x.png">Norte)";
    QTest::newRow("escaped less-than") << "A &lt; B";
    QTest::newRow("escaped less-than after a tag") << "<i>A</i> &lt; B";
}

void TestPaginaClub::serviceTexts_showUnchanged() {
    QFETCH(QString, texto);
    // Team and competition names as the club server sends them: shown without clean-up.
    const QJsonObject competicion{{"id_grupo", "1"}, {"cmpnom", texto}};
    // One team has a single competition and the other has two, so the text reaches both forms: the
    // plain line and the card.
    const QJsonArray club{QJsonObject{{"id_equipo", "1"},
                                      {"nombre", texto},
                                      {"competiciones", QJsonArray{competicion}}},
                          QJsonObject{{"id_equipo", "2"},
                                      {"nombre", texto},
                                      {"competiciones", QJsonArray{competicion, competicion}}}};
    abre(Guion::json(QJsonDocument(club).toJson()));

    QList<QLabel *> etiquetas;
    for (TarjetaPulsable *equipo : equipos())
        etiquetas << equipo->findChildren<QLabel *>();
    // Two team names, one plain competition line and two competition cards with a label each.
    // Without this count the loop below could pass on too few labels, or on none.
    QCOMPARE(etiquetas.size(), 2 + 1 + 2);
    for (QLabel *etiqueta : std::as_const(etiquetas))
        QCOMPARE(textoVisible(etiqueta), texto);

    // The title bar and the error view of every page.
    auto *barra = _pagina->findChild<BarraTitulo *>();
    // The text is set on these two widgets directly, with no server reply in between, since they
    // show texts other than team names.
    barra->fijaTitulo(texto);
    QCOMPARE(textoVisible(barra->findChild<QLabel *>(QStringLiteral("titulo"))), texto);
    auto *vista = _pagina->findChild<VistaFutura *>();
    vista->muestraError(texto);
    QCOMPARE(textoVisible(vista->findChild<QLabel *>(QStringLiteral("textoError"))), texto);
    QCOMPARE(vista->textoError(), texto);
}

// The tests need a full QApplication: they show widgets, move the focus and wait with the event
// loop running.
QTEST_MAIN(TestPaginaClub)
#include "test_paginaclub.moc"
