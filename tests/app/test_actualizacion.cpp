// Refreshing a page: F5 or the "Actualizar" button loads what the page shows again from the
// service, past the reuse of records, and keeps where the reader was; a refresh that fails
// keeps the data and says so briefly.
#include "app/navegacion.h"
#include "club/club.h"
#include "club/paginaclub.h"
#include "core/preferencias.h"
#include "core/reloj.h"
#include "espera.h"
#include "match/paginapartido.h"
#include "match/partido.h"
#include "service/almacen.h"
#include "service/peticion.h"
#include "servidorprueba.h"
#include "team/equipo.h"
#include "team/paginaequipo.h"
#include "widgets/avisodatos.h"
#include "widgets/indicadorprogreso.h"
#include "widgets/tema.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>
#include <QToolButton>

#include <memory>

namespace {

// Which page a row opens. The data tables store it as int, and the tests convert it back with
// Pagina(pagina).
enum class Pagina { Club, Equipo, Partido };
// How the service fails: with Estado503 the server still receives the request and answers with an
// error; with Rechazada it has stopped listening, so the request does not reach it.
enum class Caida { Ninguna, Estado503, Rechazada };

// A missing file ends the whole run through qFatal, since an empty body would look like a fault of
// the page under test.
QByteArray fixtureActualizacion(const QString &endpoint) {
    QFile f(QStringLiteral(RESPUESTAS_DIR "/") + endpoint + QStringLiteral(".json"));
    if (!f.open(QIODevice::ReadOnly))
        qFatal("falta la respuesta %s", qPrintable(endpoint));
    return f.readAll();
}

// isVisible() is false when a parent is hidden, so an indicator on a tab that is not showing does
// not count as loading.
bool cargando(const QWidget *raiz) {
    const auto indicadores = raiz->findChildren<IndicadorProgreso *>();
    return std::any_of(indicadores.begin(), indicadores.end(),
                       [](const IndicadorProgreso *i) { return i->isVisible(); });
}

// Empty when no notice is visible, which abre() takes as "the page has no data yet".
QString textoAviso(const QWidget *raiz) {
    for (const AvisoDatos *a : raiz->findChildren<AvisoDatos *>())
        if (a->isVisible())
            return a->text();
    return {};
}

// Text of the brief note, or empty. A label counts only if its accessible name equals its text, so
// a note that is shown but not announced to assistive technology makes the tests that expect it
// fail.
QString notaVisible(const QWidget *raiz) {
    for (const QLabel *l : raiz->findChildren<QLabel *>(u"notaBreve"_qs))
        if (l->isVisible() && l->accessibleName() == l->text())
            return l->text();
    return {};
}

// The times expected in the notices derive from this one: 18:42, 19:12 after 1800 seconds and
// 19:42 after 3600.
const QDateTime primeraCarga(QDate(2026, 12, 14), QTime(18, 42), Qt::UTC);

} // namespace

// Runs the real pages against a local server with recorded replies, a temporary store and a fixed
// clock. A test usually opens a page with abre(), moves the clock or changes how the server
// behaves, acts, waits on the notice text, and then looks at the requests received since a
// remembered count.
class TestActualizacion : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void teamRefresh_sendsNewRequestsAndKeepsTabCompetitionMatchday();
    void refresh_loadsAgainFromTheService_data();
    void refresh_loadsAgainFromTheService();
    void failedRefresh_keepsTheDataAndSaysSo_data();
    void failedRefresh_keepsTheDataAndSaysSo();
    void storedFirst_shownAtOnceThenTheServicesInPlace_data();
    void storedFirst_shownAtOnceThenTheServicesInPlace();
    void storedReplyThatNoLongerDecodes_theServiceIsAsked_data();
    void storedReplyThatNoLongerDecodes_theServiceIsAsked();

private:
    // Opens `pagina` and waits for its data; the page's window.
    QWidget *abre(Pagina pagina);
    QList<QByteArray> rutasDesde(int n) const;
    QWidget *botonActualizar(QWidget *raiz) const;
    // The page closed and the records dropped, as when the app ends; the store stays.
    void cierraLaApp();

    std::unique_ptr<ServidorPrueba> _servidor;
    std::unique_ptr<QTemporaryDir> _dir;
    // One of these two holds the open page: Navegacion for the club, `_pagina` for the team and
    // the match.
    std::unique_ptr<Navegacion> _navegacion;
    std::unique_ptr<QWidget> _pagina;
    // Read by the server's handler on each request, like `_retener`, so a test can change the
    // behaviour halfway through.
    Caida _caida = Caida::Ninguna;
    // Replies wait for the test's libera().
    bool _retener = false;
};

void TestActualizacion::initTestCase() {
    // Keeps standard paths away from the user's real settings and data.
    QStandardPaths::setTestModeEnabled(true);
    aplicaTema(*qApp);
}

// The club, team and match records are globals that outlive a test, so each test starts with fresh
// ones. The clock and the store are set before a page can load anything, because the notices show
// the time of the load.
void TestActualizacion::init() {
    _dir = std::make_unique<QTemporaryDir>();
    preferencias::fijaRuta(_dir->filePath(u"p.ini"_qs));
    almacen::fijaRuta(_dir->filePath(u"respuestas.sqlite"_qs));
    reloj::fija(primeraCarga, QTimeZone::utc());
    velmor = Club();
    tuEquipo = std::make_shared<Equipo>();
    tuPartido() = std::make_shared<Partido>(QJsonObject{{u"id_partido"_qs, QString()}});
    _caida = Caida::Ninguna;
    _retener = false;
    _servidor = std::make_unique<ServidorPrueba>();
    _servidor->responde([this](const PeticionRecibida &p) {
        // Checked before the path, so during an outage the crests fail as well as the data.
        if (_caida == Caida::Estado503)
            return Guion::estadoHttp(503, "Service Unavailable");
        if (p.ruta.startsWith("/img/"))
            return Guion::estadoHttp(404, "");
        // The last part of the path names the recorded reply: "/federacion/team" reads team.json.
        // The club's address does not follow that pattern and is mapped by hand.
        const QString endpoint = p.ruta == "/velmor/velmor.php"
                                     ? u"club"_qs
                                     : QString::fromUtf8(p.ruta.mid(p.ruta.lastIndexOf('/') + 1));
        // The placeholder becomes this server's own address, so that links inside a reply come
        // back here instead of going out to the network.
        Guion g = Guion::json(
            fixtureActualizacion(endpoint).replace("{servidor}", _servidor->url().toUtf8()));
        g.retener = _retener;
        return g;
    });
    // Set after the server is created, as the addresses are built from its url().
    fijaDireccionClub(_servidor->url(u"/velmor/velmor.php"_qs));
    fijaDireccionDatos(_servidor->url(u"/federacion"_qs));
}

// The order matters: the pages go first, then the objects they left to deleteLater(), and only
// then the server they talk to. The store is detached and its pending writes awaited before the
// temporary directory that holds its file is removed.
void TestActualizacion::cleanup() {
    _pagina.reset();
    _navegacion.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    _servidor.reset();
    reloj::fija({});
    almacen::fijaRuta(QString());
    almacen::esperaEscrituras();
    _dir.reset();
}

// Returns nullptr if the page does not settle in time, so callers check the result before using
// it. The page stays owned by the fixture.
QWidget *TestActualizacion::abre(Pagina pagina) {
    QWidget *raiz = nullptr;
    switch (pagina) {
    case Pagina::Club:
        _navegacion = std::make_unique<Navegacion>();
        raiz = &_navegacion->ventana();
        break;
    case Pagina::Equipo:
        // The team page is given its team through the globals, so these are filled before it is
        // constructed. The 10 set here is the one seen later in "param_id_equipo=10".
        velmor.setEquipos(QString::fromUtf8(fixtureActualizacion(u"club"_qs)));
        velmor.setEqp(u"10"_qs, u"100"_qs);
        tuEquipo = std::make_shared<Equipo>();
        _pagina = std::make_unique<PaginaEquipo>();
        raiz = _pagina.get();
        break;
    case Pagina::Partido: {
        // The match is taken from the first entry of the recorded trajectory, as if the reader had
        // chosen it in the team's list.
        const QJsonObject entrada =
            QJsonDocument::fromJson(fixtureActualizacion(u"teamTrajectory"_qs))
                .object()[u"datos"_qs][0]
                .toObject();
        tuEquipo->partido = entrada;
        tuEquipo->idPartido = entrada.value(u"id_partido"_qs).toString();
        _pagina = std::make_unique<PaginaPartido>();
        raiz = _pagina.get();
        break;
    }
    }
    raiz->resize(800, 700);
    raiz->show();
    raiz->activateWindow();
    // Both conditions are needed: a page that has not begun to load shows no indicator either, but
    // has no notice text. With stored replies the notice can appear while the service is still
    // being asked, and the wait ends then.
    if (!esperaHasta([&] { return !cargando(raiz) && !textoAviso(raiz).isEmpty(); }))
        return nullptr;
    return raiz;
}

// Requests received from index `n` on, each as last path part, '?' and body:
// "team?param_id_equipo=10". The '?' is added even when the body is empty, which is why the club's
// request reads "velmor.php?".
QList<QByteArray> TestActualizacion::rutasDesde(int n) const {
    QList<QByteArray> rutas;
    const auto &peticiones = _servidor->peticiones();
    for (int i = n; i < peticiones.size(); ++i)
        rutas << peticiones[i].ruta.mid(peticiones[i].ruta.lastIndexOf('/') + 1) + '?' +
                     peticiones[i].cuerpo;
    return rutas;
}

// A window can hold several buttons with this name; the one on the page in view is wanted, or
// nullptr if there is none.
QWidget *TestActualizacion::botonActualizar(QWidget *raiz) const {
    for (auto *b : raiz->findChildren<QToolButton *>(u"botonActualizar"_qs))
        if (b->isVisible())
            return b;
    return nullptr;
}

// Pending writes are awaited first, so that the next abre() finds the replies in the store. Store
// path, server and clock stay as they are; only the pages and the records in memory go.
void TestActualizacion::cierraLaApp() {
    almacen::esperaEscrituras();
    _pagina.reset();
    _navegacion.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    velmor = Club();
    tuEquipo = std::make_shared<Equipo>();
    tuPartido() = std::make_shared<Partido>(QJsonObject{{u"id_partido"_qs, QString()}});
}

void TestActualizacion::teamRefresh_sendsNewRequestsAndKeepsTabCompetitionMatchday() {
    // A null result survives the cast as null, so the check below still catches a page that did
    // not open.
    auto *pagina = static_cast<PaginaEquipo *>(abre(Pagina::Equipo));
    QVERIFY(pagina);
    // The second competition, matchday 1 (the last one is 2), the "Jornada" tab.
    pagina->cambiaCmp(u"101"_qs);
    QVERIFY(esperaHasta([&] { return tuEquipo->estado == 0 && !cargando(pagina); }));
    auto *selector = pagina->findChild<QComboBox *>(u"selectorJornada"_qs);
    QVERIFY(selector);
    // Counted before the choice, so the wait below ends on the request that the new matchday
    // causes and not on an earlier one.
    const int vistas = int(_servidor->peticiones().size());
    // Emitted by hand because QComboBox sends activated() for a user's choice, not when code
    // changes the index.
    Q_EMIT selector->activated(selector->findData(u"1"_qs));
    QVERIFY(esperaHasta([&] { return _servidor->peticiones().size() > vistas; }));
    auto *pestanas = pagina->findChild<QTabWidget *>(u"pestanas"_qs);
    pestanas->setCurrentIndex(2);
    QTRY_COMPARE(tuEquipo->jornada, u"1"_qs);
    // Holding the old record keeps its address in use, so the later comparison of pointers cannot
    // match by chance.
    const std::shared_ptr<Equipo> antes = tuEquipo;
    // Short enough that the matchday's results scroll, and scrolled to their end.
    pagina->resize(800, 330);
    auto *resultados = pagina->findChild<QAbstractItemView *>(u"listaResultados"_qs);
    QVERIFY(resultados);
    // The range of the scroll bar is known only after the layout has run. Without this wait the
    // position could be 0, and keeping it would prove nothing.
    QVERIFY(esperaHasta([&] { return resultados->verticalScrollBar()->maximum() > 0; }));
    resultados->verticalScrollBar()->setValue(resultados->verticalScrollBar()->maximum());
    const int desplazamiento = resultados->verticalScrollBar()->value();

    // An hour later, F5.
    reloj::fija(primeraCarga.addSecs(3600), QTimeZone::utc());
    // Taken just before the key press, so that the requests checked below are those of the refresh
    // alone.
    const int desde = int(_servidor->peticiones().size());
    // A key shortcut takes effect in the active window, so F5 could be lost if sent earlier.
    QVERIFY(QTest::qWaitForWindowActive(pagina));
    QTest::keyClick(pagina, Qt::Key_F5);
    QVERIFY(esperaHasta([&] { return textoAviso(pagina) == u"Actualizado a las 19:42"; }));

    // Every list again from the service, in the same group, and the matchday shown.
    const QList<QByteArray> rutas = rutasDesde(desde);
    QVERIFY2(rutas.contains("team?param_id_equipo=10"), rutas.join(' ').constData());
    QVERIFY2(rutas.contains("teamTrajectory?param_id_equipo=10"), rutas.join(' ').constData());
    QVERIFY2(rutas.contains("classification?param_id_grupo=101"), rutas.join(' ').constData());
    QVERIFY2(rutas.contains("scorers?param_id_grupo=101"), rutas.join(' ').constData());
    // Matchday 1 is the reader's choice and 2 the last one, so this shows that the refresh asks
    // for what is on screen and not for the default.
    QVERIFY2(rutas.contains("results?param_jornada=1&param_id_grupo=101"),
             rutas.join(' ').constData());
    // A refresh that succeeds puts a new record in place of the old one; the choices checked next
    // must have been carried over to it.
    QVERIFY(tuEquipo != antes);
    QCOMPARE(tuEquipo->idGrupo, u"101"_qs);
    QCOMPARE(tuEquipo->jornada, u"1"_qs);
    QCOMPARE(pestanas->currentIndex(), 2);
    QCOMPARE(resultados->verticalScrollBar()->value(), desplazamiento);
    QCOMPARE(selector->currentData().toString(), u"1"_qs);
    // The competition can be chosen in more than one place, and all the selectors must agree.
    for (QComboBox *c : pagina->findChildren<QComboBox *>(u"selectorCompeticion"_qs))
        QCOMPARE(c->currentData().toString(), u"101"_qs);
    QVERIFY(notaVisible(pagina).isEmpty());
}

void TestActualizacion::refresh_loadsAgainFromTheService_data() {
    QTest::addColumn<int>("pagina");
    QTest::addColumn<QByteArray>("ruta");
    QTest::newRow("club") << int(Pagina::Club) << QByteArray("velmor.php?");
    QTest::newRow("team") << int(Pagina::Equipo) << QByteArray("team?param_id_equipo=10");
    // The space before 900 belongs to the expected body: the match's id is sent without trimming.
    QTest::newRow("match") << int(Pagina::Partido) << QByteArray("preview?param_id_partido= 900");
}

void TestActualizacion::refresh_loadsAgainFromTheService() {
    QFETCH(int, pagina);
    QFETCH(QByteArray, ruta);
    QWidget *raiz = abre(Pagina(pagina));
    QVERIFY(raiz);
    QCOMPARE(textoAviso(raiz), u"Actualizado a las 18:42"_qs);
    reloj::fija(primeraCarga.addSecs(1800), QTimeZone::utc());
    const int desde = int(_servidor->peticiones().size());
    QWidget *boton = botonActualizar(raiz);
    QVERIFY(boton);
    QCOMPARE(boton->accessibleName(), u"Actualizar"_qs);
    // The button must be reachable with the Tab key, not just with the mouse.
    QVERIFY(boton->focusPolicy() & Qt::TabFocus);
    QTest::mouseClick(boton, Qt::LeftButton);
    QVERIFY(esperaHasta([&] { return textoAviso(raiz) == u"Actualizado a las 19:12"; }));
    // The list compares whole entries, so both the endpoint and its parameters must match, not
    // merely a part of the text.
    QVERIFY2(rutasDesde(desde).contains(ruta), rutasDesde(desde).join(' ').constData());
    QVERIFY(notaVisible(raiz).isEmpty());
}

void TestActualizacion::failedRefresh_keepsTheDataAndSaysSo_data() {
    QTest::addColumn<int>("pagina");
    QTest::addColumn<int>("caida");
    QTest::addColumn<bool>("conAlmacen");
    const std::pair<const char *, Pagina> paginas[] = {
        {"club", Pagina::Club}, {"team", Pagina::Equipo}, {"match", Pagina::Partido}};
    for (const auto &[nombre, p] : paginas) {
        QTest::addRow("%s, 503", nombre) << int(p) << int(Caida::Estado503) << true;
        QTest::addRow("%s, refused", nombre) << int(p) << int(Caida::Rechazada) << true;
        // Without a store the data that stays on screen cannot have been read back from disk; it
        // has to be what the page already held.
        QTest::addRow("%s, 503, no store", nombre) << int(p) << int(Caida::Estado503) << false;
    }
}

void TestActualizacion::failedRefresh_keepsTheDataAndSaysSo() {
    QFETCH(int, pagina);
    QFETCH(int, caida);
    QFETCH(bool, conAlmacen);
    QWidget *raiz = abre(Pagina(pagina));
    QVERIFY(raiz);
    // Copies of the shared pointers, taken before the failure, to tell "same record" from "equal
    // record loaded again".
    const std::shared_ptr<Equipo> equipo = tuEquipo;
    const std::shared_ptr<Partido> partido = tuPartido();
    const QJsonArray equipos = velmor.equipos;
    const qint64 estadoClub = velmor.estado;
    // What shows the data: the team lists, the tabs, the match's sheet.
    QWidget *datos = nullptr;
    // The names cover the three pages, including a match with no information, and whichever widget
    // is visible is taken.
    for (const QString &nombre :
         {u"listaEquipos"_qs, u"pestanas"_qs, u"contenidoPartido"_qs, u"sinInformacion"_qs})
        for (auto *w : raiz->findChildren<QWidget *>(nombre))
            if (w->isVisible())
                datos = w;
    QVERIFY(datos);
    // The first load's writes are finished before the store may be detached, so the rows with a
    // store really have the replies in it.
    almacen::esperaEscrituras();
    if (!conAlmacen)
        almacen::fijaRuta(QString());

    reloj::fija(primeraCarga.addSecs(1800), QTimeZone::utc());
    _caida = Caida(caida);
    if (_caida == Caida::Rechazada)
        _servidor->dejaDeEscuchar();
    // With a 503 this count must grow, as the request arrives; with a refused connection it must
    // stay the same.
    const int desde = int(_servidor->peticiones().size());
    QTest::mouseClick(botonActualizar(raiz), Qt::LeftButton);
    QVERIFY(esperaHasta([&] { return notaVisible(raiz) == u"No se ha podido actualizar"; }));

    // The same data, the same records, its time unchanged; never an error view or the banner.
    QCOMPARE(_servidor->peticiones().size() > desde, _caida == Caida::Estado503);
    // The pointer was found before the refresh, so the same widget must still be there and not one
    // built anew.
    QVERIFY(datos->isVisible());
    // The reverse of a refresh that succeeds: the record must be the very same object.
    QCOMPARE(tuEquipo, equipo);
    QCOMPARE(tuPartido(), partido);
    QCOMPARE(velmor.equipos, equipos);
    QCOMPARE(velmor.estado, estadoClub);
    QCOMPARE(textoAviso(raiz), u"Actualizado a las 18:42"_qs);
    for (const QString &nombre : {u"mensajeError"_qs, u"textoError"_qs})
        for (auto *w : raiz->findChildren<QWidget *>(nombre))
            QVERIFY2(!w->isVisible(), qPrintable(nombre));
    // The notice goes by itself.
    QVERIFY(esperaHasta([&] { return notaVisible(raiz).isEmpty(); }, 8000));
}

void TestActualizacion::storedFirst_shownAtOnceThenTheServicesInPlace_data() {
    QTest::addColumn<int>("pagina");
    QTest::addColumn<QString>("lista");
    QTest::newRow("club") << int(Pagina::Club) << u"listaEquipos"_qs;
    QTest::newRow("team") << int(Pagina::Equipo) << u"listaPartidos"_qs;
    QTest::newRow("match") << int(Pagina::Partido) << u"contenidoPartido"_qs;
}

// Opened again with its replies stored, a page shows them before the service answers, then
// takes the service's replies in place: the reader stays where they were.
void TestActualizacion::storedFirst_shownAtOnceThenTheServicesInPlace() {
    QFETCH(int, pagina);
    QFETCH(QString, lista);
    // The first opening serves to fill the store; its page is then closed.
    QVERIFY(abre(Pagina(pagina)));
    cierraLaApp();

    // An hour later, with a service that does not answer until told.
    reloj::fija(primeraCarga.addSecs(3600), QTimeZone::utc());
    // Set before opening again, so whatever abre() finds on the page must come from the store.
    _retener = true;
    const int desde = int(_servidor->peticiones().size());
    QWidget *raiz = abre(Pagina(pagina));
    QVERIFY(raiz);
    QCOMPARE(textoAviso(raiz), u"Actualizado a las 18:42 · Actualizando…"_qs);
    // One request is waiting at the service at this point, and its reply is held until the loop
    // below frees it.
    QVERIFY(esperaHasta([&] { return _servidor->retenidas() == 1; }));

    raiz->resize(800, 300);
    // The team page on its "Partidos" tab.
    auto *pestanas = raiz->findChild<QTabWidget *>(u"pestanas"_qs);
    // The club and match pages may have no such widget; the pointer is then null and the tab
    // checks are skipped.
    if (pestanas)
        pestanas->setCurrentIndex(1);
    QAbstractScrollArea *area = nullptr;
    // Waits for a visible list that can scroll: after the resize and the change of tab its range
    // is not ready at once.
    QVERIFY(esperaHasta([&] {
        for (auto *a : raiz->findChildren<QAbstractScrollArea *>(lista))
            if (a->isVisible() && a->verticalScrollBar()->maximum() > 0)
                area = a;
        return area != nullptr;
    }));
    // Past the middle and never 0, the position a rebuilt list would fall back to. A maximum of 9
    // gives 5, and a maximum of 1 gives 1, so it also stays within the range.
    const int desplazamiento = area->verticalScrollBar()->maximum() / 2 + 1;
    area->verticalScrollBar()->setValue(desplazamiento);

    // Each request answered as it comes, one after the other.
    QVERIFY(esperaHasta([&] {
        // An answer can set off the next request, so the list grows while this polls. Each pass
        // starts again at `desde`, which means libera() is also called for requests already
        // answered.
        for (int i = desde; i < _servidor->peticiones().size(); ++i)
            _servidor->libera(i);
        return textoAviso(raiz) == u"Actualizado a las 19:42"_qs;
    }));
    QVERIFY(!cargando(raiz));
    QVERIFY(notaVisible(raiz).isEmpty());
    QAbstractScrollArea *despues = nullptr;
    // Looked up again instead of using `area`, so the check also holds if the refresh put another
    // widget in its place.
    for (auto *a : raiz->findChildren<QAbstractScrollArea *>(lista))
        if (a->isVisible())
            despues = a;
    QVERIFY(despues);
    QCOMPARE(despues->verticalScrollBar()->value(), desplazamiento);
    if (pestanas)
        QCOMPARE(pestanas->currentIndex(), 1);
}

void TestActualizacion::storedReplyThatNoLongerDecodes_theServiceIsAsked_data() {
    QTest::addColumn<int>("pagina");
    QTest::addColumn<QString>("endpoint");
    QTest::addColumn<QString>("cuerpo");
    // The empty endpoint marks the club, whose address is built in another way and whose request
    // has no body.
    QTest::newRow("club") << int(Pagina::Club) << QString() << QString();
    QTest::newRow("team") << int(Pagina::Equipo) << u"team"_qs << u"param_id_equipo=10"_qs;
    QTest::newRow("match") << int(Pagina::Partido) << u"preview"_qs << u"param_id_partido= 900"_qs;
}

// A page's first stored reply replaced by what an older version may have kept (a Wi-Fi login
// page): the page does not show its failure, it asks the service and shows the service's data.
void TestActualizacion::storedReplyThatNoLongerDecodes_theServiceIsAsked() {
    QFETCH(int, pagina);
    QFETCH(QString, endpoint);
    QFETCH(QString, cuerpo);
    QVERIFY(abre(Pagina(pagina)));
    almacen::esperaEscrituras();
    // Must be the same address the page stores its reply under, including the club's id in the
    // query.
    const QString direccion = endpoint.isEmpty()
                                  ? direccionServidorClub() + u"?club="_qs + velmor.idClub
                                  : direccionEndpoint(endpoint);
    // Proves that the address and body are the page's own key. With a wrong key the bad reply
    // would be saved where nobody reads it, and the test would pass without testing anything.
    QVERIFY(almacen::lee(direccion, cuerpo, almacen::Espera::Apertura));
    almacen::guarda(direccion, cuerpo,
                    {"<html><body>Inicie sesión en la red Wi-Fi</body></html>",
                     "text/html; charset=utf-8", primeraCarga});
    cierraLaApp();

    reloj::fija(primeraCarga.addSecs(3600), QTimeZone::utc());
    const int desde = int(_servidor->peticiones().size());
    QWidget *raiz = abre(Pagina(pagina));
    QVERIFY(raiz);
    // 19:42 and not 18:42: the time shown is that of the service's reply, not of the bad one in
    // the store.
    QCOMPARE(textoAviso(raiz), u"Actualizado a las 19:42"_qs);
    for (const QLabel *error : raiz->findChildren<QLabel *>(u"textoError"_qs))
        QVERIFY(!error->isVisible());
    QVERIFY(!raiz->findChild<QWidget *>(u"tarjetaError"_qs));
    const QByteArray primera =
        endpoint.isEmpty() ? QByteArray("velmor.php?") : endpoint.toUtf8() + '?';
    // The first request to a service (crests aside) is the one whose stored reply was bad.
    QList<QByteArray> pedidas = rutasDesde(desde);
    // Crest requests have a path ending in .png and an empty body, hence ".png?". They can arrive
    // in between and say nothing about the order of the data requests.
    pedidas.removeIf([](const QByteArray &r) { return r.contains(".png?"); });
    // value(0) gives an empty array when no request was made, so the check fails cleanly instead
    // of reading past the end.
    QVERIFY(pedidas.value(0).startsWith(primera));
}

// Creates a QApplication, which the widgets need, unlike a test of plain functions.
QTEST_MAIN(TestActualizacion)
#include "test_actualizacion.moc"
