/*
 * Drives the match page, PaginaPartido, much as a user does: through its visible widgets, clicks
 * and keys, against a local HTTP server with scripted replies. init() points the data and club
 * addresses at that server and replaces the shared tuEquipo and tuPartido(). A test then alters
 * the fixture objects or adds replies of its own, and opens the page after that, because opening
 * it sends the requests. responde() answers them from that state, and helpers such as tabla() turn
 * the widget tree back into texts that can be compared.
 */
#include "app/navegacion.h"
#include "club/paginaclub.h"
#include "core/compartido.h"
#include "core/preferencias.h"
#include "laminaprueba.h"
#include "match/laminapartido.h"
#include "match/paginapartido.h"
#include "partidoprueba.h"
#include "service/imagenremota.h"
#include "service/peticion.h"
#include "servidorprueba.h"
#include "team/equipo.h"
#include "tinta.h"
#include "widgets/compartir.h"
#include "widgets/dialogo.h"
#include "widgets/tarjetapulsable.h"
#include "widgets/tema.h"
#include "widgets/vistafutura.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDesktopServices>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QUrlQuery>

#include <functional>

// Lets a Guion travel inside a QVariant, which addColumn<Guion>() and QFETCH need for the tests
// that take a reply from their data rows.
Q_DECLARE_METATYPE(Guion)

// Takes the addresses that QDesktopServices hands to it.
class ReceptorUrl final : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public Q_SLOTS:
    // QDesktopServices calls this by its name, given as the text "abre" to setUrlHandler(), so it
    // has to stay a slot with one QUrl argument. Renaming it here alone would still compile.
    void abre(const QUrl &url) { urls << url; }
};

namespace {

// sizeof counts the closing zero of the literal, so one less is the length of the prefix: 12
// characters, and "/federacion/preview" gives "preview". The prefix is cut by length without being
// compared, so the result means something just for requests to the data address.
QString endpointDe(const PeticionRecibida &p) {
    return QString::fromUtf8(p.ruta.mid(qsizetype(sizeof("/federacion/")) - 1));
}

// Encodes in memory: the QBuffer writes straight into the byte array, which holds the whole
// picture once save() returns.
QByteArray png(QSize tamano) {
    QImage imagen(tamano, QImage::Format_RGB32);
    imagen.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    imagen.save(&buffer, "PNG");
    return bytes;
}

// The text a reader meets in one cell of a page's table; empty for an empty cell.
QString textoCelda(QWidget *w) {
    if (!w)
        return {};
    // Entries come first because a card's line is spread over several labels; the accessible name
    // holds the whole line, while a search for a child label would miss it or find one piece.
    if (auto *t = qobject_cast<TarjetaPulsable *>(w))
        return t->accessibleName();
    if (auto *l = qobject_cast<QLabel *>(w))
        return l->text();
    // A panel with a plain text: a minute, an empty cell.
    if (auto *l = w->findChild<QLabel *>(QStringLiteral("texto")))
        return l->text();
    return {};
}

using Cambia = std::function<void(QJsonObject &)>;

} // namespace

class TestPaginaPartido : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void loading_showsIndicatorUnderClubName();
    void failedLoad_showsErrorText();
    void notLoaded_showsNotAvailable_data();
    void notLoaded_showsNotAvailable();
    void noActa_showsHeaderAndPitchOnly_data();
    void noActa_showsHeaderAndPitchOnly();
    void acta_showsSevenSectionsInOrder();
    void share_pictureOfTheShownMatch();
    void share_offWhileRefreshing();
    void acta_emptyLists_showHeadingRowsOnly();

    void header_time_data();
    void header_time();
    void header_scoresAndSeparator_data();
    void header_scoresAndSeparator();
    void header_crests_data();
    void header_crests();
    void pitch_headingAndItems_data();
    void pitch_headingAndItems();
    void mapButton_opensOnlyWebAddresses_data();
    void mapButton_opensOnlyWebAddresses();

    void lineUp_entryText_data();
    void lineUp_entryText();
    void goal_commentOnlyWhenLongerThanOne_data();
    void goal_commentOnlyWhenLongerThanOne();
    void cards_iconByTypeAndEarlierCards();
    void personEntry_opensDialog_data();
    void personEntry_opensDialog();
    void keyboard_reachesEveryEntry_enterAndSpaceOpen();

    void pageLeftDuringLoad_loadEndsUnseen();
    void pageLeft_otherMatchOpened_showsOnlyItsOwn();
    void backButton_asksToGoBack();
    void navegacion_opensMatchPage_closesItOnBack();

    void teamNames_sectionHeadingsInHighlightHeaderPlain();
    void layout_emptyCellsAndMinutesArePanels();
    void numberFields_shownAndPassedAsText();

private:
    Guion responde(const PeticionRecibida &p);
    void eligePartido(const QString &id);
    void cambiaPrevia(const Cambia &cambia);
    void cambiaActa(const Cambia &cambia);
    PaginaPartido *abre();
    QWidget *seccion(const QString &nombre) const;
    QStringList secciones() const;
    QStringList tabla(const QString &nombre) const;
    QWidget *celda(const QString &seccion, int fila, int columna) const;
    QString texto(const char *nombre) const;
    Dialogo *dialogo() const;
    QStringList personasPedidas() const;

    std::unique_ptr<ServidorPrueba> _servidor;
    std::unique_ptr<PaginaPartido> _pagina;
    // Replies set by a test. The key is the endpoint name, such as "lineUp", or for a crest the
    // whole path, such as "/escudos/local.png".
    QHash<QString, Guion> _guiones;
    // This and the next two objects are what responde() serves for the three endpoints of a match
    // when no scripted reply covers them. They are copied into each reply as the request arrives,
    // so a change made after that no longer reaches the page.
    QJsonObject _previa;
    QJsonObject _acta;
    QJsonArray _alineacion;
    // While true, replies are held at the server until libera() is called with the position of the
    // request, counted from 0 since the server was created. It lets a test look at the page in the
    // middle of a load.
    bool _retener = false;
};

void TestPaginaPartido::initTestCase() {
    aplicaTema(*qApp);
}

void TestPaginaPartido::init() {
    // Three seconds for one request, less than the five that abre() waits, so a single request
    // left without an answer ends as a failed load before the helper gives up.
    fijaTiempoMaximoMs(3000);
    fijaTiempoMaximoImagenMs(3000);
    _servidor = std::make_unique<ServidorPrueba>();
    // The addresses are taken from the server just created, so these lines have to follow its
    // construction and precede any page.
    fijaDireccionDatos(_servidor->url(u"/federacion"_qs));
    fijaDireccionClub(_servidor->url(u"/velmor/velmor.php"_qs));
    _servidor->responde([this](const PeticionRecibida &p) { return responde(p); });
    _guiones.clear();
    _previa = prueba::previa();
    _acta = prueba::acta();
    _alineacion = prueba::alineacion();
    _retener = false;
    // The shared match outlives a page, and a match that is already loaded is shown without asking
    // again. Without this empty one, a record left by an earlier test under the same id, 55, could
    // be shown in place of the replies set here.
    tuPartido() = std::make_shared<Partido>(QJsonObject{{"id_partido", ""}});
    tuEquipo = std::make_shared<Equipo>();
    eligePartido(u"55"_qs);
    // The same size that abre() gives the page; header_crests() derives the expected crest boxes
    // from it.
    screenWidth = 800;
    screenHeight = 640;
}

void TestPaginaPartido::cleanup() {
    // The page goes first, while the server and the team it works with still exist.
    _pagina.reset();
    // A reply still held here means that a test set _retener and did not release what it held
    // back.
    if (_servidor)
        QCOMPARE(_servidor->retenidas(), 0);
    _servidor.reset();
    tuEquipo.reset();
}

// The fixture's replies unless a test scripts its own; the preview's date tells the match.
Guion TestPaginaPartido::responde(const PeticionRecibida &p) {
    // Requests to the club address come from the club page that Navegacion opens; an empty list is
    // enough for it.
    if (p.ruta.startsWith("/velmor/"))
        return Guion::json("[]");
    // Crests are looked up by their whole path, and one that no test has set answers 404.
    if (p.ruta.startsWith("/escudos/"))
        return _guiones.value(QString::fromUtf8(p.ruta), Guion::estadoHttp(404));
    const QString endpoint = endpointDe(p);
    Guion g;
    // A scripted reply wins over the fixture, so a test can break one endpoint and leave the
    // others working.
    if (_guiones.contains(endpoint)) {
        g = _guiones.value(endpoint);
    } else if (endpoint == u"preview") {
        QJsonObject previa = _previa;
        // The date becomes what follows the first space in the request body. For match 66 the page
        // then shows "66" as its date, which is how a test sees whose preview it is looking at.
        if (!previa.contains(u"fecha"))
            previa.insert(u"fecha", QString::fromUtf8(p.cuerpo).section(u' ', 1));
        g = Guion::json(prueba::conDatos(QJsonArray{previa}));
    } else if (endpoint == u"lineUp") {
        g = Guion::json(prueba::conDatos(_alineacion));
    } else if (endpoint == u"matchRecord") {
        g = Guion::json(prueba::conDatos(QJsonArray{_acta}));
    } else {
        g = Guion::estadoHttp(404);
    }
    // Requests for a person are exempt, so a dialog gets its reply even while the replies for the
    // match are held.
    g.retener = _retener && !p.ruta.endsWith("/player2");
    return g;
}

// Sets the id and the summary entry together, since both have to speak of the same match. A page
// built afterwards loads this one; it has to be called before the page is created.
void TestPaginaPartido::eligePartido(const QString &id) {
    tuEquipo->idPartido = id;
    tuEquipo->partido = prueba::entrada(id);
}

void TestPaginaPartido::cambiaPrevia(const Cambia &cambia) {
    cambia(_previa);
}

void TestPaginaPartido::cambiaActa(const Cambia &cambia) {
    cambia(_acta);
}

// Waits until the view leaves index 0, the one it has while loading. Content, an error text and
// the "not available" notice all end the wait, so tests of failed loads use this too. After five
// seconds it just warns and still returns the page, leaving the failure to the caller's own
// checks.
PaginaPartido *TestPaginaPartido::abre() {
    _pagina = std::make_unique<PaginaPartido>();
    _pagina->resize(800, 640);
    _pagina->show();
    auto *vista = _pagina->findChild<VistaFutura *>();
    if (!QTest::qWaitFor([&] { return vista->currentIndex() != 0; }, 5000))
        qWarning("The match page did not finish loading");
    return _pagina.get();
}

// Looks a widget up by its object name; null when there is no page or nothing on it has that name.
QWidget *TestPaginaPartido::seccion(const QString &nombre) const {
    return _pagina ? _pagina->findChild<QWidget *>(nombre) : nullptr;
}

// The headings of the page's panels below the header, in order.
QStringList TestPaginaPartido::secciones() const {
    QStringList r;
    auto *area = _pagina->findChild<QScrollArea *>(QStringLiteral("contenidoPartido"));
    if (!area)
        return r;
    // Walks the column's layout, whose order is the order on screen. A panel without a
    // "tituloSeccion" label adds nothing, which is why a page with just the header and the pitch
    // gives an empty list.
    QLayout *columna = area->widget()->layout();
    for (int i = 0; i < columna->count(); ++i)
        if (QWidget *w = columna->itemAt(i)->widget())
            if (auto *t = w->findChild<QLabel *>(QStringLiteral("tituloSeccion")))
                r << t->text();
    return r;
}

// A section's table as a reader meets it, one row a line: "home | away", or
// "minute | in | out" for substitutions.
QStringList TestPaginaPartido::tabla(const QString &nombre) const {
    QStringList r;
    QWidget *s = seccion(nombre);
    auto *grid = s ? s->findChild<QGridLayout *>() : nullptr;
    if (!grid)
        return r;
    // Empty cells are kept as empty texts, so a row with nothing on the away side ends in " | "
    // and a misplaced entry shows up in the comparison. A section that is missing gives no rows at
    // all, not even the heading.
    for (int fila = 0; fila < grid->rowCount(); ++fila) {
        QStringList celdas;
        for (int col = 0; col < grid->columnCount(); ++col) {
            QLayoutItem *item = grid->itemAtPosition(fila, col);
            celdas << textoCelda(item ? item->widget() : nullptr);
        }
        r << celdas.join(u" | ");
    }
    return r;
}

// Row 0 holds the headings, so the first entry of a section is in row 1. The result is null when
// the section, its grid or the cell does not exist.
QWidget *TestPaginaPartido::celda(const QString &nombre, int fila, int columna) const {
    QWidget *s = seccion(nombre);
    auto *grid = s ? s->findChild<QGridLayout *>() : nullptr;
    QLayoutItem *item = grid ? grid->itemAtPosition(fila, columna) : nullptr;
    return item ? item->widget() : nullptr;
}

QString TestPaginaPartido::texto(const char *nombre) const {
    auto *l = _pagina->findChild<QLabel *>(QString::fromLatin1(nombre));
    return l ? l->text() : u"<none>"_qs;
}

// The dialog is looked up as a child of the page, so null means that none is open and that a
// closed one has been deleted.
Dialogo *TestPaginaPartido::dialogo() const {
    return _pagina->findChild<Dialogo *>();
}

// The bodies of the requests for a person, in order of arrival. Comparing the whole list shows
// both that the right id was asked for and that nothing was asked twice.
QStringList TestPaginaPartido::personasPedidas() const {
    QStringList r;
    for (const PeticionRecibida &p : _servidor->peticiones())
        if (endpointDe(p) == u"player2")
            r << QString::fromUtf8(p.cuerpo);
    return r;
}

void TestPaginaPartido::loading_showsIndicatorUnderClubName() {
    _retener = true;
    _pagina = std::make_unique<PaginaPartido>();
    _pagina->show();
    QCOMPARE(_pagina->findChild<QLabel *>(QStringLiteral("titulo"))->text(), u"Burnaleda CF"_qs);
    QVERIFY(_pagina->findChild<QWidget *>(QStringLiteral("indicadorProgreso"))->isVisible());
    // The load starts with a single request and waits for its reply before sending more, so one is
    // all that can arrive while it is held. The other two bring the total to 3 below.
    QTRY_COMPARE(_servidor->peticiones().size(), 1);
    // The flag goes down before the release, because the reply sets off further requests, and
    // those would be held as well.
    _retener = false;
    _servidor->libera(0);
    QTRY_VERIFY(_pagina->findChild<QScrollArea *>(QStringLiteral("contenidoPartido")));
    QVERIFY(!_pagina->findChild<QWidget *>(QStringLiteral("indicadorProgreso"))->isVisible());
    // One load per opening.
    QCOMPARE(_servidor->peticiones().size(), 3);
}

void TestPaginaPartido::failedLoad_showsErrorText() {
    // The line-up request fails outright after the preview has arrived, and the page shows an
    // error and nothing of the match. That differs from a line-up that arrives too short or a
    // record answered with 404, which still leave the header and the pitch.
    Guion cortar;
    cortar.accion = Guion::Accion::Cortar;
    _guiones.insert(u"lineUp"_qs, cortar);
    abre();
    auto *error = _pagina->findChild<QLabel *>(QStringLiteral("textoError"));
    QVERIFY(error->isVisible());
    QVERIFY(!error->text().isEmpty());
    QVERIFY(!_pagina->findChild<QScrollArea *>(QStringLiteral("contenidoPartido")));
}

// Three ways for the preview to be of no use: an HTTP error, and a reply that lacks either team
// name. The row names tell apart the states in which the load ends, but the reader gets the same
// notice for each.
void TestPaginaPartido::notLoaded_showsNotAvailable_data() {
    QTest::addColumn<Guion>("preview");
    QTest::newRow("preview refused (estado 2)") << Guion::estadoHttp(500);
    QTest::newRow("no home team name (estado 1)")
        << Guion::json(prueba::conDatos(QJsonArray{QJsonObject{{"nombre_visitante", "B"}}}));
    // Loaded, but its preview was dropped: there is nothing to show the match with.
    QTest::newRow("no away team name (estado 0, empty preview)")
        << Guion::json(prueba::conDatos(QJsonArray{QJsonObject{{"nombre_local", "A"}}}));
}

void TestPaginaPartido::notLoaded_showsNotAvailable() {
    QFETCH(Guion, preview);
    _guiones.insert(u"preview"_qs, preview);
    abre();
    auto *aviso = _pagina->findChild<QLabel *>(QStringLiteral("sinInformacion"));
    QVERIFY(aviso && aviso->isVisible());
    QCOMPARE(aviso->text(), u"La información de este partido todavía no está disponible"_qs);
    QVERIFY(!_pagina->findChild<QScrollArea *>(QStringLiteral("contenidoPartido")));
}

// Each row spoils one of the three replies and leaves the other two whole, so each condition is
// shown to be enough by itself to leave out the sections of the record.
void TestPaginaPartido::noActa_showsHeaderAndPitchOnly_data() {
    QTest::addColumn<QString>("endpoint");
    QTest::addColumn<Guion>("guion");
    QTest::newRow("not finished") << u"preview"_qs << Guion::json(prueba::conDatos(QJsonArray{[] {
        QJsonObject o = prueba::previa();
        o.insert(u"estado_partido", u"Pendiente"_qs);
        return o;
    }()}));
    // Just Ana and Eva, one starter a side, out of the six people in the fixture. A line-up this
    // short counts as none, even though the record is served complete.
    QTest::newRow("line-up of two")
        << u"lineUp"_qs
        << Guion::json(
               prueba::conDatos(QJsonArray{prueba::alineacion()[0], prueba::alineacion()[1]}));
    // The body is a valid record on purpose: the status alone has to decide, whatever comes with
    // it.
    QTest::newRow("match record 404")
        << u"matchRecord"_qs
        << Guion::estadoHttp(404, prueba::conDatos(QJsonArray{prueba::acta()}));
}

void TestPaginaPartido::noActa_showsHeaderAndPitchOnly() {
    QFETCH(QString, endpoint);
    QFETCH(Guion, guion);
    _guiones.insert(endpoint, guion);
    abre();
    QVERIFY(seccion(u"cabecera"_qs)->isVisible());
    QVERIFY(seccion(u"campo"_qs)->isVisible());
    QCOMPARE(secciones(), QStringList{});
    // Entries that open a person exist just in the sections of the record, so none may be left
    // over here. The "not available" notice must be missing too, because the match itself did
    // load.
    QVERIFY(_pagina->findChildren<TarjetaPulsable *>().isEmpty());
    QVERIFY(!_pagina->findChild<QLabel *>(QStringLiteral("sinInformacion")));
}

void TestPaginaPartido::acta_showsSevenSectionsInOrder() {
    abre();
    QCOMPARE(secciones(),
             (QStringList{u"Goles"_qs, u"Amonestaciones"_qs, u"Sustituciones CD Burnaleda"_qs,
                          u"Sustituciones UD Sur & Norte"_qs, u"Titulares"_qs, u"Suplentes"_qs,
                          u"Técnicos"_qs}));
    const QString equipos = u"CD Burnaleda | UD Sur & Norte"_qs;
    // The longer side sets the rows; the other side's cells stay empty.
    QCOMPARE(tabla(u"goles"_qs), (QStringList{equipos, u"9 Ana P (min. 12') | 1 Eva (min. 40')"_qs,
                                              u"9 Ana P (min. 77') | "_qs}));
    QVERIFY(!qobject_cast<TarjetaPulsable *>(celda(u"goles"_qs, 2, 1)));
    QCOMPARE(tabla(u"amonestaciones"_qs),
             (QStringList{equipos, u"9 Ana P (min. 30' Tarjeta amarilla) | "_qs}));
    QCOMPARE(tabla(u"sustitucionesLocal"_qs),
             (QStringList{u"Min | ENTRA | SALE"_qs, u"60 | 14 Marta é | 9 Ana P"_qs}));
    QCOMPARE(tabla(u"sustitucionesVisitante"_qs),
             (QStringList{u"Min | ENTRA | SALE"_qs, u"70 | 12 Luis | 1 Eva"_qs}));
    QCOMPARE(tabla(u"titulares"_qs), (QStringList{equipos, u"9 Ana P | 1 Eva"_qs}));
    QCOMPARE(tabla(u"suplentes"_qs), (QStringList{equipos, u"14 Marta é | 12 Luis"_qs}));
    QCOMPARE(tabla(u"tecnicos"_qs), (QStringList{equipos, u"Mister X | Delegado"_qs}));

    // Every person entry is named by the text it shows, and shows it as plain text.
    const auto entradas = _pagina->findChildren<TarjetaPulsable *>();
    // 3 goals, 1 card, 4 players in two substitutions and 6 people of the line-up, 14 in all.
    // Empty cells and minutes are not entries and do not count.
    QCOMPARE(entradas.size(), 3 + 1 + 4 + 6);
    for (TarjetaPulsable *t : entradas) {
        // A card's line is made of several pieces and has no label of this name, so it is passed
        // over here; cards_iconByTypeAndEarlierCards() looks at its pieces.
        if (auto *l = t->findChild<QLabel *>(QStringLiteral("texto"))) {
            QCOMPARE(l->text(), t->accessibleName());
            // As plain text, a name with markup characters is shown as it stands; with automatic
            // detection a QLabel could take it for rich text.
            QCOMPARE(l->textFormat(), Qt::PlainText);
        }
    }
}

void TestPaginaPartido::share_pictureOfTheShownMatch() {
    abre();
    auto *compartir = _pagina->findChild<BotonCompartir *>(u"botonCompartir"_qs);
    QVERIFY(compartir && compartir->isVisibleTo(_pagina.get()));
    // The goals and cards as the page shows them, names cleaned.
    const QStringList textos = textosLamina(laminaPartido(*tuPartido()));
    // The sheet leaves the card's type to its picture: "(min. 30')" here, where the page's table
    // reads "(min. 30' Tarjeta amarilla)".
    for (const QString &t :
         {u"CD Burnaleda"_qs, u"2 - 1"_qs, u"UD Sur & Norte"_qs, u"9 Ana P (min. 12')"_qs,
          u"1 Eva (min. 40')"_qs, u"9 Ana P (min. 30')"_qs})
        QVERIFY2(textos.contains(t), qPrintable(t + u" in "_qs + textos.join(u" / ")));
    // Emptied first, so that a picture found afterwards can only come from the button.
    QGuiApplication::clipboard()->clear();
    compartir->copiaImagen();
    QCOMPARE(QGuiApplication::clipboard()->image().width(), 1080);
}

// While a refresh replaces the record, the page still shows the old match: nothing to share
// until the new one is on screen.
void TestPaginaPartido::share_offWhileRefreshing() {
    abre();
    auto *compartir = _pagina->findChild<BotonCompartir *>(u"botonCompartir"_qs);
    QVERIFY(compartir && compartir->isEnabled());
    // Requests are numbered from the start of the test, so this count is also the position of the
    // first request that the refresh sends.
    const qsizetype antes = _servidor->peticiones().size();
    _retener = true;
    // The key goes to the page as a whole, and a shortcut is delivered just to an active window.
    _pagina->activateWindow();
    QTest::keyClick(_pagina.get(), Qt::Key_F5);
    QTRY_VERIFY(_servidor->peticiones().size() > antes);
    QVERIFY(!compartir->isEnabled());
    _retener = false;
    // The held requests one by one, and those the load sends after them.
    for (int n = int(antes); n < 20 && !compartir->isEnabled(); ++n) {
        QTRY_VERIFY(_servidor->peticiones().size() > n || compartir->isEnabled());
        _servidor->libera(n);
    }
    QTRY_VERIFY(compartir->isEnabled());
}

void TestPaginaPartido::acta_emptyLists_showHeadingRowsOnly() {
    // Replaces the whole record by three empty lists. That is still a record, so the seven
    // sections appear, while the line-up comes complete from its own reply.
    _acta = QJsonObject{
        {"goles", QJsonArray{}}, {"amonestaciones", QJsonArray{}}, {"sustituciones", QJsonArray{}}};
    abre();
    QCOMPARE(secciones().size(), 7);
    const QString equipos = u"CD Burnaleda | UD Sur & Norte"_qs;
    QCOMPARE(tabla(u"goles"_qs), QStringList{equipos});
    QCOMPARE(tabla(u"amonestaciones"_qs), QStringList{equipos});
    QCOMPARE(tabla(u"sustitucionesLocal"_qs), QStringList{u"Min | ENTRA | SALE"_qs});
    QCOMPARE(tabla(u"sustitucionesVisitante"_qs), QStringList{u"Min | ENTRA | SALE"_qs});
}

// The seconds go just from a time of eight characters. Dropping the last three from any text would
// turn "17:30" into "17", which the shorter rows guard against.
void TestPaginaPartido::header_time_data() {
    QTest::addColumn<QString>("hora");
    QTest::addColumn<QString>("mostrada");
    QTest::newRow("eight characters: seconds dropped") << "17:30:00"
                                                       << "17:30";
    QTest::newRow("hours and minutes: whole") << "17:30"
                                              << "17:30";
    QTest::newRow("four characters: whole") << "1730"
                                            << "1730";
    QTest::newRow("empty") << ""
                           << "";
    // As the agenda and the calendar say it.
    QTest::newRow("hour 00: not fixed yet") << "00:00:00"
                                            << "por determinar";
}

void TestPaginaPartido::header_time() {
    QFETCH(QString, hora);
    QFETCH(QString, mostrada);
    _previa.insert(u"hora", hora);
    abre();
    QCOMPARE(texto("hora"), mostrada);
    QCOMPARE(texto("fecha"), u"15/10/2023"_qs);
}

// A "0" is a score like any other and keeps the separator, whereas a "-" on both sides means no
// result. The separator is then empty, so that the header does not show three dashes in a row.
void TestPaginaPartido::header_scoresAndSeparator_data() {
    QTest::addColumn<QString>("local");
    QTest::addColumn<QString>("visitante");
    QTest::addColumn<QString>("separador");
    QTest::newRow("result") << "2"
                            << "1"
                            << "-";
    QTest::newRow("home score 0") << "0"
                                  << "3"
                                  << "-";
    QTest::newRow("no result yet") << "-"
                                   << "-"
                                   << "";
}

void TestPaginaPartido::header_scoresAndSeparator() {
    QFETCH(QString, local);
    QFETCH(QString, visitante);
    QFETCH(QString, separador);
    // The scores in the header come from the summary entry of the chosen match, not from the
    // preview or the record, so they are changed here and before the page is opened.
    tuEquipo->partido.insert(u"resultado_local", local);
    tuEquipo->partido.insert(u"resultado_visitante", visitante);
    abre();
    QCOMPARE(texto("resultadoLocal"), local);
    QCOMPARE(texto("separador"), separador);
    QCOMPARE(texto("resultadoVisitante"), visitante);
    QCOMPARE(texto("nombreLocal"), u"CD Burnaleda"_qs);
    QCOMPARE(texto("nombreVisitante"), u"UD Sur & Norte"_qs);
    // Four times the size of the text around them.
    auto *marcador = _pagina->findChild<QLabel *>(QStringLiteral("resultadoLocal"));
    const QFont normal = _pagina->findChild<QLabel *>(QStringLiteral("fecha"))->font();
    // QFontInfo reports whole pixels, and a rounding of one pixel in the base size counts four
    // times in the product, hence the margin of 4.
    QVERIFY(qAbs(QFontInfo(marcador->font()).pixelSize() - 4 * QFontInfo(normal).pixelSize()) <= 4);
}

// "pedido" says whether the server must see a request and "imagen" whether a picture must appear.
// They differ for replies that arrive but cannot be used: a 404 whose body is a valid picture, and
// a body that is not a picture.
void TestPaginaPartido::header_crests_data() {
    QTest::addColumn<QString>("direccion");
    QTest::addColumn<Guion>("guion");
    QTest::addColumn<bool>("pedido");
    QTest::addColumn<bool>("imagen");

    Guion imagen = Guion::estadoHttp(200, png({60, 30}));
    imagen.contentType = "image/png";
    QTest::newRow("crest") << "/escudos/local.png" << imagen << true << true;
    QTest::newRow("crest 404") << "/escudos/local.png" << Guion::estadoHttp(404, png({60, 30}))
                               << true << false;
    QTest::newRow("not an image") << "/escudos/local.png" << Guion::json("{}") << true << false;
    QTest::newRow("file address: not fetched")
        << "file:///etc/hostname" << Guion() << false << false;
}

void TestPaginaPartido::header_crests() {
    QFETCH(QString, direccion);
    QFETCH(Guion, guion);
    QFETCH(bool, pedido);
    QFETCH(bool, imagen);
    // The data function runs before init() has made the server, so a row can give just the path;
    // the full address is put together here. Addresses that do not begin with "/" are used as they
    // are.
    const QString url = direccion.startsWith(u'/') ? _servidor->url(direccion) : direccion;
    _previa.insert(u"imagen_local", url);
    _guiones.insert(direccion, guion);
    abre();
    auto *local = _pagina->findChild<QLabel *>(QStringLiteral("escudoLocal"));
    auto *visitante = _pagina->findChild<QLabel *>(QStringLiteral("escudoVisitante"));
    // A quarter of the window wide at most, an eighth of it high.
    QCOMPARE(local->height(), 640 / 8);
    QCOMPARE(local->maximumWidth(), 800 / 4);
    QCOMPARE(visitante->height(), 640 / 8);
    QCOMPARE(local->accessibleName(), u"Escudo de CD Burnaleda"_qs);
    if (imagen) {
        // The crest may arrive after the rest of the page, hence the wait. The picture is 60 by
        // 30; grown to the box's height of 80 it becomes 60 * 80 / 30 = 160 wide, within the 200
        // allowed.
        QTRY_VERIFY(!local->pixmap().isNull());
        // Its full height fills the box.
        QCOMPARE(local->pixmap().deviceIndependentSize().toSize(), QSize(160, 80));
    } else {
        // When no picture is to come there is nothing to wait for, so a fixed pause gives a wrong
        // one time to appear before the check.
        QTest::qWait(200);
        QVERIFY(local->pixmap().isNull());
    }
    qsizetype escudos = 0;
    for (const PeticionRecibida &p : _servidor->peticiones())
        escudos += p.ruta.startsWith("/escudos/");
    QCOMPARE(escudos, pedido ? 1 : 0);
    // The empty address of the away crest asks for nothing and leaves its place empty.
    QVERIFY(visitante->pixmap().isNull());
    // A crest that fails must not take the rest of the page with it.
    QVERIFY(seccion(u"goles"_qs)->isVisible());
}

void TestPaginaPartido::pitch_headingAndItems_data() {
    QTest::addColumn<QJsonValue>("estadio");
    QTest::addColumn<QJsonValue>("direccion");
    QTest::addColumn<QJsonValue>("mapa");
    QTest::addColumn<QStringList>("campo");

    // Undefined stands for a key that is not in the preview, null for a key that is there with no
    // value. The page has to treat both as missing, so the rows mix them.
    const QJsonValue ausente(QJsonValue::Undefined), nulo(QJsonValue::Null);
    const QJsonValue estadio(u"Municipal"_qs), direccion(u"Calle Mayor 1"_qs),
        mapa(u"https://maps.google.com/?q=1,2"_qs);
    // The brackets mark a button in the list of shown texts, so that a plain label with the same
    // words would not pass for it.
    const QString boton = u"[Ver la localización del campo]"_qs;
    QTest::newRow("all three") << estadio << direccion << mapa
                               << QStringList{u"Campo de juego"_qs, u"Municipal"_qs,
                                              u"Calle Mayor 1"_qs, boton};
    QTest::newRow("only the map") << ausente << nulo << mapa
                                  << QStringList{u"Campo de juego"_qs, boton};
    QTest::newRow("only the name")
        << estadio << ausente << nulo << QStringList{u"Campo de juego"_qs, u"Municipal"_qs};
    // With nothing to show, the notice takes the place of the heading and does not stand under it.
    QTest::newRow("none") << ausente << ausente << ausente
                          << QStringList{u"Sin información del campo"_qs};
    QTest::newRow("all null") << nulo << nulo << nulo
                              << QStringList{u"Sin información del campo"_qs};
}

void TestPaginaPartido::pitch_headingAndItems() {
    QFETCH(QJsonValue, estadio);
    QFETCH(QJsonValue, direccion);
    QFETCH(QJsonValue, mapa);
    QFETCH(QStringList, campo);
    const std::pair<const char *, QJsonValue> valores[] = {
        {"nombre_estadio", estadio}, {"direccion", direccion}, {"google_maps", mapa}};
    for (const auto &[clave, valor] : valores) {
        if (valor.isUndefined())
            _previa.remove(QLatin1String(clave));
        else
            _previa.insert(QLatin1String(clave), valor);
    }
    abre();
    QStringList mostrado;
    QLayout *columna = seccion(u"campo"_qs)->layout();
    // Reads the panel in layout order, so the order of the lines is compared as well. A spacing
    // item has no widget, and both casts give null for it.
    for (int i = 0; i < columna->count(); ++i) {
        QWidget *w = columna->itemAt(i)->widget();
        if (auto *b = qobject_cast<QPushButton *>(w))
            mostrado << u'[' + b->text() + u']';
        else if (auto *l = qobject_cast<QLabel *>(w))
            mostrado << l->text();
    }
    QCOMPARE(mostrado, campo);
}

void TestPaginaPartido::mapButton_opensOnlyWebAddresses_data() {
    QTest::addColumn<QString>("direccion");
    QTest::addColumn<bool>("abierta");
    QTest::newRow("https") << "https://maps.google.com/?q=40.1,-3.2" << true;
    QTest::newRow("http") << "http://maps.example.org/campo" << true;
    QTest::newRow("scheme in capitals") << "HTTPS://maps.google.com/" << true;
    QTest::newRow("file") << "file:///etc/passwd" << false;
    QTest::newRow("smb") << "smb://servidor/compartido" << false;
    QTest::newRow("javascript") << "javascript:alert(1)" << false;
    QTest::newRow("data") << "data:text/html,<b>hola</b>" << false;
    QTest::newRow("custom handler") << "burnaleda://abre" << false;
    QTest::newRow("https without host") << "https:///ruta" << false;
    QTest::newRow("no scheme") << "//maps.google.com/?q=1" << false;
    QTest::newRow("not an address") << "Calle Mayor 1" << false;
    QTest::newRow("empty") << "" << false;
}

void TestPaginaPartido::mapButton_opensOnlyWebAddresses() {
    QFETCH(QString, direccion);
    QFETCH(bool, abierta);
    ReceptorUrl receptor;
    // The schemes used by the rows are all diverted to the receiver, the refused ones too. An
    // address opened by mistake is then counted by the test and not handed to the desktop.
    const QStringList esquemas{u"http"_qs,       u"https"_qs, u"file"_qs,     u"smb"_qs,
                               u"javascript"_qs, u"data"_qs,  u"burnaleda"_qs};
    for (const QString &esquema : esquemas)
        QDesktopServices::setUrlHandler(esquema, &receptor, "abre");
    _previa.insert(u"google_maps", direccion);
    abre();
    // Has to be announced before the click. QTest also fails when an announced message does not
    // come, so this checks that the page reports each refusal.
    if (!abierta)
        QTest::ignoreMessage(QtInfoMsg, "No puede lanzar google url");
    auto *boton = _pagina->findChild<QPushButton *>(QStringLiteral("botonMapa"));
    QCOMPARE(boton->accessibleName(), u"Ver la localización del campo"_qs);
    QTest::mouseClick(boton, Qt::LeftButton);
    // Taken off before the comparisons below, since a failing one leaves the function at once and
    // the receiver exists no longer than the function does.
    for (const QString &esquema : esquemas)
        QDesktopServices::unsetUrlHandler(esquema);
    QCOMPARE(receptor.urls.size(), abierta ? 1 : 0);
    if (abierta)
        QCOMPARE(receptor.urls.first().host().toLower(), QUrl(direccion).host().toLower());
}

void TestPaginaPartido::lineUp_entryText_data() {
    QTest::addColumn<QJsonObject>("cambios");
    QTest::addColumn<QString>("texto");
    QTest::newRow("player") << QJsonObject{} << "9 Ana P";
    QTest::newRow("captain") << QJsonObject{{"es_capitan", "1"}} << "9 Ana P (C)";
    QTest::newRow("goalkeeper") << QJsonObject{{"es_portero", "1"}} << "9 Ana P (P)";
    QTest::newRow("captain and goalkeeper")
        << QJsonObject{{"es_capitan", "1"}, {"es_portero", "1"}} << "9 Ana P (C) (P)";
    // The flag counts as the text "1" and not as the number 1. Shirt numbers and ids are more
    // lenient: they are accepted in both forms.
    QTest::newRow("captain flag a number") << QJsonObject{{"es_capitan", 1}} << "9 Ana P";
    // A shirt number "0" means that there is none and is left out, as null is. Substitutions are
    // the exception and write the 0.
    QTest::newRow("shirt number 0") << QJsonObject{{"dorsal", "0"}} << "Ana P";
    QTest::newRow("no shirt number") << QJsonObject{{"dorsal", QJsonValue::Null}} << "Ana P";
}

void TestPaginaPartido::lineUp_entryText() {
    QFETCH(QJsonObject, cambios);
    QFETCH(QString, texto);
    QJsonObject ana = _alineacion[0].toObject();
    for (auto it = cambios.begin(); it != cambios.end(); ++it)
        ana.insert(it.key(), it.value());
    // Qt's JSON containers hand out copies, so the changed object has to be put back into its
    // array, and an array back into its record. The tests below do the same.
    _alineacion.replace(0, ana);
    abre();
    QCOMPARE(textoCelda(celda(u"titulares"_qs, 1, 0)), texto);
}

// A comment needs at least two characters to be shown. "p" is dropped and the line stays "(min.
// 12')", while "pp" follows the minute after a full stop: "(min. 12'. pp)".
void TestPaginaPartido::goal_commentOnlyWhenLongerThanOne_data() {
    QTest::addColumn<QJsonValue>("comentario");
    QTest::addColumn<QString>("texto");
    QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << "9 Ana P (min. 12')";
    QTest::newRow("null") << QJsonValue(QJsonValue::Null) << "9 Ana P (min. 12')";
    QTest::newRow("one character") << QJsonValue(u"p"_qs) << "9 Ana P (min. 12')";
    QTest::newRow("two characters") << QJsonValue(u"pp"_qs) << "9 Ana P (min. 12'. pp)";
    QTest::newRow("a phrase") << QJsonValue(u"de penalti"_qs) << "9 Ana P (min. 12'. de penalti)";
}

void TestPaginaPartido::goal_commentOnlyWhenLongerThanOne() {
    QFETCH(QJsonValue, comentario);
    QFETCH(QString, texto);
    QJsonArray goles = _acta[u"goles"].toArray();
    QJsonObject gol = goles[0].toObject();
    if (comentario.isUndefined())
        gol.remove(u"comentario");
    else
        gol.insert(u"comentario", comentario);
    goles.replace(0, gol);
    _acta.insert(u"goles", goles);
    abre();
    QCOMPARE(textoCelda(celda(u"goles"_qs, 1, 0)), texto);
}

void TestPaginaPartido::cards_iconByTypeAndEarlierCards() {
    using prueba::tarjeta;
    const QString a = u"Tarjeta Amarilla"_qs, r = u"Tarjeta Roja"_qs;
    // Ids 1 and 2 are home players and 4, 5 and 6 belong to the away side, so the seven cards make
    // four rows with three filled on the right. The name "Ana  P." has a double space and a full
    // stop to show that it is cleaned.
    _acta.insert(
        u"amonestaciones",
        QJsonArray{tarjeta("1", "Ana  P.", "9", a, "10"), tarjeta("4", "Eva", "1", a, "15"),
                   tarjeta("1", "Ana  P.", "9", a, "50"), tarjeta("2", "Marta", "14", r, "20"),
                   tarjeta("2", "Marta", "14", a, "80"), tarjeta("5", "Luis", "12", r, "30"),
                   tarjeta("6", "Delegado", "0", u"Tarjeta Azul"_qs, "5")});
    abre();
    // Rows keep the order of the list, not of the minutes: Ana's 50 stands above Marta's 20. A
    // yellow becomes "Segunda amarilla" after any earlier card of the same person, a yellow for
    // Ana and a red for Marta.
    QCOMPARE(tabla(u"amonestaciones"_qs),
             (QStringList{u"CD Burnaleda | UD Sur & Norte"_qs,
                          u"9 Ana P (min. 10' Tarjeta amarilla) | "
                          u"1 Eva (min. 15' Tarjeta amarilla)"_qs,
                          u"9 Ana P (min. 50' Segunda amarilla) | "
                          u"12 Luis (min. 30' Tarjeta roja)"_qs,
                          u"14 Marta (min. 20' Tarjeta roja) | "
                          u"Delegado (min. 5' Tarjeta Azul)"_qs,
                          u"14 Marta (min. 80' Segunda amarilla) | "_qs}));

    // The icons: 20 pixels high, the file the card's type and history choose.
    auto icono = [this](int fila, int col) {
        return celda(u"amonestaciones"_qs, fila, col)->findChild<QLabel *>(u"iconoTarjeta"_qs);
    };
    // Row, column and expected file. Marta's second card gets the same double icon as Ana's
    // although her first one was red.
    const std::tuple<int, int, const char *> esperados[] = {
        {1, 0, "amarilla40.png"}, {2, 0, "doble40a.png"},   {3, 0, "roja40.png"},
        {4, 0, "doble40a.png"},   {1, 1, "amarilla40.png"}, {2, 1, "roja40.png"}};
    for (const auto &[fila, col, archivo] : esperados) {
        QLabel *l = icono(fila, col);
        // A loaded pixmap no longer tells where it came from, so the label carries the name of its
        // file in a property.
        QCOMPARE(l->property("archivo").toString(), QString::fromLatin1(archivo));
        // Measured without the screen's scale factor, so that the 20 pixels hold on a high-density
        // display too.
        QCOMPARE(l->pixmap().deviceIndependentSize().height(), 20.0);
    }
    // A type of neither kind shows its own text in the icon's place.
    QCOMPARE(icono(3, 1)->text(), u"Tarjeta Azul"_qs);
    QVERIFY(icono(3, 1)->pixmap().isNull());

    // The pieces of the line: number, each word, then minute, icon and ")" together.
    QStringList piezas;
    for (QLabel *l : celda(u"amonestaciones"_qs, 1, 0)->findChildren<QLabel *>())
        piezas << (l->objectName() == u"iconoTarjeta" ? u"<icono>"_qs : l->text());
    QCOMPARE(piezas,
             (QStringList{u"9"_qs, u"Ana"_qs, u"P"_qs, u"(min. 10'"_qs, u"<icono>"_qs, u")"_qs}));
}

// A row gives a cell by section, row and column, the text it must show, the id that opening it
// must ask for and the title of the dialog. Staff open under a title of their own; goals, cards
// and substitutions open as players.
void TestPaginaPartido::personEntry_opensDialog_data() {
    QTest::addColumn<QString>("seccion");
    QTest::addColumn<int>("fila");
    QTest::addColumn<int>("columna");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("titulo");

    QTest::newRow("starter") << "titulares" << 1 << 1 << "1 Eva"
                             << "4"
                             << "Jugador";
    QTest::newRow("staff, shirt number 0") << "tecnicos" << 1 << 0 << "Mister X"
                                           << "3"
                                           << "Técnico";
    QTest::newRow("goal") << "goles" << 1 << 1 << "1 Eva (min. 40')"
                          << "4"
                          << "Jugador";
    QTest::newRow("card") << "amonestaciones" << 1 << 0 << "9 Ana P (min. 30' Tarjeta amarilla)"
                          << "1"
                          << "Jugador";
    // In a substitution the number is always written, and both players open as players.
    QTest::newRow("substitution, incoming with 0") << "sustitucionesLocal" << 1 << 1 << "0 Marta é"
                                                   << "2"
                                                   << "Jugador";
    QTest::newRow("substitution, outgoing") << "sustitucionesLocal" << 1 << 2 << "9 Ana P"
                                            << "1"
                                            << "Jugador";
}

void TestPaginaPartido::personEntry_opensDialog() {
    QFETCH(QString, seccion);
    QFETCH(int, fila);
    QFETCH(int, columna);
    QFETCH(QString, texto);
    QFETCH(QString, id);
    QFETCH(QString, titulo);
    // Gives the incoming player of the first substitution the number "0". It is done for all rows,
    // as the others do not look at that cell.
    QJsonArray cambios = _acta[u"sustituciones"].toArray();
    QJsonObject primero = cambios[0].toObject();
    primero.insert(u"dorsal_entrante", u"0"_qs);
    cambios.replace(0, primero);
    _acta.insert(u"sustituciones", cambios);
    abre();

    QWidget *entrada = celda(seccion, fila, columna);
    QCOMPARE(textoCelda(entrada), texto);
    QTest::mouseClick(entrada, Qt::LeftButton);
    QVERIFY(dialogo());
    QCOMPARE(dialogo()->findChild<QLabel *>(u"tituloDialogo"_qs)->text(), titulo);
    // The request leaves after the dialog has opened, hence the wait. The list must hold this one
    // id and nothing else.
    QTRY_COMPARE(personasPedidas(), QStringList{u"param_id_jugador="_qs + id});
}

void TestPaginaPartido::keyboard_reachesEveryEntry_enterAndSpaceOpen() {
    abre();
    _pagina->activateWindow();
    // Without an active window QApplication::focusWidget() is null, and the key presses below
    // would have no target.
    QVERIFY(QTest::qWaitForWindowActive(_pagina.get()));
    QToolButton *atras = _pagina->findChild<QToolButton *>(u"botonAtras"_qs);
    atras->setFocus();
    QSet<QWidget *> alcanzados;
    // Goes round the tab order once, from the back button until the focus returns to it. The limit
    // of 100 ends the loop if the focus gets caught somewhere on the way.
    for (int i = 0; i < 100; ++i) {
        // Sent to whichever widget has the focus now, as the target moves with each press.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        if (QApplication::focusWidget() == atras)
            break;
        alcanzados << QApplication::focusWidget();
    }
    const auto entradas = _pagina->findChildren<TarjetaPulsable *>();
    QVERIFY(!entradas.isEmpty());
    for (TarjetaPulsable *t : entradas)
        QVERIFY2(alcanzados.contains(t), qPrintable(t->accessibleName()));
    QVERIFY(alcanzados.contains(_pagina->findChild<QPushButton *>(u"botonMapa"_qs)));

    QWidget *eva = celda(u"titulares"_qs, 1, 1);
    eva->setFocus();
    QTest::keyClick(eva, Qt::Key_Return);
    QVERIFY(dialogo());
    dialogo()->reject();
    // Closing does not delete the dialog at once. Without this wait the check after the space key
    // could find the old dialog and pass without a new one.
    QTRY_VERIFY(!dialogo());
    eva->setFocus();
    QTest::keyClick(eva, Qt::Key_Space);
    QVERIFY(dialogo());
    // The same person opened twice is asked for twice, so the second dialog does not reuse the
    // first reply.
    QTRY_COMPARE(personasPedidas().size(), 2);
}

void TestPaginaPartido::pageLeftDuringLoad_loadEndsUnseen() {
    _retener = true;
    _pagina = std::make_unique<PaginaPartido>();
    _pagina->show();
    QTRY_COMPARE(_servidor->peticiones().size(), 1);
    // The page goes while its first reply is still held. The load belongs to the shared match and
    // not to the page, so it must carry on without touching the deleted widgets.
    _pagina.reset();
    _retener = false;
    _servidor->libera(0);
    // The load goes on into the record and ends there.
    QTRY_COMPARE(_servidor->peticiones().size(), 3);
    QTRY_VERIFY(tuPartido()->hayActa);

    // Opening the match again shows that record without asking again.
    abre();
    QCOMPARE(secciones().size(), 7);
    // Still the three requests of the first load: the second page took the finished record from
    // the shared match.
    QCOMPARE(_servidor->peticiones().size(), 3);
}

void TestPaginaPartido::pageLeft_otherMatchOpened_showsOnlyItsOwn() {
    _previa.remove(u"fecha"); // the preview's date tells the match
    _retener = true;
    _pagina = std::make_unique<PaginaPartido>();
    _pagina->show();
    QTRY_COMPARE(_servidor->peticiones().size(), 1);
    _pagina.reset();

    eligePartido(u"66"_qs);
    _pagina = std::make_unique<PaginaPartido>();
    _pagina->show();
    QTRY_COMPARE(_servidor->peticiones().size(), 2);
    // The reply for match 55 comes while the page for 66 is waiting. It must not fill that page,
    // and with another match chosen the old load must not go on to its next requests either, so
    // the count stays at 2.
    _servidor->libera(0);
    // Nothing is supposed to happen, so there is no event to wait for; the pause gives a late
    // effect time to show.
    QTest::qWait(100);
    QVERIFY(_pagina->findChild<QWidget *>(QStringLiteral("indicadorProgreso"))->isVisible());
    QCOMPARE(_servidor->peticiones().size(), 2);

    _retener = false;
    // Position 1 is the preview of match 66, the second request of this test.
    _servidor->libera(1);
    QTRY_VERIFY(_pagina->findChild<QScrollArea *>(QStringLiteral("contenidoPartido")));
    // The preview has no date of its own here, so responde() filled in the one from the request:
    // "66" shows that the page used its own reply.
    QCOMPARE(texto("fecha"), u"66"_qs);
    QCOMPARE(tuPartido()->idPartido, u"66"_qs);
}

void TestPaginaPartido::backButton_asksToGoBack() {
    abre();
    // The page just announces the wish to go back. Closing it is left to Navegacion, which the
    // next test covers.
    QSignalSpy atras(_pagina.get(), &PaginaPartido::atras);
    QTest::mouseClick(_pagina->findChild<QToolButton *>(u"botonAtras"_qs), Qt::LeftButton);
    QCOMPARE(atras.size(), 1);
    // The page does not close itself.
    QVERIFY(_pagina->isVisible());
}

void TestPaginaPartido::navegacion_opensMatchPage_closesItOnBack() {
    // The settings go to a temporary file, chosen before Navegacion is built, so that the test
    // neither reads nor changes the user's own. Declared first, the directory is also removed
    // last, after the window is gone.
    QTemporaryDir dir;
    preferencias::fijaRuta(dir.filePath(u"p.ini"_qs));
    Navegacion navegacion;
    navegacion.ventana().show();
    QCOMPARE(navegacion.ventana().paginas(), 1);
    navegacion.abrePartido();
    QCOMPARE(navegacion.ventana().paginas(), 2);
    auto *pagina = qobject_cast<PaginaPartido *>(navegacion.ventana().paginaActual());
    QVERIFY(pagina);
    QTRY_VERIFY(pagina->findChild<QScrollArea *>(QStringLiteral("contenidoPartido")));
    QTest::mouseClick(pagina->findChild<QToolButton *>(u"botonAtras"_qs), Qt::LeftButton);
    // Compared without waiting: the page has to be off the stack by the time the click returns,
    // with the club page on top again.
    QCOMPARE(navegacion.ventana().paginas(), 1);
    QCOMPARE(navegacion.ventana().paginaActual(), static_cast<QWidget *>(navegacion.paginaClub()));
}

void TestPaginaPartido::teamNames_sectionHeadingsInHighlightHeaderPlain() {
    abre();
    // The two names under the crests in the normal text colour; the names heading the columns of
    // "Goles", "Amonestaciones", "Titulares", "Suplentes" and "Técnicos" in the highlight colour.
    for (const char *nombre : {"nombreLocal", "nombreVisitante"}) {
        auto *l = _pagina->findChild<QLabel *>(QString::fromLatin1(nombre));
        QVERIFY2(l, nombre);
        // The colour is judged by what is painted: the label is drawn into a picture and its
        // pixels are counted, so a style that is set but has no effect would be noticed.
        const Tinta t = tinta(l->grab().toImage(), colorResaltado);
        QVERIFY2(t.blanca > 0 && t.resaltado == 0,
                 qPrintable(u"%1: %2 highlight, %3 white"_qs.arg(QString::fromLatin1(nombre))
                                .arg(t.resaltado)
                                .arg(t.blanca)));
    }
    const auto encabezados = _pagina->findChildren<QLabel *>(u"equipoSeccion"_qs);
    // Two names in each of five sections. The two substitution sections are not among them, as
    // they name their team in the section heading.
    QCOMPARE(encabezados.size(), 2 * 5);
    for (QLabel *l : encabezados) {
        const Tinta t = tinta(l->grab().toImage(), colorResaltado);
        // At least some pixels must have the highlight colour itself, as the smoothed edges of the
        // letters are just mixtures of it with the background.
        QVERIFY2(t.exacta > 0 && t.blanca == 0,
                 qPrintable(u"%1: %2 highlight (%3 exact), %4 white"_qs.arg(l->text())
                                .arg(t.resaltado)
                                .arg(t.exacta)
                                .arg(t.blanca)));
    }
}

// An empty cell is an empty panel like its neighbours; a substitution's minute is a panel 30
// wide that grows only for a wider text.
void TestPaginaPartido::layout_emptyCellsAndMinutesArePanels() {
    // The second substitution is the away side's, so its minute gets the long text while the home
    // side's stays "60". The two sections then show a panel of the least width and one that has
    // grown.
    QJsonArray cambios = _acta[u"sustituciones"].toArray();
    QJsonObject segundo = cambios[1].toObject();
    segundo.insert(u"minuto", u"90+12 (prórroga)"_qs);
    cambios.replace(1, segundo);
    _acta.insert(u"sustituciones", cambios);
    abre();

    // The home side has two goals and the away side one, so the second row of goals has an empty
    // cell on the right beside a filled one.
    QWidget *vacia = celda(u"goles"_qs, 2, 1);
    QWidget *vecina = celda(u"goles"_qs, 2, 0);
    QVERIFY(vacia && vecina);
    QVERIFY(!qobject_cast<TarjetaPulsable *>(vacia));
    QCOMPARE(vacia->objectName(), u"vacia"_qs);
    QCOMPARE(vacia->property("rol"), vecina->property("rol"));
    QVERIFY(vacia->isVisible());
    QCOMPARE(vacia->height(), vecina->height());
    QCOMPARE(textoCelda(vacia), QString());
    QCOMPARE(vacia->focusPolicy(), Qt::NoFocus);
    // Painted as its neighbour, not as the section under it.
    auto fondo = [](QWidget *w) {
        // One pixel, 8 in from the right edge and at middle height, stands for the background of
        // the panel.
        const QImage imagen = w->grab().toImage();
        return imagen.pixelColor(imagen.width() - 8, imagen.height() / 2);
    };
    QCOMPARE(fondo(vacia), fondo(vecina));
    QVERIFY(fondo(vacia) != fondo(seccion(u"goles"_qs)));

    QWidget *minuto = celda(u"sustitucionesLocal"_qs, 1, 0);
    QVERIFY(minuto);
    QCOMPARE(minuto->property("rol"), vecina->property("rol"));
    QCOMPARE(textoCelda(minuto), u"60"_qs);
    QCOMPARE(fondo(minuto), fondo(vecina));
    QCOMPARE(minuto->width(), 30);
    QWidget *largo = celda(u"sustitucionesVisitante"_qs, 1, 0);
    QVERIFY(largo->width() > 30);
    // It is not enough for the panel to grow: the label inside must have the full width its text
    // asks for, or the minute would be cut off.
    QVERIFY(largo->findChild<QLabel *>(u"texto"_qs)->width() >=
            largo->findChild<QLabel *>(u"texto"_qs)->sizeHint().width());
}

// Shirt numbers and ids that come as numbers are shown and passed on as their decimal texts.
void TestPaginaPartido::numberFields_shownAndPassedAsText() {
    // QJsonValue::toString() gives an empty text for a number, so a field read that way would lose
    // it without any error. Eva gets the number 7 and the id 55001 in the line-up and in her goal
    // alike, so that both still speak of the same person.
    QJsonObject eva = _alineacion[1].toObject();
    eva.insert(u"id_jugador", 55001);
    eva.insert(u"dorsal", 7);
    _alineacion.replace(1, eva);
    QJsonArray goles = _acta[u"goles"].toArray();
    QJsonObject gol = goles[1].toObject();
    gol.insert(u"id_jugador", 55001);
    gol.insert(u"dorsal", 7);
    gol.insert(u"minuto", 40);
    goles.replace(1, gol);
    _acta.insert(u"goles", goles);
    abre();

    QCOMPARE(textoCelda(celda(u"titulares"_qs, 1, 1)), u"7 Eva"_qs);
    QCOMPARE(textoCelda(celda(u"goles"_qs, 1, 1)), u"7 Eva (min. 40')"_qs);
    QTest::mouseClick(celda(u"titulares"_qs, 1, 1), Qt::LeftButton);
    QVERIFY(dialogo());
    QCOMPARE(dialogo()->findChild<QLabel *>(u"tituloDialogo"_qs)->text(), u"Jugador"_qs);
    // The id must reach the request as plain digits, just as it would if the server had sent it as
    // text.
    QTRY_COMPARE(personasPedidas(), QStringList{u"param_id_jugador=55001"_qs});
}

QTEST_MAIN(TestPaginaPartido)
#include "test_paginapartido.moc"
