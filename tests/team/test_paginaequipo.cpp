/*
 * Drives a whole PaginaEquipo against a local test server and checks what it shows, what it asks
 * for and what it leaves in the shared records. A test first adjusts the replies, then opens the
 * page with abre(), acts with mouse, keys or signals, and compares widgets, models and the
 * requests sent since a remembered count. The globals velmor and tuEquipo, the service addresses,
 * the preferences path and the clock are shared with the page, so init() sets them afresh. Replies
 * can be held back and released by request number, which lets a test look at the page in the
 * middle of a load.
 */
#include "app/navegacion.h"
#include "club/club.h"
#include "club/paginaclub.h"
#include "core/preferencias.h"
#include "core/reloj.h"
#include "laminaprueba.h"
#include "leecalendario.h"
#include "service/peticion.h"
#include "servidorprueba.h"
#include "team/equipo.h"
#include "team/laminasequipo.h"
#include "team/modelosequipo.h"
#include "team/paginaequipo.h"
#include "team/vistasequipo.h"
#include "tinta.h"
#include "widgets/compartir.h"
#include "widgets/dialogo.h"
#include "widgets/tarjetapulsable.h"
#include "widgets/tema.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QJsonDocument>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpontaneKeyEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUrlQuery>
#include <QWheelEvent>

#include <cmath>

namespace {

// Team 123 plays in two groups, 45 and 46, and team 124 in one, 47; the selector tests rest on
// that difference. Teams 8, 9 and 10, which appear in matches and standings, are left out here and
// so count as teams from outside the club.
const QByteArray clubJson = R"([
  {"id_equipo":"123","nombre":"Burnaleda A","competiciones":[
     {"id_grupo":"45","cmpnom":"Primera Regional - Grupo 2"},
     {"id_grupo":"46","cmpnom":"Copa Federación Regional Sur - Fase 1"}]},
  {"id_equipo":"124","nombre":"Burnaleda B","competiciones":[
     {"id_grupo":"47","cmpnom":"Segunda Regional - Grupo 5"}]}])";

// Puts the data in the {"datos": ...} envelope that the replies of this test's service have. A
// null value gives {"datos":null}, which is what an endpoint without an entry in _datos answers.
QByteArray conDatos(const QJsonValue &datos) {
    return QJsonDocument(QJsonObject{{u"datos"_qs, datos}}).toJson(QJsonDocument::Compact);
}

// Pads with a zero to two digits, so 7 becomes "07" and the dates built from it keep the
// yyyy-MM-dd form.
QString dosCifras(int n) {
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// One match as the service sends it, all values as text. The result is 2 to "-1" in every match;
// the page shows that "-1" as a dash, so one match covers both a side with goals and a side
// without a result.
QJsonObject partido(const QString &id, const QString &jornada, const QString &fecha,
                    const QString &competicion, const QString &local, const QString &visitante) {
    // Names follow from the identifiers, so a match cannot pair an identifier with another team's
    // name. An identifier that is not in the table gives "Otro".
    auto nombre = [](const QString &equipo) -> QString {
        static const QHash<QString, QString> nombres = {{u"123"_qs, u"Burnaleda A"_qs},
                                                        {u"8"_qs, u"Sur"_qs},
                                                        {u"9"_qs, u"Norte"_qs},
                                                        {u"10"_qs, u"Este"_qs}};
        return nombres.value(equipo, u"Otro"_qs);
    };
    return {{u"id_partido"_qs, id},
            {u"jornada"_qs, jornada},
            {u"fecha"_qs, fecha},
            {u"nombre_competicion"_qs, competicion},
            {u"id_local"_qs, local},
            {u"nombre_local"_qs, nombre(local)},
            {u"resultado_local"_qs, u"2"_qs},
            {u"id_visitante"_qs, visitante},
            {u"nombre_visitante"_qs, nombre(visitante)},
            {u"resultado_visitante"_qs, u"-1"_qs}};
}

// A season of 20 league matchdays, then two cup matches. Matchday 3 has no date, 4 no kick-off
// time, and 5 a time but the identifier "-1".
QJsonArray trayectoria() {
    QJsonArray r;
    for (int j = 1; j <= 20; ++j) {
        // Matchday j falls on day j of September 2024, so matchday 7 is "2024-09-07 17:30:00".
        // With the clock at the 15th, the number of a matchday alone tells whether it is past or
        // to come.
        QString fecha = u"2024-09-"_qs + dosCifras(j) + u" 17:30:00"_qs;
        if (j == 3)
            fecha = u"0000-00-00"_qs;
        // Midnight is how the entry says that the hour is not known: the card is expected to read
        // "por determinar." and the exported event to have a day without a time.
        if (j == 4)
            fecha = u"2024-09-04 00:00:00"_qs;
        // Odd matchdays are at home and even ones away, so p1 has the own team as the local side
        // and p2 as the visitor.
        const bool casa = j % 2 == 1;
        r.append(partido(j == 5 ? u"-1"_qs : u"p"_qs + QString::number(j), QString::number(j),
                         fecha, u"Primera Regional - Grupo 2"_qs, casa ? u"123"_qs : u"8"_qs,
                         casa ? u"8"_qs : u"123"_qs));
    }
    // The cup name here has quotation marks and a different last part from the club record's "Copa
    // Federación Regional Sur - Fase 1". The match filter has to bring the two together all the
    // same: competitionSwitch_changesGroupAndMatchFilter expects both cup matches after the
    // switch.
    for (int k = 1; k <= 2; ++k)
        r.append(partido(u"c"_qs + QString::number(k), QString::number(k),
                         u"2024-10-0"_qs + QString::number(k) + u" 20:00:00"_qs,
                         uR"("Copa Federación" Regional Sur - Eliminatoria)"_qs, u"123"_qs,
                         u"9"_qs));
    return r;
}

// The usual team object. The kit has two colours, one and three, and the squad lists a staff
// member (es_jugador "0") between two players, so that a page which merely kept the service's
// order would fail the test of the people's order.
QJsonObject objetoTeam() {
    auto miembro = [](const QString &id, const QString &nombre, const QString &esJugador) {
        return QJsonObject{
            {u"id_jugador"_qs, id}, {u"nombre_jugador"_qs, nombre}, {u"es_jugador"_qs, esJugador}};
    };
    return {{u"nombre_equipo"_qs, u"Burnaleda A"_qs},
            {u"competicion"_qs, u"Primera Regional"_qs},
            {u"fase"_qs, u"Fase 1"_qs},
            {u"grupo"_qs, u"Grupo 2"_qs},
            {u"camiseta"_qs, u"Blanca y negra"_qs},
            {u"camiseta_rgb"_qs, u"#FFFFFF/#000000"_qs},
            {u"pantalon"_qs, u"Negro"_qs},
            {u"pantalon_rgb"_qs, u"#000000"_qs},
            {u"medias"_qs, u"Tricolor"_qs},
            {u"medias_rgb"_qs, u"#FF0000/#00FF00/#0000FF"_qs},
            {u"plantilla"_qs, QJsonArray{miembro(u"5"_qs, u"Ana Gil"_qs, u"1"_qs),
                                         miembro(u"7"_qs, u"Luis Mora"_qs, u"0"_qs),
                                         miembro(u"6"_qs, u"Bea Ruiz"_qs, u"1"_qs)}}};
}

// Only identifier, position and name vary between rows. The figures are the same for every team
// but differ enough within a row (30, 12, 9, 0, 25, 9) to show most columns out of place.
QJsonObject fila(const QString &id, const QString &posicion, const QString &nombre) {
    return {{u"id_equipo"_qs, id},           {u"posicion"_qs, posicion},
            {u"nombre_equipo"_qs, nombre},   {u"puntos"_qs, u"30"_qs},
            {u"jugados"_qs, u"12"_qs},       {u"ganados"_qs, u"9"_qs},
            {u"perdidos"_qs, u"0"_qs},       {u"goles_a_favor"_qs, u"25"_qs},
            {u"goles_en_contra"_qs, u"9"_qs}};
}

// The results of one matchday: the own team's match, one between two others whose identifier
// is "-1", and one without a date.
QJsonArray resultados(const QString &grupo, const QString &jornada) {
    // Group and matchday go into the identifiers, as in "r45-12", so a test can tell from a row
    // which load filled the list. The match with "-1" cannot be told apart in that way.
    const QString clave = grupo + u'-' + jornada;
    return {partido(u"r"_qs + clave, jornada, u"2024-09-14 12:00:00"_qs, {}, u"8"_qs, u"123"_qs),
            partido(u"-1"_qs, jornada, u"2024-09-14 18:00:00"_qs, {}, u"9"_qs, u"10"_qs),
            partido(u"s"_qs + clave, jornada, u"0000-00-00"_qs, {}, u"10"_qs, u"9"_qs)};
}

// sizeof counts the terminating zero of the literal, hence the 1 taken off: 12 characters are cut
// and "/federacion/team" gives "team". It is meant for paths under that prefix only.
QString endpointDe(const PeticionRecibida &p) {
    return QString::fromUtf8(p.ruta.mid(qsizetype(sizeof("/federacion/")) - 1));
}

// A request as one comparable text, for example "results param_jornada=12&param_id_grupo=45". The
// order of the parameters counts in the comparisons.
QString enviada(const PeticionRecibida &p) {
    return endpointDe(p) + u' ' + QString::fromUtf8(p.cuerpo);
}

// Null when the page has no list of that name, which is also the case before the data view exists,
// or when its model is of another type.
ModeloPartidos *modeloDe(QWidget *pagina, const char *lista) {
    auto *vista = pagina->findChild<ListaPulsable *>(QString::fromLatin1(lista));
    return vista ? qobject_cast<ModeloPartidos *>(vista->model()) : nullptr;
}

// The first row with the identifier, or -1 when there is none. Several rows could share an
// identifier; the tests that look for "-1" rely on it being in the list once.
int filaDe(const ModeloPartidos *modelo, const QString &idPartido) {
    for (int i = 0; i < modelo->rowCount(); ++i)
        if (modelo->fila(i).idPartido == idPartido)
            return i;
    return -1;
}

QStringList etiquetas(const QComboBox *c) {
    QStringList r;
    for (int i = 0; i < c->count(); ++i)
        r << c->itemText(i);
    return r;
}

} // namespace

// QTest runs init() before and cleanup() after every test function and every data row, so no row
// sees the page, server or records of the one before.
class TestPaginaEquipo : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void loading_showsClubNameTextAndIndicator();
    void loaded_showsTeamNameCrestAndTabs();
    void failedLoad_showsErrorTextWithWayBack_data();
    void failedLoad_showsErrorTextWithWayBack();
    void reload_keepsDataViewUntilItCompletes();
    void failingReload_replacesDataViewByError();
    void leavingWhileLoading_laterRepliesChangeNothing();
    void tabs_switchWithCtrlTab();
    void controls_haveAccessibleNames();

    void competitionSelector_onlyWithTwoCompetitions_data();
    void competitionSelector_onlyWithTwoCompetitions();
    void competitionSelector_pickingCurrentSendsNothing();
    void competitionSwitch_changesGroupAndMatchFilter();

    void tabJump_movesToLastMatchdayOnlyWhenFound_data();
    void tabJump_movesToLastMatchdayOnlyWhenFound();

    void equipoTab_showsCardCompetitionsKitAndPeople();
    void kitSwatches_widthsAndBadColours_data();
    void kitSwatches_widthsAndBadColours();
    void people_openPersonDialogOfTheirKind_data();
    void people_openPersonDialogOfTheirKind();

    void partidos_cardsSubtitlesAndIndigoLastMatchday();
    void openingMatch_detailsOpenPageOthersTheDialog_data();
    void openingMatch_detailsOpenPageOthersTheDialog();
    void noPartido_closesOnOkAndOutside();

    void jornada_pickingAnyMatchdayReloadsResults();
    void jornada_onlyOwnMatchHighlighted();

    void clasificacion_selectorChartStandingsScorersInOrder();
    void standings_headingsAndColours();
    void standings_tapOnNameReplacesPage();
    void scorers_otherTeamOpensPersonDialog();

    void matchLines_ownSidePaintedInHighlight_data();
    void matchLines_ownSidePaintedInHighlight();
    void wheel_overSelector_picksOnlyWithFocus_data();
    void wheel_overSelector_picksOnlyWithFocus();
    void olderLoadAfterNewerFailed_errorViewStays();
    void otherTeam_onlyItsGroupAndNoSelector_data();
    void otherTeam_onlyItsGroupAndNoSelector();
    void scorersHeading_plainAtTextSize();
    void kitRow_wrapsInNarrowWindow();

    void export_allCompetitionsWithPitchesOfComingMatches();
    void export_todayIsMadridsDay();
    void export_cancelStopsRequestsAndWritesNothing();
    void export_noPathSendsNothing();
    void export_writeFailureSaysWhy();
    void share_onlyOnMatchdayAndStandingsTabs();
    void share_matchdayAndStandingsPictures();

private:
    // Exports with the save dialog answered by `ruta`; the name it offered.
    QString exporta(const QString &ruta);
    // This and progresoExportacion() go straight through _pagina, so a page must exist; pestanas()
    // is the helper that bears having none.
    QPushButton *botonExportar() const;
    QWidget *progresoExportacion() const;
    Guion responde(const PeticionRecibida &p);
    // A team page of `idEquipo` in `idGrupo`, shown; false when its data view never came.
    bool abre(const QString &idEquipo = u"123"_qs, const QString &idGrupo = u"45"_qs);
    // The requests from index `desde` on, as texts in order of arrival. Tests note the number of
    // requests before an action and pass it here to see only what the action sent.
    QStringList enviadas(qsizetype desde = 0) const;
    QTabWidget *pestanas() const;
    void vaA(int pestana);
    Dialogo *dialogo() const;

    // cleanup() lets these go explicitly: the page first, while its server and folder still exist,
    // then the server, then the folder.
    std::unique_ptr<ServidorPrueba> _servidor;
    std::unique_ptr<QTemporaryDir> _dir;
    std::unique_ptr<PaginaEquipo> _pagina;
    // Per endpoint: the data the service sends, or a whole reply of its own.
    QHash<QString, QJsonValue> _datos;
    // An entry here goes before _datos and before the replies that responde() works out, and it
    // stands for every request to that endpoint until it is removed.
    QHash<QString, Guion> _guiones;
    // These flags are read when a request arrives, so they have to be set before the action that
    // sends it. Replies already held stay held when a flag is cleared; libera() lets them go.
    bool _retenerResultados = false;
    bool _retenerPrevias = false;
};

void TestPaginaEquipo::initTestCase() {
    aplicaTema(*qApp);
}

// Builds the surroundings before any page exists. Tests may still change _datos, _guiones or the
// clock afterwards, but have to do so before abre() for the first load to see it.
void TestPaginaEquipo::init() {
    _dir = std::make_unique<QTemporaryDir>();
    // The preferences go to a file in the temporary folder, so a test neither reads nor changes
    // those of whoever runs it.
    preferencias::fijaRuta(_dir->filePath(u"p.ini"_qs));
    _servidor = std::make_unique<ServidorPrueba>();
    // Both addresses are set again for each test, because each test has a server object of its
    // own.
    fijaDireccionDatos(_servidor->url(u"/federacion"_qs));
    fijaDireccionClub(_servidor->url(u"/velmor/velmor.php"_qs));
    _servidor->responde([this](const PeticionRecibida &p) { return responde(p); });
    // The club starts as a new object before the teams are read in, so a team or group chosen by
    // an earlier test does not remain.
    velmor = Club();
    velmor.setEquipos(QString::fromUtf8(clubJson));
    // A new record rather than a cleared one: a load left over from an earlier test may still hold
    // the old record, and must not write into this one.
    tuEquipo = std::make_shared<Equipo>();
    _guiones.clear();
    _retenerResultados = false;
    _retenerPrevias = false;
    // Sunday 15 September 2024, noon in Madrid: matchdays 15 to 20 and the cup are to come.
    reloj::fija(QDateTime(QDate(2024, 9, 15), QTime(12, 0), QTimeZone("Europe/Madrid")));
    // One date per matchday, 1 to 20, which the matchday selector shows as "Jornada 12
    // (2024-09-12)".
    QJsonArray fechas;
    for (int j = 1; j <= 20; ++j)
        fechas.append(QJsonObject{{u"jornada"_qs, QString::number(j)},
                                  {u"fecha"_qs, QString(u"2024-09-"_qs + dosCifras(j))}});
    // The last matchday, "12", steers much of the page: which results are asked for first, which
    // card is indigo and how far the match list moves. The standings have the own team second of
    // four, with other teams above and below it.
    _datos = {
        {u"team"_qs, QJsonArray{objetoTeam()}},
        {u"teamTrajectory"_qs, trayectoria()},
        {u"teamClassification"_qs,
         QJsonArray{QJsonObject{{u"jornada"_qs, u"1"_qs}, {u"posicion"_qs, u"2"_qs}}}},
        {u"classification"_qs,
         QJsonArray{fila(u"8"_qs, u"1"_qs, u"Sur"_qs), fila(u"123"_qs, u"2"_qs, u"Burnaleda A"_qs),
                    fila(u"9"_qs, u"3"_qs, u"Norte"_qs), fila(u"10"_qs, u"4"_qs, u"Este"_qs)}},
        {u"lastMatchDay"_qs, u"12"_qs},
        {u"matchDayDates"_qs, fechas},
        {u"scorers"_qs, QJsonArray{QJsonObject{{u"posicion"_qs, u"1"_qs},
                                               {u"goles"_qs, u"14"_qs},
                                               {u"id_jugador"_qs, u"77"_qs},
                                               {u"nombre_jugador"_qs, u"Gil, Juan"_qs},
                                               {u"nombre_equipo"_qs, u"Sur"_qs}},
                                   QJsonObject{{u"posicion"_qs, u"2"_qs},
                                               {u"goles"_qs, u"9"_qs},
                                               {u"id_jugador"_qs, u"5"_qs},
                                               {u"nombre_jugador"_qs, u"Ana Gil"_qs},
                                               {u"nombre_equipo"_qs, u"Burnaleda A"_qs}}}},
    };
}

void TestPaginaEquipo::cleanup() {
    // An empty time takes the place of the fixed one, so that 15 September 2024 does not stay set
    // after the test.
    reloj::fija({});
    // The page goes before the server, so it is no longer there to react when the connections end.
    _pagina.reset();
    _servidor.reset();
    _dir.reset();
    tuEquipo = std::make_shared<Equipo>();
}

// Chooses a reply in a set order: the club's list, a script put in by the test, the replies worked
// out from the request, and last the fixed data. Since scripts come before the worked-out replies,
// a test can make "results" or "preview" fail.
Guion TestPaginaEquipo::responde(const PeticionRecibida &p) {
    if (p.ruta == "/velmor/velmor.php")
        return Guion::json(clubJson);
    const QString endpoint = endpointDe(p);
    if (_guiones.contains(endpoint))
        return _guiones.value(endpoint);
    // The request body has the form of a URL query, so QUrlQuery can read the group and matchday
    // from it.
    const QUrlQuery q(QString::fromUtf8(p.cuerpo));
    if (endpoint == u"results") {
        // The rows answer what was asked: group 45 and matchday 7 give "r45-7". That is how a test
        // knows that a reload brought the matchday picked and not the old one.
        Guion g = Guion::json(conDatos(resultados(q.queryItemValue(u"param_id_grupo"_qs),
                                                  q.queryItemValue(u"param_jornada"_qs))));
        g.retener = _retenerResultados;
        return g;
    }
    // The person dialogs get a server error on purpose: their tests look only at the title and the
    // request, which must be right whatever the reply.
    if (endpoint == u"player2")
        return Guion::estadoHttp(500);
    if (endpoint == u"preview") {
        // The body has a space after the equals sign, as in "param_id_partido= p15". Taking what
        // follows the first "=" gives " p15", and trimming leaves "p15".
        const QString id = QString::fromUtf8(p.cuerpo).section(u'=', 1).trimmed();
        // For c1 the preview says 18:15 while the match list says 20:00. The export test expects
        // 18:15, which shows that the preview's time wins; the other previews say 17:30.
        QJsonObject previa{{u"hora"_qs, id == u"c1" ? u"18:15:00"_qs : u"17:30:00"_qs},
                           {u"nombre_local"_qs, u"L"_qs},
                           {u"nombre_visitante"_qs, u"V"_qs},
                           {u"nombre_estadio"_qs, QString(u"Campo "_qs + id)},
                           {u"direccion"_qs, u"Calle Mayor, 1"_qs},
                           {u"google_maps"_qs, QString(u"https://maps.example/?q="_qs + id)}};
        Guion g = Guion::json(conDatos(QJsonArray{previa}));
        g.retener = _retenerPrevias;
        return g;
    }
    // The cup has its own standings: one team.
    if (endpoint == u"classification" && q.queryItemValue(u"param_id_grupo"_qs) == u"46")
        return Guion::json(conDatos(QJsonArray{fila(u"9"_qs, u"1"_qs, u"Norte"_qs)}));
    // An endpoint without an entry gets null data, not an HTTP error.
    return Guion::json(conDatos(_datos.value(endpoint)));
}

// The team and group are chosen before the page is built, since its first requests already carry
// them. Callers wrap this in QVERIFY: when it returns false there may be no tab widget, and the
// helpers that use pestanas() would go through a null pointer.
bool TestPaginaEquipo::abre(const QString &idEquipo, const QString &idGrupo) {
    velmor.setEqp(idEquipo, idGrupo);
    _pagina = std::make_unique<PaginaEquipo>();
    _pagina->resize(800, 700);
    _pagina->show();
    if (!QTest::qWaitForWindowExposed(_pagina.get()))
        return false;
    // The tab widget comes into being only with the data view, so its being visible marks the end
    // of the load. The wait gives up after QTest's default time.
    return QTest::qWaitFor([this] { return pestanas() && pestanas()->isVisible(); });
}

QStringList TestPaginaEquipo::enviadas(qsizetype desde) const {
    QStringList r;
    for (qsizetype i = desde; i < _servidor->peticiones().size(); ++i)
        r << enviada(_servidor->peticiones()[i]);
    return r;
}

// Null without a page, while the first load runs and in the error view. Many tests use just that
// to tell whether the data view is there.
QTabWidget *TestPaginaEquipo::pestanas() const {
    return _pagina ? _pagina->findChild<QTabWidget *>(u"pestanas"_qs) : nullptr;
}

// Clicks the middle of the tab, as a user would, so whatever the page does on a tab change runs
// too.
void TestPaginaEquipo::vaA(int pestana) {
    QTest::mouseClick(pestanas()->tabBar(), Qt::LeftButton, {},
                      pestanas()->tabBar()->tabRect(pestana).center());
    // QCOMPARE returns only from this helper. The test is marked as failed, but its next lines
    // still run.
    QCOMPARE(pestanas()->currentIndex(), pestana);
}

QPushButton *TestPaginaEquipo::botonExportar() const {
    return _pagina->findChild<QPushButton *>(u"botonExportar"_qs);
}

QWidget *TestPaginaEquipo::progresoExportacion() const {
    return _pagina->findChild<QWidget *>(u"progresoExportacion"_qs);
}

// Puts a function in place of the save dialog, starts the export from the keyboard and returns the
// file name that was offered. An empty `ruta` plays a cancelled dialog. The export itself may
// still be running on return, so callers wait for the file or for the strip.
QString TestPaginaEquipo::exporta(const QString &ruta) {
    QString ofrecido;
    _pagina->fijaEligeRuta([&ofrecido, ruta](QWidget *, const QString &nombre) {
        ofrecido = nombre;
        return ruta;
    });
    // The button is on "Partidos" and has to be visible to take the focus. On that tab already, no
    // click is made.
    if (pestanas()->currentIndex() != 1)
        vaA(1);
    // The focus has to start on the button, since the tests check that it comes back there after
    // the export or its cancellation.
    botonExportar()->setFocus();
    QTest::keyClick(botonExportar(), Qt::Key_Space);
    // The dialog opens once the click has returned.
    QTest::qWait(0);
    return ofrecido;
}

// Only a visible dialog counts, so one that has been closed but is still a child of the page is
// passed over. Null when none is open.
Dialogo *TestPaginaEquipo::dialogo() const {
    for (auto *d : _pagina->findChildren<Dialogo *>())
        if (d->isVisible())
            return d;
    return nullptr;
}

void TestPaginaEquipo::loading_showsClubNameTextAndIndicator() {
    // The reply is made ready but held, which stops the load at its first step for as long as the
    // test needs.
    Guion retenido = Guion::json(conDatos(_datos.value(u"team"_qs)));
    retenido.retener = true;
    _guiones.insert(u"team"_qs, retenido);
    velmor.setEqp(u"123"_qs, u"45"_qs);
    _pagina = std::make_unique<PaginaEquipo>();
    _pagina->resize(800, 700);
    _pagina->show();
    // One request and no more: the rest of the load waits for the team's reply, so the page stays
    // in its loading view.
    QTRY_COMPARE(_servidor->peticiones().size(), 1);

    auto *titulo = _pagina->findChild<QLabel *>(u"titulo"_qs);
    QVERIFY(titulo && titulo->isVisible());
    QCOMPARE(titulo->text(), u"Burnaleda CF"_qs);
    QVERIFY(_pagina->findChild<QToolButton *>(u"botonAtras"_qs)->isVisible());
    auto *texto = _pagina->findChild<QLabel *>(u"textoCarga"_qs);
    QCOMPARE(texto->text(), u"Descargando datos del equipo"_qs);
    QVERIFY(texto->isVisible());
    QVERIFY(_pagina->findChild<QWidget *>(u"indicadorProgreso"_qs)->isVisible());
    QVERIFY(!pestanas());

    // The signal alone is checked. Nothing here acts on it, so the page stays and the load can be
    // finished below.
    QSignalSpy atras(_pagina.get(), &PaginaEquipo::atras);
    QTest::mouseClick(_pagina->findChild<QToolButton *>(u"botonAtras"_qs), Qt::LeftButton);
    QCOMPARE(atras.size(), 1);

    // Taking the script away affects later requests only; the held reply is still request 0 and
    // goes out with libera(0).
    _guiones.remove(u"team"_qs);
    _servidor->libera(0);
    QTRY_VERIFY(pestanas() && pestanas()->isVisible());
    // The label is read again after the load, so the loading view has to be hidden and not
    // destroyed at that point.
    QVERIFY(!texto->isVisible());
}

void TestPaginaEquipo::loaded_showsTeamNameCrestAndTabs() {
    QVERIFY(abre());
    QLabel *titulo = nullptr;
    // Several labels may bear this name, since the loading view has a title of its own. The
    // visible one is the one that counts.
    for (auto *l : _pagina->findChildren<QLabel *>(u"titulo"_qs))
        if (l->isVisible())
            titulo = l;
    QVERIFY(titulo);
    QCOMPARE(titulo->text(), u"Burnaleda A"_qs);
    // Plain text, so that a name from the service with "<b>" in it is shown letter by letter and
    // not taken as markup.
    QCOMPARE(titulo->textFormat(), Qt::PlainText);
    QLabel *escudo = nullptr;
    for (auto *l : _pagina->findChildren<QLabel *>(u"escudo"_qs))
        if (l->isVisible())
            escudo = l;
    QVERIFY(escudo && !escudo->pixmap().isNull());

    QStringList tabs;
    for (int i = 0; i < pestanas()->count(); ++i)
        tabs << pestanas()->tabText(i);
    // A club team's page has the season figures as a fifth tab.
    QCOMPARE(tabs, (QStringList{u"Equipo"_qs, u"Partidos"_qs, u"Jornada"_qs, u"Clasificación"_qs,
                                u"Plantilla"_qs}));
    QCOMPARE(pestanas()->currentIndex(), 0);
    // Order and content both count. "lastMatchDay" has to come before "results", because its
    // reply, 12, is the param_jornada of that request; the first two need only the team, the
    // others the group.
    QCOMPARE(enviadas(), (QStringList{
                             u"team param_id_equipo=123"_qs,
                             u"teamTrajectory param_id_equipo=123"_qs,
                             u"teamClassification param_id_equipo=123&param_id_grupo=45"_qs,
                             u"classification param_id_grupo=45"_qs,
                             u"lastMatchDay param_id_grupo=45"_qs,
                             u"results param_jornada=12&param_id_grupo=45"_qs,
                             u"matchDayDates param_id_grupo=45"_qs,
                             u"scorers param_id_grupo=45"_qs,
                         }));
}

void TestPaginaEquipo::failedLoad_showsErrorTextWithWayBack_data() {
    QTest::addColumn<QString>("equipo");
    QTest::addColumn<bool>("cortar");
    QTest::addColumn<QJsonValue>("team"); // undefined: the usual one
    QTest::addColumn<QString>("texto");   // empty: any text
    QTest::addColumn<bool>("conTeclado");
    // An undefined value can be told from any JSON the service might send, so it serves to mean
    // "leave the usual team object in place".
    const QJsonValue usual(QJsonValue::Undefined);
    QTest::newRow("connection closed, back button") << "123" << true << usual << QString() << false;
    QTest::newRow("team object without its name, Alt+Left")
        << "123" << false << QJsonValue(QJsonArray{QJsonObject{{u"plantilla"_qs, QJsonArray()}}})
        << "Error de tipo: falta el texto nombre_equipo" << true;
    // A team from outside the club has no competition name; with no matches either, it is
    // made of the team object's parts, and this one has none.
    QTest::newRow("no competition name to be had")
        << "555" << false
        << QJsonValue(QJsonArray{QJsonObject{{u"nombre_equipo"_qs, u"<b>Otro</b>"_qs},
                                             {u"plantilla"_qs, QJsonArray()}}})
        << "Error de tipo: falta el texto competicion" << false;
}

void TestPaginaEquipo::failedLoad_showsErrorTextWithWayBack() {
    QFETCH(QString, equipo);
    QFETCH(bool, cortar);
    QFETCH(QJsonValue, team);
    QFETCH(QString, texto);
    QFETCH(bool, conTeclado);
    // The connection is closed instead of answered. The wording of that error is not fixed here,
    // so the row's text is empty and any message will do.
    if (cortar) {
        Guion g;
        g.accion = Guion::Accion::Cortar;
        _guiones.insert(u"team"_qs, g);
    }
    // The matches go along with the team object: with the usual ones left in, a competition name
    // could be taken from them and the third row would load instead of failing.
    if (!team.isUndefined()) {
        _datos.insert(u"team"_qs, team);
        _datos.insert(u"teamTrajectory"_qs, QJsonArray());
    }
    velmor.setEqp(equipo, u"45"_qs);
    _pagina = std::make_unique<PaginaEquipo>();
    _pagina->resize(800, 700);
    _pagina->show();
    QVERIFY(QTest::qWaitForWindowExposed(_pagina.get()));
    QLabel *mensaje = nullptr;
    // The label is looked up anew on each try, since it does not exist until the load has failed.
    // The inner parentheses keep the assignment as the value to be tested.
    QTRY_VERIFY((mensaje = _pagina->findChild<QLabel *>(u"mensajeError"_qs)));
    QVERIFY(mensaje->isVisible());
    QVERIFY(!mensaje->text().isEmpty());
    if (!texto.isEmpty())
        QCOMPARE(mensaje->text(), texto);
    QCOMPARE(mensaje->textFormat(), Qt::PlainText);
    // The tests of a failed load count on there being no tab widget at all, not merely a hidden
    // one.
    QVERIFY(!pestanas());
    // No title bar in the error view.
    for (auto *barra : _pagina->findChildren<QWidget *>(u"barraTitulo"_qs))
        QVERIFY(!barra->isVisible());

    QSignalSpy atras(_pagina.get(), &PaginaEquipo::atras);
    auto *volver = _pagina->findChild<QPushButton *>(u"botonVolver"_qs);
    QVERIFY(volver && volver->isVisible());
    QCOMPARE(volver->accessibleName(), u"Atrás"_qs);
    QVERIFY(volver->geometry().top() > mensaje->geometry().bottom());
    if (conTeclado) {
        _pagina->activateWindow();
        // Qt passes shortcuts only to the active window, so Alt+Left would be lost without this
        // wait.
        QVERIFY(QTest::qWaitForWindowActive(_pagina.get()));
        QTest::keyClick(_pagina.get(), Qt::Key_Left, Qt::AltModifier);
    } else {
        QTest::mouseClick(volver, Qt::LeftButton);
    }
    // A shortcut presses the button visibly: the click comes a moment later.
    QTRY_COMPARE(atras.size(), 1);
}

void TestPaginaEquipo::reload_keepsDataViewUntilItCompletes() {
    QVERIFY(abre());
    vaA(2);
    auto *selector = _pagina->findChild<QComboBox *>(u"selectorJornada"_qs);
    auto *modelo = modeloDe(_pagina.get(), "listaResultados");
    QCOMPARE(modelo->fila(0).idPartido, u"r45-12"_qs);
    // Set once the page is open, so the first load ran through and only the coming reload is held.
    _retenerResultados = true;
    const qsizetype antes = _servidor->peticiones().size();
    QTest::keyClick(selector, Qt::Key_Up); // matchday 11
    // The number of requests before the key press is also the index of the new request, which is
    // why it can be passed to libera() below.
    QTRY_COMPARE(_servidor->peticiones().size(), antes + 1);
    QCOMPARE(enviadas(antes), QStringList{u"results param_jornada=11&param_id_grupo=45"_qs});
    // The record and the selector change at once, before any reply. Only the list waits for the
    // data.
    QCOMPARE(tuEquipo->jornada, u"11"_qs);
    QCOMPARE(selector->currentText(), u"Jornada 11 (2024-09-11)"_qs);
    // Still the previous results while the load runs.
    QVERIFY(pestanas()->isVisible());
    QCOMPARE(modelo->fila(0).idPartido, u"r45-12"_qs);
    _servidor->libera(int(antes));
    QTRY_COMPARE(modelo->fila(0).idPartido, u"r45-11"_qs);
    // The reload must not take the reader back to the first tab.
    QCOMPARE(pestanas()->currentIndex(), 2);
}

void TestPaginaEquipo::failingReload_replacesDataViewByError() {
    QVERIFY(abre());
    vaA(2);
    // Put in after the page has opened, so that the first load succeeds and only the reload meets
    // the error.
    _guiones.insert(u"results"_qs, Guion::estadoHttp(500));
    auto *selector = _pagina->findChild<QComboBox *>(u"selectorJornada"_qs);
    // The signal is sent by hand with the index already chosen: for the matchday selector that is
    // a request to load again, so nothing else has to change.
    Q_EMIT selector->activated(selector->currentIndex());
    QLabel *mensaje = nullptr;
    QTRY_VERIFY((mensaje = _pagina->findChild<QLabel *>(u"mensajeError"_qs)));
    QCOMPARE(mensaje->text(), u"Exception: Servidor de datos del equipo no disponible"_qs);
    // Waited for, since the old data view may go a moment after the error view has come.
    QTRY_VERIFY(!pestanas());
    QVERIFY(mensaje->isVisible());
}

void TestPaginaEquipo::leavingWhileLoading_laterRepliesChangeNothing() {
    Guion retenido = Guion::json(conDatos(_datos.value(u"team"_qs)));
    retenido.retener = true;
    _guiones.insert(u"team"_qs, retenido);
    velmor.setEqp(u"123"_qs, u"45"_qs);
    _pagina = std::make_unique<PaginaEquipo>();
    _pagina->show();
    QTRY_COMPARE(_servidor->peticiones().size(), 1);
    // The page is destroyed while its first request is still open. The load must not depend on it
    // from here on.
    _pagina.reset();
    _guiones.remove(u"team"_qs);
    // The script is gone by now, so only this one reply was held and the rest of the load gets its
    // answers at once.
    _servidor->libera(0);
    // The load goes on without the page and completes unseen.
    QTRY_COMPARE(tuEquipo->estado, 0);
}

void TestPaginaEquipo::tabs_switchWithCtrlTab() {
    QVERIFY(abre());
    _pagina->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(_pagina.get()));
    // The tab bar has the focus from the start, so Ctrl+Tab works without a click.
    QVERIFY(pestanas()->tabBar()->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(pestanas()->currentIndex(), 1);
    // From inside a list too.
    auto *lista = _pagina->findChild<ListaPulsable *>(u"listaPartidos"_qs);
    lista->setFocus();
    // An item view has a use for Tab of its own. With Ctrl the key has to get past the list to the
    // tabs.
    QTest::keyClick(lista, Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(pestanas()->currentIndex(), 2);
    // Shift turns Tab into Backtab, so that is the key sent. The steps are 2 to 1, 1 to 0 and then
    // 0 to 4: going back from the first tab wraps round to the last.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab,
                    Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(pestanas()->currentIndex(), 1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab,
                    Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab,
                    Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(pestanas()->currentIndex(), 4);
    QCOMPARE(pestanas()->tabText(4), u"Plantilla"_qs);
}

void TestPaginaEquipo::controls_haveAccessibleNames() {
    QVERIFY(abre());
    int controles = 0;
    for (QWidget *w : _pagina->findChildren<QWidget *>()) {
        // Left out are widgets that Tab does not reach, labels, and widgets that live in another
        // window, such as a pop-up list.
        if (!(w->focusPolicy() & Qt::TabFocus) || qobject_cast<QLabel *>(w) ||
            w->window() != _pagina.get())
            continue;
        // The parts Qt builds into its scroll areas are not controls of the page, so they need no
        // name.
        if (w->objectName() == u"qt_scrollarea_viewport" || w->inherits("QScrollBar"))
            continue;
        ++controles;
        QString nombre = w->accessibleName();
        // A button without a name of its own is announced by its text, so the text will do.
        if (auto *b = qobject_cast<QAbstractButton *>(w); b && nombre.isEmpty())
            nombre = b->text();
        // The tab bar's tabs are named by their labels.
        if (w->inherits("QTabBar") || w->inherits("QTabWidget"))
            continue;
        QVERIFY2(!nombre.isEmpty(), qPrintable(QString::fromLatin1(w->metaObject()->className()) +
                                               u' ' + w->objectName()));
    }
    // Keeps the test from passing on nothing: if the loop skipped every widget, no name would have
    // been checked.
    QVERIFY(controles > 10);

    // List items: the accessible text is what the card shows.
    vaA(1);
    auto *lista = _pagina->findChild<ListaPulsable *>(u"listaPartidos"_qs);
    QAccessibleInterface *acceso = QAccessible::queryAccessibleInterface(lista);
    QVERIFY(acceso && acceso->childCount() > 0);
    QAccessibleInterface *primero = acceso->child(0);
    const QString texto = primero->text(QAccessible::Name);
    QCOMPARE(texto, lista->model()->index(0, 0).data(Qt::DisplayRole).toString());
    // The unplayed side's "-1" is read out as a dash, and the date is in the day/month/year form
    // of the card.
    QCOMPARE(texto, u"1\nBurnaleda A 2\nSur -\n01/09/2024 17:30"_qs);
}

void TestPaginaEquipo::competitionSelector_onlyWithTwoCompetitions_data() {
    QTest::addColumn<QString>("equipo");
    QTest::addColumn<QString>("grupo");
    QTest::addColumn<QStringList>("opciones");
    QTest::newRow("one competition: none") << "124"
                                           << "47" << QStringList();
    // The label keeps the name up to the hyphen, including the space before it. The cup's name is
    // longer and is cut after 18 characters, with three dots added.
    QTest::newRow("two: long label cut")
        << "123"
        << "45" << QStringList{u"Primera Regional "_qs, u"Copa Federación Re..."_qs};
}

void TestPaginaEquipo::competitionSelector_onlyWithTwoCompetitions() {
    QFETCH(QString, equipo);
    QFETCH(QString, grupo);
    QFETCH(QStringList, opciones);
    QVERIFY(abre(equipo, grupo));
    // The name is shared by the selectors of all tabs, so the hidden ones are found as well.
    const auto selectores = _pagina->findChildren<QComboBox *>(u"selectorCompeticion"_qs);
    if (opciones.isEmpty()) {
        QVERIFY(selectores.isEmpty());
        // Without a choice the card around the selector is absent too, so no empty frame is left.
        QVERIFY(_pagina->findChildren<QWidget *>(u"tarjetaCompeticion"_qs).isEmpty());
        return;
    }
    // First in "Partidos", "Jornada" and "Clasificación"; none in "Equipo".
    QCOMPARE(selectores.size(), 3);
    // Each tab has its own selector, and the search for the visible one shows which belongs to the
    // tab just opened.
    for (int tab = 1; tab <= 3; ++tab) {
        vaA(tab);
        QComboBox *visible = nullptr;
        for (auto *c : selectores)
            if (c->isVisible())
                visible = c;
        QVERIFY(visible);
        QCOMPARE(etiquetas(visible), opciones);
        QCOMPARE(visible->currentIndex(), 0);
        QCOMPARE(visible->palette().color(QPalette::ButtonText), colorResaltado);
        QCOMPARE(visible->font().pointSizeF(),
                 fuenteEscalada(QApplication::font(), 1.2).pointSizeF());
    }
    vaA(0);
    for (auto *c : selectores)
        QVERIFY(!c->isVisible());
}

void TestPaginaEquipo::competitionSelector_pickingCurrentSendsNothing() {
    QVERIFY(abre());
    auto *selector = _pagina->findChild<QComboBox *>(u"selectorCompeticion"_qs);
    const qsizetype antes = _servidor->peticiones().size();
    // activated is also sent when the user picks the entry already chosen. Here that must do
    // nothing, unlike the matchday selector, where it loads the results again.
    Q_EMIT selector->activated(0);
    // That something does not happen cannot be waited for as a condition, so the test gives a late
    // request 100 ms to show up.
    QTest::qWait(100);
    QCOMPARE(_servidor->peticiones().size(), antes);
    QCOMPARE(velmor.idGrupo, u"45"_qs);
}

void TestPaginaEquipo::competitionSwitch_changesGroupAndMatchFilter() {
    QVERIFY(abre());
    vaA(1);
    auto *modelo = modeloDe(_pagina.get(), "listaPartidos");
    // The season has 22 matches; the 2 of the cup are filtered out while the league's group is
    // chosen.
    QCOMPARE(modelo->rowCount(), 20);
    QCOMPARE(modelo->fila(0).idPartido, u"p1"_qs);

    vaA(3);
    QComboBox *selector = nullptr;
    for (auto *c : _pagina->findChildren<QComboBox *>(u"selectorCompeticion"_qs))
        if (c->isVisible())
            selector = c;
    const qsizetype antes = _servidor->peticiones().size();
    // A closed combo box moves to the next entry on the Down key, and so picks group 46.
    QTest::keyClick(selector, Qt::Key_Down);
    QCOMPARE(velmor.idGrupo, u"46"_qs);
    QCOMPARE(velmor.idEquipo, u"123"_qs);
    QCOMPARE(tuEquipo->idGrupo, u"46"_qs);
    QCOMPARE(tuEquipo->nombreCompeticion, u"Copa Federación Regional Sur - Fase 1"_qs);
    // The filter follows at once; the group's lists once they are loaded.
    QCOMPARE(modelo->rowCount(), 2);
    QCOMPARE(modelo->fila(0).idPartido, u"c1"_qs);
    // Six requests and not eight: the team object and its matches do not depend on the group, so
    // they are not loaded again.
    QTRY_COMPARE(_servidor->peticiones().size(), antes + 6);
    QCOMPARE(enviadas(antes).first(),
             u"teamClassification param_id_equipo=123&param_id_grupo=46"_qs);
    auto *tabla = _pagina->findChild<TablaPulsable *>(u"tablaClasificacion"_qs);
    // The cup's standings have one team where the league's have four, so the row count shows that
    // the new group's table has arrived.
    QTRY_COMPARE(tabla->model()->rowCount(), 1);
    QCOMPARE(tabla->model()->index(0, ModeloClasificacion::Nombre).data().toString(), u"Norte"_qs);
    // Every selector shows the new group.
    for (auto *c : _pagina->findChildren<QComboBox *>(u"selectorCompeticion"_qs))
        QCOMPARE(c->currentIndex(), 1);
    QCOMPARE(modelo->rowCount(), 2);
}

void TestPaginaEquipo::tabJump_movesToLastMatchdayOnlyWhenFound_data() {
    QTest::addColumn<QString>("lastJor");
    QTest::addColumn<bool>("vacia");
    QTest::addColumn<int>("indice"); // -1: the list does not move
    QTest::newRow("lastJor 12 at index 11") << "12" << false << 11;
    // Matchday 4 is in the list, at index 3, but so early a matchday is expected to leave the list
    // where it is.
    QTest::newRow("lastJor 4 never moves") << "4" << false << -1;
    QTest::newRow("no match of that matchday") << "25" << false << -1;
    QTest::newRow("no matches at all") << "12" << true << -1;
}

void TestPaginaEquipo::tabJump_movesToLastMatchdayOnlyWhenFound() {
    QFETCH(QString, lastJor);
    QFETCH(bool, vacia);
    QFETCH(int, indice);
    // Both changes are made before the page opens, because the jump uses the values of the first
    // load.
    _datos.insert(u"lastMatchDay"_qs, lastJor);
    if (vacia)
        _datos.insert(u"teamTrajectory"_qs, QJsonArray{});
    QVERIFY(abre());
    auto *lista = _pagina->findChild<ListaPulsable *>(u"listaPartidos"_qs);
    QScrollBar *barra = lista->verticalScrollBar();
    vaA(1);
    const int n = int(tuEquipo->partidos.size());
    if (indice >= 0) {
        QVERIFY(barra->maximum() > 0);
        // The bar is set in proportion to the whole list, half a card before the match. With a
        // maximum of 1000 and 20 matches, index 11 would give 10.5 * 1000 / 20 = 525.
        QCOMPARE(barra->value(), qRound((indice - 0.5) * barra->maximum() / n));
        return;
    }
    // A list that does not fill its view has a maximum of 0, so the position is limited to what
    // the bar can take.
    const int puesto = qMin(37, barra->maximum());
    barra->setValue(puesto);
    // Leaving the tab and coming back must keep the reader's own position when there is no
    // matchday to go to.
    vaA(3);
    vaA(1);
    QCOMPARE(barra->value(), puesto);
}

void TestPaginaEquipo::equipoTab_showsCardCompetitionsKitAndPeople() {
    QVERIFY(abre());
    auto *nombre = _pagina->findChild<QLabel *>(u"nombreEquipo"_qs);
    QCOMPARE(nombre->text(), u" Burnaleda A"_qs);
    QCOMPARE(nombre->font().pixelSize(), 24);
    QCOMPARE(nombre->textFormat(), Qt::PlainText);

    QStringList competiciones;
    for (auto *l : _pagina->findChildren<QLabel *>(u"competicion"_qs))
        competiciones << l->text();
    QCOMPARE(competiciones, (QStringList{u"  -  Primera Regional - Grupo 2"_qs,
                                         u"  -  Copa Federación Regional Sur - Fase 1"_qs}));

    QStringList secciones;
    // The headings have no object name here; they are known by the highlight colour together with
    // the size of 24 pixels. The team's name has the same size, so it has to be in another colour.
    for (auto *l : _pagina->findChildren<QLabel *>())
        if (l->palette().color(QPalette::WindowText) == colorResaltado &&
            l->font().pixelSize() == 24)
            secciones << l->text();
    QCOMPARE(secciones,
             (QStringList{u"Competiciones"_qs, u"Equipación"_qs, u"Jugadores"_qs, u"Técnicos"_qs}));

    QStringList kit;
    // The accessible name brings its own colon, "Camiseta:", so joining it to the description
    // gives the line as it is read.
    for (auto *fila : _pagina->findChildren<QWidget *>(u"equipacion"_qs))
        kit << fila->accessibleName() + u' ' +
                   fila->findChild<QLabel *>(u"descripcionEquipacion"_qs)->text();
    QCOMPARE(kit, (QStringList{u"Camiseta: Blanca y negra"_qs, u"Pantalón: Negro"_qs,
                               u"Medias: Tricolor"_qs}));

    QStringList personas;
    for (auto *t : _pagina->findChildren<TarjetaPulsable *>())
        personas << t->objectName() + u' ' + t->accessibleName();
    // Players come first and staff after them, though the service sends the staff member between
    // the two players.
    QCOMPARE(personas,
             (QStringList{u"jugador Ana Gil"_qs, u"jugador Bea Ruiz"_qs, u"tecnico Luis Mora"_qs}));
}

void TestPaginaEquipo::kitSwatches_widthsAndBadColours_data() {
    QTest::addColumn<QJsonValue>("colores"); // shirt colours
    QTest::addColumn<QList<double>>("anchos");
    QTest::newRow("one colour") << QJsonValue(u"#FF0000"_qs) << QList<double>{16};
    // The parts share 16 pixels: one colour takes 16, two take 8 each and three a third each.
    QTest::newRow("two colours") << QJsonValue(u"#FF0000/#00FF00"_qs) << QList<double>{8, 8};
    QTest::newRow("three colours")
        << QJsonValue(u"#FF0000/#00FF00/#0000FF"_qs) << QList<double>{16.0 / 3, 16.0 / 3, 16.0 / 3};
    QTest::newRow("empty text") << QJsonValue(u""_qs) << QList<double>{};
    QTest::newRow("not hexadecimal") << QJsonValue(u"#ZZ0000"_qs) << QList<double>{};
    // The share is counted over all the parts, bad ones included, so the good colour keeps its 8
    // pixels and the bad one is left out.
    QTest::newRow("one bad part of two") << QJsonValue(u"rojo/#0000FF"_qs) << QList<double>{8};
    QTest::newRow("a number") << QJsonValue(255) << QList<double>{};
    QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << QList<double>{};
}

void TestPaginaEquipo::kitSwatches_widthsAndBadColours() {
    QFETCH(QJsonValue, colores);
    QFETCH(QList<double>, anchos);
    QJsonObject team = objetoTeam();
    // A missing key and an empty text are different inputs, so for the undefined row the key is
    // removed.
    if (colores.isUndefined())
        team.remove(u"camiseta_rgb"_qs);
    else
        team.insert(u"camiseta_rgb"_qs, colores);
    _datos.insert(u"team"_qs, QJsonArray{team});
    QVERIFY(abre());

    // The shirt is the first kit row. value(0) gives null for an empty list, which the next line
    // reports, where an index would stop the program.
    auto *camiseta = _pagina->findChildren<QWidget *>(u"equipacion"_qs).value(0);
    QVERIFY(camiseta);
    auto *muestras = camiseta->findChild<MuestrasColor *>();
    QCOMPARE(camiseta->findChild<QLabel *>(u"descripcionEquipacion"_qs)->text(),
             u"Blanca y negra"_qs);
    // The other parts and the rest of the page are there whatever the shirt's colours.
    QCOMPARE(_pagina->findChildren<MuestrasColor *>().size(), anchos.isEmpty() ? 2 : 3);
    QCOMPARE(_pagina->findChildren<TarjetaPulsable *>().size(), 3);
    if (anchos.isEmpty()) {
        QVERIFY(!muestras);
        return;
    }
    QVERIFY(muestras);
    QList<double> r;
    double total = 0;
    for (const MuestraColor &m : muestras->muestras()) {
        r << m.ancho;
        total += m.ancho;
    }
    QCOMPARE(r, anchos);
    // Margins of 1 before and 6 after the boxes; 18 high.
    QCOMPARE(muestras->width(), int(std::ceil(1 + total + 6)));
    QCOMPARE(muestras->height(), 18);
}

void TestPaginaEquipo::people_openPersonDialogOfTheirKind_data() {
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<QString>("titulo");
    QTest::addColumn<QString>("peticion");
    QTest::addColumn<QJsonValue>("id"); // replaces the person's id_jugador unless undefined
    QTest::newRow("player") << "Bea Ruiz"
                            << "Jugador"
                            << "player2 param_id_jugador=6" << QJsonValue(QJsonValue::Undefined);
    QTest::newRow("staff member") << "Luis Mora"
                                  << "Técnico"
                                  << "player2 param_id_jugador=7"
                                  << QJsonValue(QJsonValue::Undefined);
    // The service may send the identifier as a JSON number. The request must then carry its
    // digits, not an empty text.
    QTest::newRow("id sent as a number") << "Bea Ruiz"
                                         << "Jugador"
                                         << "player2 param_id_jugador=55001" << QJsonValue(55001);
}

void TestPaginaEquipo::people_openPersonDialogOfTheirKind() {
    QFETCH(QString, nombre);
    QFETCH(QString, titulo);
    QFETCH(QString, peticion);
    QFETCH(QJsonValue, id);
    if (!id.isUndefined()) {
        QJsonObject team = objetoTeam();
        QJsonArray plantilla = team[u"plantilla"_qs].toArray();
        // Elements taken from a QJsonArray are copies, so the changed member has to be put back,
        // and then the whole array into the team object.
        for (qsizetype i = 0; i < plantilla.size(); ++i) {
            QJsonObject miembro = plantilla[i].toObject();
            if (miembro[u"nombre_jugador"_qs] == QJsonValue(nombre))
                miembro.insert(u"id_jugador"_qs, id);
            plantilla.replace(i, miembro);
        }
        team.insert(u"plantilla"_qs, plantilla);
        _datos.insert(u"team"_qs, QJsonArray{team});
    }
    QVERIFY(abre());
    TarjetaPulsable *tarjeta = nullptr;
    for (auto *t : _pagina->findChildren<TarjetaPulsable *>())
        if (t->accessibleName() == nombre)
            tarjeta = t;
    QVERIFY(tarjeta);
    const qsizetype antes = _servidor->peticiones().size();
    tarjeta->setFocus();
    // The card is opened from the keyboard here, which needs the focus set first.
    QTest::keyClick(tarjeta, Qt::Key_Return);
    QTRY_VERIFY(dialogo());
    QCOMPARE(dialogo()->findChild<QLabel *>(u"tituloDialogo"_qs)->text(), titulo);
    // Exactly one request: opening a person must not load anything else of the page again.
    QTRY_COMPARE(enviadas(antes), QStringList{peticion});
}

void TestPaginaEquipo::partidos_cardsSubtitlesAndIndigoLastMatchday() {
    QVERIFY(abre());
    vaA(1);
    auto *modelo = modeloDe(_pagina.get(), "listaPartidos");
    QCOMPARE(modelo->rowCount(), 20);
    for (int i = 0; i < modelo->rowCount(); ++i) {
        const QVariant fondo = modelo->index(i).data(Qt::BackgroundRole);
        if (modelo->fila(i).jornada == u"12") {
            // The constant is alpha, red, green and blue, so this is an opaque indigo. The other
            // rows are to give no background at all, not merely a different one.
            QCOMPARE(fondo.value<QBrush>().color().rgba(), 0xFF1A237Eu);
            QVERIFY(modelo->destacada(i));
        } else {
            QVERIFY2(!fondo.isValid(), qPrintable(modelo->fila(i).jornada));
        }
    }
    // The note begins with a space because it is put straight after the date text.
    const QString nota = u" No hay detalles de este encuentro"_qs;
    QCOMPARE(modelo->subtitulo(filaDe(modelo, u"p1"_qs)), u"01/09/2024 17:30"_qs);
    QCOMPARE(modelo->subtitulo(filaDe(modelo, u"p3"_qs)), u"Fecha indeterminada"_qs + nota);
    QCOMPARE(modelo->subtitulo(filaDe(modelo, u"p4"_qs)), u"04/09/2024 por determinar."_qs + nota);
    // Drawn: the indigo card is indigo on screen too.
    auto *lista = _pagina->findChild<ListaPulsable *>(u"listaPartidos"_qs);
    // Row 11 is matchday 12, as the rows count from 0. The visit to the tab has scrolled it into
    // view, and the next line makes sure, since a grab outside the viewport would show nothing of
    // the card.
    const QRect caja = lista->visualRect(modelo->index(11));
    QVERIFY(lista->viewport()->rect().contains(caja.center()));
    const QImage imagen = lista->viewport()->grab(caja).toImage();
    // Sampled halfway across and 6 pixels below the top edge, to meet the background rather than
    // the text.
    QCOMPARE(imagen.pixelColor(imagen.width() / 2, 6).rgba(), 0xFF1A237Eu);
    // Only the own side is highlighted.
    const FilaPartido &f = modelo->fila(0);
    QVERIFY(f.local.propio);
    QVERIFY(!f.visitante.propio);
    QCOMPARE(f.visitante.resultado, u"-"_qs);
}

// A match opens when it has an identifier other than "-1", a date and a time; if one of these is
// lacking, the dialog comes. The rows go through the lacking parts in both lists, by mouse and by
// Enter.
void TestPaginaEquipo::openingMatch_detailsOpenPageOthersTheDialog_data() {
    QTest::addColumn<int>("pestana");
    QTest::addColumn<QString>("idPartido");
    QTest::addColumn<bool>("conTeclado");
    QTest::addColumn<bool>("abrePartido");
    QTest::newRow("Partidos, with time") << 1 << "p7" << false << true;
    QTest::newRow("Partidos, with time, Enter") << 1 << "p8" << true << true;
    QTest::newRow("Partidos, identifier -1 with time, the dialog") << 1 << "-1" << false << false;
    QTest::newRow("Partidos, Fecha indeterminada") << 1 << "p3" << false << false;
    QTest::newRow("Partidos, time to be decided, Enter") << 1 << "p4" << true << false;
    QTest::newRow("Jornada, own match") << 2 << "r45-12" << false << true;
    QTest::newRow("Jornada, identifier -1 with time") << 2 << "-1" << true << false;
    QTest::newRow("Jornada, Fecha indeterminada") << 2 << "s45-12" << false << false;
}

void TestPaginaEquipo::openingMatch_detailsOpenPageOthersTheDialog() {
    QFETCH(int, pestana);
    QFETCH(QString, idPartido);
    QFETCH(bool, conTeclado);
    QFETCH(bool, abrePartido);
    QVERIFY(abre());
    vaA(pestana);
    auto *lista = _pagina->findChild<ListaPulsable *>(pestana == 1 ? u"listaPartidos"_qs
                                                                   : u"listaResultados"_qs);
    auto *modelo = qobject_cast<ModeloPartidos *>(lista->model());
    const int i = filaDe(modelo, idPartido);
    QVERIFY(i >= 0);
    const QModelIndex indice = modelo->index(i);
    // The click below goes to a point in the viewport, so the row has to be on screen before its
    // rectangle is asked for.
    lista->scrollTo(indice);
    QSignalSpy abiertos(_pagina.get(), &PaginaEquipo::abrePartido);
    // The entry is kept before the match is opened, to compare the record with what the list held
    // at that moment.
    const QJsonObject entrada = modelo->fila(i).entrada;
    if (conTeclado) {
        lista->setFocus();
        lista->setCurrentIndex(indice);
        QTest::keyClick(lista, Qt::Key_Enter);
    } else {
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {},
                          lista->visualRect(indice).center());
    }
    if (abrePartido) {
        QCOMPARE(abiertos.size(), 1);
        // The record has to be filled by the time the signal has gone out, since whoever opens the
        // match page finds the match there.
        QCOMPARE(tuEquipo->partido, entrada);
        QCOMPARE(tuEquipo->idPartido, idPartido);
        QVERIFY(!dialogo());
        return;
    }
    QCOMPARE(abiertos.size(), 0);
    // A match without details leaves no trace in the record, so a later page cannot take it for
    // the chosen one.
    QVERIFY(tuEquipo->partido.isEmpty());
    QVERIFY(tuEquipo->idPartido.isEmpty());
    QVERIFY(dialogo());
    QCOMPARE(dialogo()->findChild<QLabel *>(u"tituloDialogo"_qs)->text(), u"Información"_qs);
    auto *texto = dialogo()->findChild<QLabel *>(u"textoNoPartido"_qs);
    QCOMPARE(texto->text(), u"Los detalles de este encuentro todavía no están disponibles."_qs);
    QCOMPARE(texto->alignment(), Qt::AlignCenter);
    QCOMPARE(texto->font().pointSizeF(), fuenteEscalada(QApplication::font(), 1.4).pointSizeF());
}

void TestPaginaEquipo::noPartido_closesOnOkAndOutside() {
    QVERIFY(abre());
    _pagina->noPartido(_pagina.get());
    QVERIFY(dialogo());
    auto *ok = dialogo()->botonOk();
    QCOMPARE(ok->text(), u"OK"_qs);
    QCOMPARE(ok->property("contorno").toBool(), true);
    QTest::mouseClick(ok, Qt::LeftButton);
    QTRY_VERIFY(!dialogo());

    _pagina->noPartido(_pagina.get());
    Dialogo *d = dialogo();
    QVERIFY(d);
    // The dialog object covers more than its visible box, so its corner at (3, 3) lies outside the
    // box and closes it.
    QTest::mouseClick(d, Qt::LeftButton, {}, QPoint(3, 3));
    QTRY_VERIFY(!dialogo());
    QVERIFY(pestanas()->isVisible());
}

void TestPaginaEquipo::jornada_pickingAnyMatchdayReloadsResults() {
    QVERIFY(abre());
    vaA(2);
    auto *selector = _pagina->findChild<QComboBox *>(u"selectorJornada"_qs);
    QCOMPARE(selector->count(), 20);
    QCOMPARE(selector->itemText(0), u"Jornada 1 (2024-09-01)"_qs);
    QCOMPARE(selector->currentText(), u"Jornada 12 (2024-09-12)"_qs);
    QCOMPARE(selector->itemData(0, Qt::ForegroundRole).value<QBrush>().color(), colorResaltado);

    // The selected matchday again: loaded again.
    const qsizetype antes = _servidor->peticiones().size();
    // Picking the matchday already shown is a way to refresh the results, so it does send a
    // request.
    Q_EMIT selector->activated(selector->currentIndex());
    QTRY_COMPARE(enviadas(antes), QStringList{u"results param_jornada=12&param_id_grupo=45"_qs});

    // Index 6 is matchday 7. The record follows at once; the list is waited for below.
    Q_EMIT selector->activated(6);
    QCOMPARE(tuEquipo->jornada, u"7"_qs);
    QTRY_COMPARE(enviadas(antes).size(), 2);
    QCOMPARE(enviadas(antes).last(), u"results param_jornada=7&param_id_grupo=45"_qs);
    auto *modelo = modeloDe(_pagina.get(), "listaResultados");
    QTRY_COMPARE(modelo->fila(0).idPartido, u"r45-7"_qs);
    QCOMPARE(selector->currentIndex(), 6);
    // Only the results: standings, dates and scorers stay as they were.
    QCOMPARE(enviadas(antes).size(), 2);
}

void TestPaginaEquipo::jornada_onlyOwnMatchHighlighted() {
    QVERIFY(abre());
    vaA(2);
    auto *modelo = modeloDe(_pagina.get(), "listaResultados");
    QCOMPARE(modelo->rowCount(), 3);
    QVERIFY(!modelo->fila(0).local.propio);
    QVERIFY(modelo->fila(0).visitante.propio);
    // A match between two other teams highlights neither side.
    QVERIFY(!modelo->fila(1).local.propio && !modelo->fila(1).visitante.propio);
    // Only the date under the lines, without the note, and no indigo.
    QCOMPARE(modelo->subtitulo(2), u"Fecha indeterminada"_qs);
    // These results are those of the last matchday, 12, the one that is indigo on "Partidos". Here
    // every card would qualify, so none is marked.
    for (int i = 0; i < 3; ++i)
        QVERIFY(!modelo->destacada(i));
    // The text begins with the teams, without the matchday number that the cards of "Partidos" put
    // first.
    QCOMPARE(modelo->index(0).data(Qt::AccessibleTextRole).toString(),
             u"Sur 2\nBurnaleda A -\n14/09/2024 12:00"_qs);
}

void TestPaginaEquipo::clasificacion_selectorChartStandingsScorersInOrder() {
    QVERIFY(abre());
    vaA(3);
    // A QMap keeps its keys sorted, so reading the values gives the names from top to bottom. Two
    // parts at the same height would overwrite each other and fail the comparison.
    QMap<int, QString> porAltura;
    for (const char *nombre :
         {"tarjetaCompeticion", "tarjetaEvolucion", "tablaClasificacion", "tarjetaGoleadores"}) {
        QWidget *w = nullptr;
        for (auto *c : _pagina->findChildren<QWidget *>(QString::fromLatin1(nombre)))
            if (c->isVisible())
                w = c;
        QVERIFY2(w, nombre);
        // Positions are taken relative to the page, as the parts need not have the same parent.
        porAltura.insert(w->mapTo(_pagina.get(), QPoint(0, 0)).y(), QString::fromLatin1(nombre));
    }
    QCOMPARE(porAltura.values(), (QStringList{u"tarjetaCompeticion"_qs, u"tarjetaEvolucion"_qs,
                                              u"tablaClasificacion"_qs, u"tarjetaGoleadores"_qs}));
}

void TestPaginaEquipo::standings_headingsAndColours() {
    QVERIFY(abre());
    vaA(3);
    auto *tabla = _pagina->findChild<TablaPulsable *>(u"tablaClasificacion"_qs);
    QVERIFY(tabla->isVisible());
    const QAbstractItemModel *m = tabla->model();
    QStringList cabeceras;
    for (int c = 0; c < m->columnCount(); ++c) {
        cabeceras << m->headerData(c, Qt::Horizontal).toString();
        QVERIFY(m->headerData(c, Qt::Horizontal, Qt::FontRole).value<QFont>().bold());
        QCOMPARE(m->headerData(c, Qt::Horizontal, Qt::ForegroundRole).value<QBrush>().color(),
                 colorResaltado);
        // The grey has an alpha of 51 out of 255, which is 20 %. The lighter rows below have 26,
        // about 10 %.
        QCOMPARE(m->headerData(c, Qt::Horizontal, Qt::BackgroundRole).value<QBrush>().color(),
                 QColor(0x9E, 0x9E, 0x9E, 51));
    }
    // "P" stands twice on purpose: the third column has the points and the sixth the matches lost,
    // as the own row's 30 and 0 show.
    QCOMPARE(cabeceras, (QStringList{u""_qs, u"Equipo"_qs, u"P"_qs, u"J"_qs, u"G"_qs, u"P"_qs,
                                     u"GF"_qs, u"GC"_qs}));

    auto celda = [m](int f, int c, int rol = Qt::DisplayRole) { return m->index(f, c).data(rol); };
    QCOMPARE(m->rowCount(), 4);
    QCOMPARE(celda(1, 1).toString(), u"Burnaleda A"_qs);
    QStringList fila1;
    for (int c = 0; c < m->columnCount(); ++c) {
        fila1 << celda(1, c).toString();
        // The own team: every text in the highlight colour on a 10 % highlight background.
        QCOMPARE(celda(1, c, Qt::ForegroundRole).value<QBrush>().color(), colorResaltado);
        QColor fondo = colorResaltado;
        fondo.setAlpha(26);
        QCOMPARE(celda(1, c, Qt::BackgroundRole).value<QBrush>().color(), fondo);
        QCOMPARE(celda(0, c, Qt::BackgroundRole).value<QBrush>().color(),
                 QColor(0x9E, 0x9E, 0x9E, 26));
        QCOMPARE(celda(2, c, Qt::BackgroundRole).value<QBrush>().color(),
                 QColor(0x9E, 0x9E, 0x9E, 26));
        QCOMPARE(celda(3, c, Qt::BackgroundRole).value<QBrush>().color(),
                 QColor(0x9E, 0x9E, 0x9E, 51));
        // Other teams give no text colour of their own, so the view falls back on its palette.
        QVERIFY(!celda(0, c, Qt::ForegroundRole).isValid());
        const auto alineacion = Qt::Alignment(celda(0, c, Qt::TextAlignmentRole).toInt());
        // Only the name column is not aligned to the right, and only the points are bold.
        QCOMPARE(bool(alineacion & Qt::AlignRight), c != ModeloClasificacion::Nombre);
        QCOMPARE(celda(0, c, Qt::FontRole).value<QFont>().bold(), c == ModeloClasificacion::Puntos);
    }
    QCOMPARE(fila1, (QStringList{u"2"_qs, u"Burnaleda A"_qs, u"30"_qs, u"12"_qs, u"9"_qs, u"0"_qs,
                                 u"25"_qs, u"9"_qs}));

    // Narrower than its columns, the table scrolls sideways instead of cutting them.
    _pagina->resize(260, 700);
    // The layout follows the resize a little later, so each of these conditions is waited for.
    QTRY_VERIFY(tabla->width() < tabla->sizeHint().width());
    QTRY_VERIFY(tabla->horizontalScrollBar()->maximum() > 0);
    // The viewport has to be high enough for all the rows, so that the table never needs scrolling
    // downwards inside the page, which scrolls itself.
    QTRY_VERIFY(tabla->viewport()->height() >=
                m->rowCount() * tabla->verticalHeader()->defaultSectionSize());
}

// Runs the real navigation instead of a lone page, since replacing a page is the window's work.
// _pagina stays null here, so the helpers that go through it cannot be used.
void TestPaginaEquipo::standings_tapOnNameReplacesPage() {
    Navegacion navegacion;
    Ventana &ventana = navegacion.ventana();
    ventana.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ventana));
    TarjetaPulsable *equipo = nullptr;
    QTRY_VERIFY((equipo = navegacion.paginaClub()->findChild<TarjetaPulsable *>(u"equipo"_qs)));
    QTest::mouseClick(equipo, Qt::LeftButton, {}, QPoint(20, 10));
    QTRY_COMPARE(ventana.paginas(), 2);
    auto *primera = qobject_cast<PaginaEquipo *>(ventana.paginaActual());
    QVERIFY(primera);
    QTRY_VERIFY(primera->findChild<QTabWidget *>(u"pestanas"_qs));
    // The load must have ended before requests are counted, or its late ones would look like an
    // answer to the tap.
    QTRY_COMPARE(tuEquipo->estado, 0);
    // The table is looked up anew at each call, because every tap on a name puts another page in
    // the window.
    auto tabla = [&ventana] {
        return ventana.paginaActual()->findChild<TablaPulsable *>(u"tablaClasificacion"_qs);
    };
    auto pulsaNombre = [&](int fila, bool conTeclado) {
        auto *pagina = ventana.paginaActual();
        pagina->findChild<QTabWidget *>(u"pestanas"_qs)->setCurrentIndex(3);
        const QModelIndex i = tabla()->model()->index(fila, ModeloClasificacion::Nombre);
        if (conTeclado) {
            tabla()->setFocus();
            tabla()->setCurrentIndex(i);
            QTest::keyClick(tabla(), Qt::Key_Return);
        } else {
            QTest::mouseClick(tabla()->viewport(), Qt::LeftButton, {},
                              tabla()->visualRect(i).center());
        }
    };

    // Other cells do not react.
    primera->findChild<QTabWidget *>(u"pestanas"_qs)->setCurrentIndex(3);
    // Column 2 has the points; a click there must leave the same page in place.
    QTest::mouseClick(tabla()->viewport(), Qt::LeftButton, {},
                      tabla()->visualRect(tabla()->model()->index(0, 2)).center());
    QCOMPARE(ventana.paginaActual(), primera);

    // The own team: a new page over the same record, without a request.
    QPointer<QWidget> reemplazada(primera);
    const qsizetype antes = _servidor->peticiones().size();
    const std::shared_ptr<Equipo> registro = tuEquipo;
    pulsaNombre(1, false);
    // Still two pages: the new one takes the place of the old instead of lying on top of it, so
    // that one step back leads to the club.
    QCOMPARE(ventana.paginas(), 2);
    QVERIFY(ventana.paginaActual() != primera);
    QTRY_VERIFY(ventana.paginaActual()->findChild<QTabWidget *>(u"pestanas"_qs));
    QCOMPARE(_servidor->peticiones().size(), antes);
    // The same shared record is used again, which is why no request was needed.
    QCOMPARE(tuEquipo, registro);
    QTRY_VERIFY(reemplazada.isNull());

    // Another team of the group, from the keyboard: loaded in the same group.
    pulsaNombre(0, true);
    QCOMPARE(velmor.idEquipo, u"8"_qs);
    QCOMPARE(velmor.idGrupo, u"45"_qs);
    QCOMPARE(ventana.paginas(), 2);
    QTRY_VERIFY(ventana.paginaActual()->findChild<QTabWidget *>(u"pestanas"_qs));
    QCOMPARE(enviadas(antes).first(), u"team param_id_equipo=8"_qs);
    QCOMPARE(tuEquipo->idEquipo, u"8"_qs);
    // A team from outside the club: no selector offers the club team's other competitions.
    QVERIFY(ventana.paginaActual()->findChildren<QComboBox *>(u"selectorCompeticion"_qs).isEmpty());

    // Back returns to the club page.
    QTest::mouseClick(ventana.paginaActual()->findChild<QToolButton *>(u"botonAtras"_qs),
                      Qt::LeftButton);
    QCOMPARE(ventana.paginas(), 1);
    QCOMPARE(ventana.paginaActual(), navegacion.paginaClub());
}

void TestPaginaEquipo::scorers_otherTeamOpensPersonDialog() {
    QVERIFY(abre());
    vaA(3);
    auto *tabla = _pagina->findChild<TablaPulsable *>(u"tablaGoleadores"_qs);
    const QAbstractItemModel *m = tabla->model();
    QCOMPARE(m->headerData(0, Qt::Horizontal).toString(), u"Pos."_qs);
    QCOMPARE(m->headerData(1, Qt::Horizontal).toString(), u"Jugador"_qs);
    QCOMPARE(m->index(0, 1).data().toString(), u"Gil, Juan\nSur"_qs);
    QCOMPARE(Qt::Alignment(m->index(0, 2).data(Qt::TextAlignmentRole).toInt()) & Qt::AlignRight,
             Qt::AlignRight);
    const qsizetype antes = _servidor->peticiones().size();
    tabla->scrollTo(m->index(0, 0));
    // A click on the position opens the person too; here the whole row reacts, not just the name
    // as in the standings.
    QTest::mouseClick(tabla->viewport(), Qt::LeftButton, {},
                      tabla->visualRect(m->index(0, 0)).center());
    QTRY_VERIFY(dialogo());
    QCOMPARE(dialogo()->findChild<QLabel *>(u"tituloDialogo"_qs)->text(), u"Jugador"_qs);
    QTRY_COMPARE(enviadas(antes), QStringList{u"player2 param_id_jugador=77"_qs});
}

namespace {

// The ink of one side's line of a match card, as the list's own delegate paints it: the card
// painted whole, less the same card with that side's name and result left out.
QImage tintaDeLado(const ListaPulsable *lista, int fila, bool local) {
    const auto *modelo = qobject_cast<const ModeloPartidos *>(lista->model());
    // The option is filled in by hand from the list. Its rectangle has the real card's size but
    // starts at the origin, so the card fits an image of its own.
    QStyleOptionViewItem opcion;
    opcion.rect = QRect(QPoint(0, 0), lista->visualRect(modelo->index(fila)).size());
    opcion.font = lista->font();
    opcion.palette = lista->palette();
    opcion.state = QStyle::State_Enabled;
    opcion.widget = lista;
    auto pinta = [&](const QModelIndex &indice) {
        // Format_RGB32 has no alpha, and both paintings start from black, so pixels can be
        // compared directly.
        QImage imagen(opcion.rect.size(), QImage::Format_RGB32);
        imagen.fill(Qt::black);
        QPainter p(&imagen);
        lista->itemDelegate()->paint(&p, opcion, indice);
        return imagen;
    };
    const QImage entera = pinta(modelo->index(fila));
    // A copy of the row, so the list's own model is left alone.
    FilaPartido sinLado = modelo->fila(fila);
    LadoPartido &lado = local ? sinLado.local : sinLado.visitante;
    lado.nombre.clear();
    lado.resultado.clear();
    // The second model is for the same tab and knows the same last matchday, so the card's
    // background, indigo included, comes out equal and cancels in the comparison.
    ModeloPartidos otro(modelo->pestana());
    otro.ponFilas({sinLado}, tuEquipo->lastJor);
    const QImage sinTinta = pinta(otro.index(0));

    QImage tinta(entera.size(), QImage::Format_RGB32);
    tinta.fill(Qt::black);
    // Only pixels that change when the side's texts are gone are kept, in the colour of the whole
    // card. The background, the other side and the date stay black and do not count.
    for (int y = 0; y < entera.height(); ++y)
        for (int x = 0; x < entera.width(); ++x)
            if (entera.pixel(x, y) != sinTinta.pixel(x, y))
                tinta.setPixel(x, y, entera.pixel(x, y));
    return tinta;
}

} // namespace

void TestPaginaEquipo::matchLines_ownSidePaintedInHighlight_data() {
    QTest::addColumn<int>("pestana");
    QTest::addColumn<QString>("lista");
    QTest::addColumn<QString>("idPartido");
    QTest::addColumn<bool>("localPropio");
    QTest::addColumn<bool>("visitantePropio");
    QTest::newRow("Partidos, at home") << 1 << "listaPartidos"
                                       << "p1" << true << false;
    QTest::newRow("Partidos, away") << 1 << "listaPartidos"
                                    << "p2" << false << true;
    QTest::newRow("Partidos, the last matchday's indigo card") << 1 << "listaPartidos"
                                                               << "p12" << false << true;
    QTest::newRow("Jornada, away") << 2 << "listaResultados"
                                   << "r45-12" << false << true;
    QTest::newRow("Jornada, two other teams") << 2 << "listaResultados"
                                              << "-1" << false << false;
}

void TestPaginaEquipo::matchLines_ownSidePaintedInHighlight() {
    QFETCH(int, pestana);
    QFETCH(QString, lista);
    QFETCH(QString, idPartido);
    QFETCH(bool, localPropio);
    QFETCH(bool, visitantePropio);
    QVERIFY(abre());
    vaA(pestana);
    auto *vista = _pagina->findChild<ListaPulsable *>(lista);
    QVERIFY(vista);
    const int fila = filaDe(qobject_cast<ModeloPartidos *>(vista->model()), idPartido);
    QVERIFY(fila >= 0);
    // Both sides of each card are checked, so a highlight on the wrong side fails as well as a
    // missing one.
    for (const bool local : {true, false}) {
        const bool propio = local ? localPropio : visitantePropio;
        const Tinta t = tinta(tintaDeLado(vista, fila, local), colorResaltado);
        const QString lado = local ? u"home"_qs : u"away"_qs;
        // The counts go into the failure message, as a bare false would not tell which colour was
        // wrong.
        const QString cuenta = u"%1: %2 highlight (%3 exact), %4 white"_qs.arg(lado)
                                   .arg(t.resaltado)
                                   .arg(t.exacta)
                                   .arg(t.blanca);
        if (propio) {
            // The own side needs some pixels of the exact highlight colour and no white. For
            // another team it is the reverse: some white and nothing near the highlight.
            QVERIFY2(t.exacta > 0 && t.blanca == 0, qPrintable(cuenta));
        } else {
            QVERIFY2(t.blanca > 0 && t.resaltado == 0, qPrintable(cuenta));
        }
    }
}

void TestPaginaEquipo::wheel_overSelector_picksOnlyWithFocus_data() {
    QTest::addColumn<int>("pestana");
    QTest::addColumn<QString>("selector");
    QTest::addColumn<bool>("conFoco");
    QTest::addColumn<QStringList>("pedidas"); // the first request the wheel step sends
    QTest::newRow("competition, no focus: the page scrolls")
        << 3 << "selectorCompeticion" << false << QStringList();
    QTest::newRow("competition, focused")
        << 3 << "selectorCompeticion" << true
        << QStringList{u"teamClassification param_id_equipo=123&param_id_grupo=46"_qs};
    QTest::newRow("matchday, no focus") << 2 << "selectorJornada" << false << QStringList();
    QTest::newRow("matchday, focused")
        << 2 << "selectorJornada" << true
        << QStringList{u"results param_jornada=13&param_id_grupo=45"_qs};
}

// A wheel step over a closed selector, as the window system delivers it (spontaneous, so that
// it may give the focus and travel up to the scroll area when ignored).
void TestPaginaEquipo::wheel_overSelector_picksOnlyWithFocus() {
    QFETCH(int, pestana);
    QFETCH(QString, selector);
    QFETCH(bool, conFoco);
    QFETCH(QStringList, pedidas);
    QVERIFY(abre());
    // Short enough for the standings tab to scroll.
    _pagina->resize(800, 360);
    _pagina->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(_pagina.get()));
    vaA(pestana);
    QComboBox *c = nullptr;
    for (auto *candidato : _pagina->findChildren<QComboBox *>(selector))
        if (candidato->isVisible())
            c = candidato;
    QVERIFY(c);
    QScrollBar *barra = nullptr;
    // Only the standings tab's scroll area is checked. For the matchday rows it is hidden, barra
    // stays null and the scroll checks are left out.
    if (auto *area = _pagina->findChild<QScrollArea *>(u"pestanaClasificacion"_qs);
        area && area->isVisible()) {
        barra = area->verticalScrollBar();
        QVERIFY(barra->maximum() > 0);
        QCOMPARE(barra->value(), 0);
    }
    // Without focus on the selector the focus is put on the tab bar explicitly, so the start does
    // not depend on what the tab change left.
    if (conFoco)
        c->setFocus();
    else
        pestanas()->tabBar()->setFocus();
    const int indice = c->currentIndex();
    QSignalSpy elegidos(c, &QComboBox::activated);
    const qsizetype antes = _servidor->peticiones().size();

    const QPointF dentro = QRectF(c->rect()).center();
    // An angle of -120 is one notch towards the user, which moves a combo box to its next entry.
    QWheelEvent rueda(dentro, c->mapToGlobal(dentro), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&rueda);
    // notify() is called directly because sendEvent() would take away the spontaneous mark just
    // set.
    qApp->notify(c, &rueda);

    if (pedidas.isEmpty()) {
        QCOMPARE(elegidos.size(), 0);
        QCOMPARE(c->currentIndex(), indice);
        // The wheel alone must not give the selector the focus, or a second step would begin to
        // pick entries.
        QVERIFY(!c->hasFocus());
        // The ignored step has to reach the scroll area and move the page.
        if (barra)
            QVERIFY(barra->value() > 0);
        QTest::qWait(100);
        QCOMPARE(_servidor->peticiones().size(), antes);
        return;
    }
    QCOMPARE(elegidos.size(), 1);
    // One notch is one entry: matchday 12 becomes 13, and the first competition the second.
    QCOMPARE(c->currentIndex(), indice + 1);
    QTRY_VERIFY(_servidor->peticiones().size() > antes);
    // Only the first request is compared. A change of competition sends more after it, and how
    // many have arrived by now is a matter of timing.
    QCOMPARE(enviadas(antes).mid(0, 1), pedidas);
    if (barra)
        QCOMPARE(barra->value(), 0);
}

// The page shows only its newest load: once that has failed, an older load that completes with
// the record afterwards leaves the error view in place.
void TestPaginaEquipo::olderLoadAfterNewerFailed_errorViewStays() {
    QVERIFY(abre());
    Guion retenido = Guion::json(conDatos(_datos.value(u"teamClassification"_qs)));
    retenido.retener = true;
    _guiones.insert(u"teamClassification"_qs, retenido);
    // Both loads meet this reply. The matchday pick fails on it, while the competition change is
    // still expected to go on to its last request, "scorers". The body with results is there
    // beside the status 500.
    _guiones.insert(u"results"_qs,
                    Guion::estadoHttp(500, conDatos(resultados(u"45"_qs, u"11"_qs))));

    // The older load: a competition change, held at its first request.
    vaA(3);
    QComboBox *competicion = nullptr;
    for (auto *c : _pagina->findChildren<QComboBox *>(u"selectorCompeticion"_qs))
        if (c->isVisible())
            competicion = c;
    const qsizetype antes = _servidor->peticiones().size();
    Q_EMIT competicion->activated(1);
    // The older load is now waiting at a known place, so what follows is sure to begin later.
    QTRY_COMPARE(_servidor->peticiones().size(), antes + 1);

    // The newer load: a matchday pick, which fails.
    vaA(2);
    auto *jornada = _pagina->findChild<QComboBox *>(u"selectorJornada"_qs);
    // Index 10 is matchday 11. This becomes the page's newest load while the other is still open.
    Q_EMIT jornada->activated(10);
    QLabel *mensaje = nullptr;
    QTRY_VERIFY((mensaje = _pagina->findChild<QLabel *>(u"mensajeError"_qs)));
    QCOMPARE(mensaje->text(), u"Exception: Servidor de datos del equipo no disponible"_qs);

    // The older load now runs to its end with the record.
    _guiones.remove(u"teamClassification"_qs);
    // `antes` is the index of the held request, the first one sent after the count was taken.
    _servidor->libera(int(antes));
    QTRY_COMPARE(enviadas(antes).last(), u"scorers param_id_grupo=46"_qs);
    QTRY_COMPARE(tuEquipo->estado, 0);
    // A moment for the page to react to the older load's end, which is what must not happen.
    QTest::qWait(100);
    QVERIFY(!pestanas());
    // The very same label, so the error view was neither replaced nor built again.
    QCOMPARE(_pagina->findChild<QLabel *>(u"mensajeError"_qs), mensaje);
    QVERIFY(mensaje->isVisible());
}

void TestPaginaEquipo::otherTeam_onlyItsGroupAndNoSelector_data() {
    QTest::addColumn<QString>("grupo");
    QTest::addColumn<QString>("competicion");
    QTest::newRow("from the league's standings") << "45"
                                                 << "  -  Primera Regional - Grupo 2";
    QTest::newRow("from the cup's standings") << "46"
                                              << "  -  Copa Federación Regional Sur - Fase 1";
}

// A team from outside the club, opened from the standings: the club record still holds the
// previous club team's competitions, which this team need not play in.
void TestPaginaEquipo::otherTeam_onlyItsGroupAndNoSelector() {
    QFETCH(QString, grupo);
    QFETCH(QString, competicion);
    // The club team is chosen first, so that its two competitions are in the club record when team
    // 8 is opened.
    velmor.setEqp(u"123"_qs, grupo);
    QVERIFY(abre(u"8"_qs, grupo));
    // Shows that the case is really set up: no name for the team, but the two competitions of the
    // one before.
    QCOMPARE(velmor.nombre, QString());
    QCOMPARE(velmor.competiciones.size(), 2);

    QStringList competiciones;
    for (auto *l : _pagina->findChildren<QLabel *>(u"competicion"_qs))
        competiciones << l->text();
    QCOMPARE(competiciones, QStringList{competicion});
    QVERIFY(_pagina->findChildren<QComboBox *>(u"selectorCompeticion"_qs).isEmpty());
    QVERIFY(_pagina->findChildren<QWidget *>(u"tarjetaCompeticion"_qs).isEmpty());
    // Another club's records are not ours to sum: no season figures.
    QCOMPARE(pestanas()->count(), 4);
    // One competition: every match of the team is listed.
    vaA(1);
    // All 22 matches, league and cup: with no selector to change it, a filter would hide matches
    // for good.
    QCOMPARE(modeloDe(_pagina.get(), "listaPartidos")->rowCount(), 22);
}

void TestPaginaEquipo::scorersHeading_plainAtTextSize() {
    QVERIFY(abre());
    vaA(3);
    auto *titulo = _pagina->findChild<QLabel *>(u"tituloGoleadores"_qs);
    QVERIFY(titulo && titulo->isVisible());
    QCOMPARE(titulo->text(), u"Goleadores"_qs);
    auto *tabla = _pagina->findChild<TablaPulsable *>(u"tablaGoleadores"_qs);
    // Point and pixel size are both compared, because a font set by one of them gives -1 for the
    // other.
    QCOMPARE(titulo->font().pointSizeF(), tabla->font().pointSizeF());
    QCOMPARE(titulo->font().pixelSize(), tabla->font().pixelSize());
    QCOMPARE(titulo->font().bold(), tabla->font().bold());
    QVERIFY(titulo->palette().color(QPalette::WindowText) != colorResaltado);
}

// The boxes and the description flow as one row: beside each other while they fit, the
// description under the boxes, wrapped there, when they do not.
void TestPaginaEquipo::kitRow_wrapsInNarrowWindow() {
    QJsonObject team = objetoTeam();
    // The description is long enough to fit on one line at 800 pixels but not beside the boxes at
    // 320.
    team.insert(u"camiseta"_qs, u"Blanca con rayas verticales negras y ribetes dorados"_qs);
    _datos.insert(u"team"_qs, QJsonArray{team});
    QVERIFY(abre());
    auto *area = _pagina->findChild<QScrollArea *>(u"pestanaEquipo"_qs);
    auto *fila = _pagina->findChildren<QWidget *>(u"equipacion"_qs).value(0);
    auto *muestras = fila->findChild<MuestrasColor *>();
    auto *texto = fila->findChild<QLabel *>(u"descripcionEquipacion"_qs);
    QVERIFY(muestras && texto);

    // The text starts above the lower edge of the boxes and, by the next check, to their right:
    // that is, beside them.
    QTRY_VERIFY(texto->geometry().top() < muestras->geometry().bottom());
    QVERIFY(texto->geometry().left() >= muestras->geometry().right());
    QCOMPARE(texto->height(), texto->heightForWidth(texto->width()));
    // Less than two line spacings high, so the text has not wrapped yet.
    QVERIFY(texto->height() < 2 * texto->fontMetrics().lineSpacing());

    _pagina->resize(320, 700);
    QTRY_VERIFY(texto->geometry().top() > muestras->geometry().bottom());
    // Under the boxes the text starts at the row's left edge and has the whole width to wrap in.
    QCOMPARE(texto->geometry().left(), 0);
    QVERIFY(texto->height() > texto->fontMetrics().height());
    QVERIFY(texto->height() >= texto->heightForWidth(texto->width()));
    QVERIFY(fila->height() >= texto->geometry().bottom());
    // The row has to give way to the narrow window; if it kept its width, the tab would scroll
    // sideways.
    QCOMPARE(area->horizontalScrollBar()->maximum(), 0);
    QVERIFY(fila->mapTo(area->viewport(), QPoint(fila->width(), 0)).x() <=
            area->viewport()->width());

    // Short descriptions keep their line beside the boxes.
    auto *pantalon = _pagina->findChildren<QWidget *>(u"equipacion"_qs).value(1);
    QVERIFY(pantalon->findChild<QLabel *>(u"descripcionEquipacion"_qs)->geometry().left() >=
            pantalon->findChild<MuestrasColor *>()->geometry().right());
}

void TestPaginaEquipo::share_onlyOnMatchdayAndStandingsTabs() {
    QVERIFY(abre());
    auto *compartir = _pagina->findChild<BotonCompartir *>(u"botonCompartir"_qs);
    QVERIFY(compartir);
    QCOMPARE(compartir->accessibleName(), u"Compartir"_qs);
    QStringList acciones;
    for (QAction *a : compartir->menu()->actions())
        acciones << a->text();
    QCOMPARE(acciones, (QStringList{u"Copiar imagen"_qs, u"Guardar imagen…"_qs, u"Imprimir…"_qs}));
    // Indexed by tab number. The walk ends on tab 1 again to see that the button also goes away
    // after having been shown.
    const bool visible[] = {false, false, true, true};
    for (int pestana : {0, 1, 2, 3, 1}) {
        vaA(pestana);
        QCOMPARE(compartir->isVisible(), visible[pestana]);
    }
    // Reached with Tab and opened with Space, as every control of the page.
    vaA(2);
    compartir->setFocus();
    QVERIFY(compartir->hasFocus());
    // Set up before the key press, because an open menu may keep keyClick() from returning until
    // it is closed. The timer then runs from the menu's own event loop.
    QTimer::singleShot(0, [compartir] {
        QVERIFY(compartir->menu()->isVisible());
        compartir->menu()->close();
    });
    QTest::keyClick(compartir, Qt::Key_Space);
}

void TestPaginaEquipo::share_matchdayAndStandingsPictures() {
    QVERIFY(abre());
    auto *compartir = _pagina->findChild<BotonCompartir *>(u"botonCompartir"_qs);
    QTemporaryDir dir;
    QString propuesta;
    // Stands in for the file dialog: it notes the proposed path and answers with one in a
    // temporary folder.
    compartir->pideRuta = [&](const QString &p) {
        propuesta = p;
        return dir.filePath(u"jornada.png"_qs);
    };

    // "Jornada": the matchday's results, saved as a PNG named after the team and matchday.
    vaA(2);
    // The picture's description is made from the record as the page's button would do, so its
    // texts can be read without looking at pixels.
    const lamina::Lamina jornada = laminaJornada(*tuEquipo);
    QCOMPARE(jornada.titulo, u"Burnaleda A"_qs);
    QVERIFY(jornada.subtitulo.contains(u"Jornada 12"_qs));
    QStringList textos = textosLamina(jornada);
    for (const QString &t : {u"Sur 2"_qs, u"Burnaleda A -"_qs, u"Norte 2"_qs, u"Este -"_qs})
        QVERIFY2(textos.contains(t), qPrintable(t + u" in "_qs + textos.join(u" / ")));
    QSignalSpy guardada(compartir, &BotonCompartir::guardada);
    // The actions are taken by place: 0 copies, 1 saves and 2 prints, in the order the menu test
    // fixes.
    compartir->menu()->actions().at(1)->trigger();
    QCOMPARE(guardada.size(), 1);
    QVERIFY(propuesta.endsWith(u"burnaleda-burnaleda-a-jornada-12.png"_qs));
    const QImage png(dir.filePath(u"jornada.png"_qs));
    QCOMPARE(png.width(), 1080);
    // The picture has two pixels for each unit of the layout, so its height is twice the sheet's,
    // rounded.
    QCOMPARE(png.height(), qRound(lamina::dispon(jornada).tamano.height() * 2));

    // "Clasificación": the chart, then the standings, own row in the highlight colour.
    vaA(3);
    const lamina::Lamina tabla = laminaClasificacion(*tuEquipo);
    QVERIFY(!tabla.filas.first().textosPintados.isEmpty()); // the chart, in words
    textos = textosLamina(tabla);
    for (const QString &t : {u"Equipo"_qs, u"Sur"_qs, u"Burnaleda A"_qs, u"Norte"_qs, u"Este"_qs})
        QVERIFY2(textos.contains(t), qPrintable(t + u" in "_qs + textos.join(u" / ")));
    // Starts as false, so the check also fails when the own team is not in the table at all.
    bool propia = false;
    for (const lamina::Fila &f : tabla.filas)
        for (const lamina::Texto &t : f.textos)
            if (t.texto == u"Burnaleda A")
                propia = t.color == colorResaltado;
    QVERIFY(propia);
    // Emptied first, so that an image left there earlier cannot pass for the copied one.
    QGuiApplication::clipboard()->clear();
    compartir->menu()->actions().at(0)->trigger();
    const QImage copiada = QGuiApplication::clipboard()->image();
    QCOMPARE(copiada.width(), 1080);
    QCOMPARE(copiada.height(), qRound(lamina::dispon(tabla).tamano.height() * 2));

    // Printed through the dialog's printer: on A4, here to a PDF as "Print to file" does.
    const QString pdf = dir.filePath(u"clasificacion.pdf"_qs);
    compartir->pideImpresora = [&](QPrinter &impresora) {
        // QCOMPARE contains a plain return, which a function that returns bool cannot have. The
        // inner lambda returns nothing and so can hold it.
        [&] { QCOMPARE(impresora.pageLayout().pageSize().id(), QPageSize::A4); }();
        impresora.setOutputFormat(QPrinter::PdfFormat);
        impresora.setOutputFileName(pdf);
        // True stands for a print dialog that was accepted.
        return true;
    };
    compartir->menu()->actions().at(2)->trigger();
    QFile archivo(pdf);
    QVERIFY(archivo.open(QIODevice::ReadOnly));
    // The first five bytes of a PDF file, enough to show that printing wrote a document.
    QVERIFY(archivo.read(5) == "%PDF-");
}

QTEST_MAIN(TestPaginaEquipo)
#include "test_paginaequipo.moc"

// The team's matches of both its competitions, though the page shows the league: the coming
// ones with their previews' pitch, address, map and time; the past ones as the list has them.
void TestPaginaEquipo::export_allCompetitionsWithPitchesOfComingMatches() {
    QVERIFY(abre());
    vaA(1);
    QPushButton *boton = botonExportar();
    QVERIFY(boton && boton->isVisible());
    QCOMPARE(boton->text(), u"Exportar calendario…"_qs);
    QCOMPARE(boton->accessibleName(), boton->text());
    QVERIFY(boton->focusPolicy() & Qt::TabFocus);
    const qsizetype antes = _servidor->peticiones().size();
    const QString ruta = _dir->filePath(u"equipo.ics"_qs);
    QCOMPARE(exporta(ruta), u"burnaleda-a.ics"_qs);
    QVERIFY(QTest::qWaitFor([&] { return QFile::exists(ruta); }));

    QStringList previas;
    // The slice holds everything sent since the export began, so the count below also shows that
    // nothing but previews was asked for.
    for (const QString &e : enviadas(antes))
        previas << e;
    // Matchdays 15 to 20 are six and the cup adds two. The match of the 15th counts as coming,
    // since it is on the clock's day.
    QCOMPARE(previas.size(), 8);
    for (const QString &id : {u"p15"_qs, u"p20"_qs, u"c1"_qs, u"c2"_qs})
        QVERIFY2(previas.contains(u"preview param_id_partido= "_qs + id), qPrintable(id));

    QFile archivo(ruta);
    QVERIFY(archivo.open(QIODevice::ReadOnly));
    const auto cal = leecalendario::lee(archivo.readAll());
    QVERIFY(cal);
    QCOMPARE(leecalendario::propiedad(cal.get(), ICAL_X_PROPERTY), u"Burnaleda A"_qs);
    int total = 0;
    const auto ev = leecalendario::eventos(cal.get(), &total);
    // Matchdays 1 to 20 but 3 (no date) and 5 (no identifier), and the two cup matches.
    QCOMPARE(total, 20);
    QCOMPARE(ev.size(), 20);
    QVERIFY(!ev.contains(u"partido-p3@burnaleda-cf"_qs));
    const auto e = [&](const QString &id) {
        return ev.value(u"partido-"_qs + id + u"@burnaleda-cf"_qs);
    };
    QCOMPARE(e(u"p1"_qs).inicio, u"2024-09-01 17:30"_qs);
    // A past match has no preview and therefore no place.
    QVERIFY(e(u"p1"_qs).lugar.isEmpty());
    // A day without a time, and the state says that it is not settled: midnight in the list must
    // not become a kick-off at 00:00.
    QCOMPARE(e(u"p4"_qs).inicio, u"2024-09-04"_qs);
    QCOMPARE(e(u"p4"_qs).estado, u"TENTATIVE"_qs);
    QCOMPARE(e(u"p16"_qs).inicio, u"2024-09-16 17:30"_qs);
    QCOMPARE(e(u"p16"_qs).lugar, u"Campo p16, Calle Mayor, 1"_qs);
    QCOMPARE(e(u"p16"_qs).url, u"https://maps.example/?q=p16"_qs);
    // Not played yet: one side's "2" is no result.
    QCOMPARE(e(u"p16"_qs).resumen, u"Sur – Burnaleda A"_qs);
    // The time comes from the preview, 18:15, and not from the list's 20:00.
    QCOMPARE(e(u"c1"_qs).inicio, u"2024-10-01 18:15"_qs);
    QVERIFY(e(u"c1"_qs).descripcion.contains(u"Copa Federación"_qs));

    // Done: the strip goes and the focus is back on the button.
    QTRY_VERIFY(!progresoExportacion()->isVisible());
    QCOMPARE(QApplication::focusWidget(), boton);

    // A second export of the same season gives the same events.
    const QString otra = _dir->filePath(u"otra.ics"_qs);
    exporta(otra);
    QVERIFY(QTest::qWaitFor([&] { return QFile::exists(otra); }));
    QFile archivo2(otra);
    QVERIFY(archivo2.open(QIODevice::ReadOnly));
    const auto cal2 = leecalendario::lee(archivo2.readAll());
    const auto ev2 = leecalendario::eventos(cal2.get());
    QStringList uids = ev.keys(), uids2 = ev2.keys();
    uids.sort();
    uids2.sort();
    // Equal identifiers let a calendar program update its events on a second import instead of
    // doubling them.
    QCOMPARE(uids2, uids);
}

// Half past midnight in Madrid, still the day before in UTC (the zone this test runs under): the
// day before's match is past, and its preview is not asked for.
void TestPaginaEquipo::export_todayIsMadridsDay() {
    // Madrid is two hours ahead of UTC in September, so this is 22:30 on the 14th in UTC. Counting
    // by the UTC day would take p14 for a coming match and ask for nine previews. The clock is set
    // before the page opens.
    reloj::fija(QDateTime(QDate(2024, 9, 15), QTime(0, 30), QTimeZone("Europe/Madrid")));
    QVERIFY(abre());
    vaA(1);
    const qsizetype antes = _servidor->peticiones().size();
    const QString ruta = _dir->filePath(u"equipo.ics"_qs);
    exporta(ruta);
    QVERIFY(QTest::qWaitFor([&] { return QFile::exists(ruta); }));
    const QStringList previas = enviadas(antes);
    QVERIFY(!previas.contains(u"preview param_id_partido= p14"_qs));
    QVERIFY(previas.contains(u"preview param_id_partido= p15"_qs));
    QCOMPARE(previas.size(), 8);
}

// "Cancelar" (here Escape) with previews in flight: nothing more is asked, nothing written.
void TestPaginaEquipo::export_cancelStopsRequestsAndWritesNothing() {
    QVERIFY(abre());
    // Set after the page has loaded; it concerns the previews only.
    _retenerPrevias = true;
    const qsizetype antes = _servidor->peticiones().size();
    const QString ruta = _dir->filePath(u"equipo.ics"_qs);
    exporta(ruta);
    // Three previews run at a time. With their replies held, a fourth request would mean the limit
    // is not kept, and the short wait after this gives one the chance to appear.
    QVERIFY(QTest::qWaitFor([&] { return _servidor->retenidas() == 3; }));
    QTest::qWait(30);
    QCOMPARE(_servidor->retenidas(), 3);
    QWidget *progreso = progresoExportacion();
    QVERIFY(progreso->isVisible());
    auto *cancelar = progreso->findChild<QPushButton *>(u"cancelarExportacion"_qs);
    QCOMPARE(cancelar->accessibleName(), u"Cancelar"_qs);
    // The strip takes the focus to its button, so Escape and Space work at once.
    QCOMPARE(QApplication::focusWidget(), cancelar);
    // The bar counts all eight previews to come, not just the three on their way.
    QCOMPARE(progreso->findChild<QProgressBar *>()->maximum(), 8);

    QTest::keyClick(cancelar, Qt::Key_Escape);
    QVERIFY(!progreso->isVisible());
    QCOMPARE(QApplication::focusWidget(), botonExportar());
    // The held replies are let go after the cancellation, to show that late answers neither start
    // the next requests nor write the file.
    for (qsizetype i = antes; i < _servidor->peticiones().size(); ++i)
        _servidor->libera(int(i));
    QTest::qWait(100);
    QCOMPARE(_servidor->peticiones().size(), antes + 3);
    QVERIFY(!QFile::exists(ruta));
}

// The save dialog cancelled: no request, no strip.
void TestPaginaEquipo::export_noPathSendsNothing() {
    QVERIFY(abre());
    const qsizetype antes = _servidor->peticiones().size();
    // An empty path is what a cancelled save dialog gives.
    exporta(QString());
    QTest::qWait(50);
    QCOMPARE(_servidor->peticiones().size(), antes);
    QVERIFY(!progresoExportacion()->isVisible());
}

// A path that cannot be written (its folder is a file): a dialog says why, the page stays.
void TestPaginaEquipo::export_writeFailureSaysWhy() {
    QVERIFY(abre());
    // A plain file takes the name that the path uses as a folder, so writing below it must fail,
    // whatever rights the user of the test has.
    QFile bloqueo(_dir->filePath(u"carpeta"_qs));
    QVERIFY(bloqueo.open(QIODevice::WriteOnly));
    bloqueo.close();
    exporta(_dir->filePath(u"carpeta/equipo.ics"_qs));
    // The error shows only after the previews have been fetched, so the dialog is waited for.
    QTRY_VERIFY(dialogo());
    QCOMPARE(dialogo()->accessibleName(), u"No se ha podido guardar el calendario"_qs);
    QVERIFY(dialogo()->findChild<QLabel *>(u"motivoError"_qs)->text().contains(u"carpeta"_qs));
    QVERIFY(!progresoExportacion()->isVisible());
    QVERIFY(pestanas()->isVisible());
    // The file in the way is still empty, so the failed export has not written into it.
    QCOMPARE(QFileInfo(bloqueo.fileName()).size(), 0);
}
