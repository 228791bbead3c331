/*
 * Runs the team loads (fetchEquipo, fetchEquipoCmp and fetchResultados) against a local fake HTTP
 * service and checks what was requested, in which order, and what ended up in the record. Replies
 * are built from the request itself, so a stored list shows which group or matchday it was fetched
 * for. The tests share the globals `velmor` (the selection) and `tuEquipo` (the record being
 * filled), which init() rebuilds before every test row. Simple tests wait for one load to end; the
 * overlap tests hold the replies and release them one by one, which fixes the order in which two
 * running loads get their answers.
 */
#include "club/club.h"
#include "core/errores.h"
#include "core/preferencias.h"
#include "espera.h"
#include "service/peticion.h"
#include "servidorprueba.h"
#include "team/cargaequipo.h"

#include <QFile>
#include <QJsonDocument>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

#include <optional>

namespace {

using Carga = Resultado<std::shared_ptr<Equipo>>;

// Team "123" is the club's own, with groups 45, 46 and 47. Tests use "999" for a team outside the
// club and "99" for a group that "123" does not have.
const QByteArray clubJson =
    R"([{"id_equipo":"123","nombre":"Burnaleda A",
         "competiciones":[{"id_grupo":"45","cmpnom":"Primera Regional - Grupo 2"},
                          {"id_grupo":"46","cmpnom":"Copa"},
                          {"id_grupo":"47","cmpnom":"Liga de Invierno"}]}])";

// The last matchday the fake service gives for each group.
QString ultimaJornada(const QString &grupo) {
    // The three known groups have different matchdays, so a value from the wrong group shows up. A
    // group not listed, such as "99", gets "3".
    static const QHash<QString, QString> ultimas = {
        {u"45"_qs, u"12"_qs}, {u"46"_qs, u"7"_qs}, {u"47"_qs, u"9"_qs}};
    return ultimas.value(grupo, u"3"_qs);
}

// Wraps a value the way the service does: `conDatos("12")` gives {"datos":"12"}.
QByteArray conDatos(const QJsonValue &datos) {
    return QJsonDocument(QJsonObject{{u"datos"_qs, datos}}).toJson(QJsonDocument::Compact);
}

// The values are raw on purpose, so that the clean-up done by the load is visible: the double
// space and dots of "Burnaleda  C.F." become "Burnaleda CF", a result of "-1" becomes "-", and the
// date becomes "15/10/2023 17:30". The competition name differs from the one in `clubJson`, which
// tells the tests where a name was taken from.
QJsonObject partido(const QString &id) {
    return {{u"id_partido"_qs, id},
            {u"jornada"_qs, u"1"_qs},
            {u"fecha"_qs, u"2023-10-15 17:30:00"_qs},
            {u"nombre_competicion"_qs, u"Primera Regional"_qs},
            {u"id_local"_qs, u"123"_qs},
            {u"nombre_local"_qs, u"Burnaleda  C.F."_qs},
            {u"resultado_local"_qs, u"-1"_qs},
            {u"id_visitante"_qs, u"8"_qs},
            {u"nombre_visitante"_qs, u"U.D. Sur"_qs},
            {u"resultado_visitante"_qs, u"-1"_qs}};
}

// The name is escaped twice and ends in a dot: "Equipo &amp;amp; 123." has to come out as "Equipo
// & 123". Of the two people, Ana (`es_jugador` "1") belongs in `jugadores` and Luis ("0") in
// `tecnicos`.
QJsonObject objetoTeam(const QString &equipo) {
    return {{u"nombre_equipo"_qs, QString(u"Equipo &amp;amp; "_qs + equipo + u"."_qs)},
            {u"competicion"_qs, u"Liga"_qs},
            {u"fase"_qs, u"Fase 1"_qs},
            {u"grupo"_qs, u"Grupo B"_qs},
            {u"plantilla"_qs, QJsonArray{QJsonObject{{u"id_jugador"_qs, u"1"_qs},
                                                     {u"nombre_jugador"_qs, u"Ana  P."_qs},
                                                     {u"es_jugador"_qs, u"1"_qs}},
                                         QJsonObject{{u"id_jugador"_qs, u"2"_qs},
                                                     {u"nombre_jugador"_qs, u"Luis"_qs},
                                                     {u"es_jugador"_qs, u"0"_qs}}}}};
}

// Replies built from the request, so that every group list tells which group it came from and
// the results which matchday.
QByteArray respuestaDe(const QString &endpoint, const QUrlQuery &q) {
    const QString equipo = q.queryItemValue(u"param_id_equipo"_qs);
    const QString grupo = q.queryItemValue(u"param_id_grupo"_qs);
    const QString jornada = q.queryItemValue(u"param_jornada"_qs);
    // Stamps the requested group on the single row of a list; grupoDe() reads it back from the
    // record later.
    auto lista = [&](QJsonObject o) {
        o.insert(u"grupo"_qs, grupo);
        return conDatos(QJsonArray{o});
    };
    if (endpoint == u"team")
        return conDatos(QJsonArray{objetoTeam(equipo)});
    // The id carries the request's parameters: "t123" for the trajectory of team 123, "g45j12" for
    // the results of group 45, matchday 12. idDe() reads it back.
    if (endpoint == u"teamTrajectory")
        return conDatos(QJsonArray{partido(u"t"_qs + equipo)});
    if (endpoint == u"teamClassification")
        return lista({{u"jornada"_qs, u"1"_qs}, {u"posicion"_qs, u"3"_qs}});
    if (endpoint == u"classification")
        return lista({{u"id_equipo"_qs, u"123"_qs},
                      {u"posicion"_qs, u"1"_qs},
                      {u"nombre_equipo"_qs, u"Burnaleda  C.F."_qs}});
    if (endpoint == u"lastMatchDay")
        return conDatos(ultimaJornada(grupo));
    if (endpoint == u"results")
        return conDatos(QJsonArray{partido(u"g"_qs + grupo + u"j"_qs + jornada)});
    if (endpoint == u"matchDayDates")
        return lista({{u"jornada"_qs, u"1"_qs}, {u"fecha"_qs, u"2023-09-10"_qs}});
    if (endpoint == u"scorers")
        return lista({{u"posicion"_qs, u"1"_qs},
                      {u"goles"_qs, u"9"_qs},
                      {u"id_jugador"_qs, u"5"_qs},
                      {u"nombre_jugador"_qs, u"J. Gil"_qs},
                      {u"nombre_equipo"_qs, u"U.D. Sur"_qs}});
    // An endpoint not handled above gets an empty body.
    return {};
}

QString endpointDe(const PeticionRecibida &p) {
    // `sizeof` counts the closing null, hence the -1: the 12 characters of "/federacion/" are
    // dropped and "/federacion/team" gives "team". The prefix must match the base address set in
    // init().
    return QString::fromUtf8(p.ruta.mid(qsizetype(sizeof("/federacion/")) - 1));
}

// Gives a request as one text, such as "scorers param_id_grupo=45". Tests compare it whole, so the
// order of the parameters in the body counts too.
QString enviada(const PeticionRecibida &p) {
    return endpointDe(p) + u' ' + QString::fromUtf8(p.cuerpo);
}

// The requests of a competition load, in order.
QStringList secuenciaGrupo(const QString &equipo, const QString &grupo) {
    // The overlap tests pick steps from this list by index: 2 is lastMatchDay, 3 results, 4
    // matchDayDates and 5 scorers. Adding or moving a step means changing those indexes as well.
    const QString g = u"param_id_grupo="_qs + grupo;
    return {u"teamClassification param_id_equipo="_qs + equipo + u"&"_qs + g,
            u"classification "_qs + g,
            u"lastMatchDay "_qs + g,
            u"results param_jornada="_qs + ultimaJornada(grupo) + u"&"_qs + g,
            u"matchDayDates "_qs + g,
            u"scorers "_qs + g};
}

// A full load is eight requests: two for the team, then the six of the group.
QStringList secuencia(const QString &equipo, const QString &grupo) {
    return QStringList{u"team param_id_equipo="_qs + equipo,
                       u"teamTrajectory param_id_equipo="_qs + equipo} +
           secuenciaGrupo(equipo, grupo);
}

// Looks at the first row only. An empty list gives an empty text, so comparing it with a group
// fails instead of reading past the end.
QString grupoDe(const QJsonArray &lista) {
    return lista.isEmpty() ? QString() : lista.first()[u"grupo"].toString();
}

QString idDe(const QJsonArray &lista) {
    return lista.isEmpty() ? QString() : lista.first()[u"id_partido"].toString();
}

} // namespace

// Fixture for the load tests. Qt Test calls init() and cleanup() around every row of a data-driven
// test, and a slot ending in `_data` supplies the rows for the slot of the same name without that
// ending.
class TestCargaEquipo : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void fetchEquipo_completeLoad_requestsInOrderAndFillsRecord();
    void fetchEquipo_namesFromClubOrReplies_data();
    void fetchEquipo_namesFromClubOrReplies();
    void fetchEquipo_missingText_failsNamingMember_data();
    void fetchEquipo_missingText_failsNamingMember();
    void fetchEquipo_non200_stopsQuietlyAtStep_data();
    void fetchEquipo_non200_stopsQuietlyAtStep();
    void fetchEquipo_reusesOnlyCompleteSameSelection_data();
    void fetchEquipo_reusesOnlyCompleteSameSelection();
    void fetchEquipo_lastMatchDay_choosesResultsMatchday_data();
    void fetchEquipo_lastMatchDay_choosesResultsMatchday();
    void fetchEquipo_storeCannotBeWritten_loadCompletes();
    void load_unreadableBodyOrBrokenExchange_endsLoad_data();
    void load_unreadableBodyOrBrokenExchange_endsLoad();

    void fetchEquipoCmp_competitionChange_reloadsSixLists();
    void fetchEquipoCmp_classification500_keepsEarlierLists();
    void fetchResultados_reloadsOnlyResults();
    void fetchResultados_non200_failsAndKeepsResults();

    void overlap_matchdayPickedDuringCompetitionLoad_data();
    void overlap_matchdayPickedDuringCompetitionLoad();
    void overlap_pickAfterCompetitionLoadAskedResults_data();
    void overlap_pickAfterCompetitionLoadAskedResults();
    void overlap_competitionChangeWhileMatchdayLoads_data();
    void overlap_competitionChangeWhileMatchdayLoads();
    void overlap_twoCompetitionChanges_data();
    void overlap_twoCompetitionChanges();
    void overlap_twoMatchdayPicks_data();
    void overlap_twoMatchdayPicks();
    void overlap_otherTeamOpenedWhileLoading();

private:
    Guion responde(const PeticionRecibida &p);
    QStringList enviadas(qsizetype desde = 0) const;
    int llega(const QString &peticion);
    bool suelta(const QString &peticion);
    bool sueltaGrupo(const QString &equipo, const QString &grupo);
    std::shared_ptr<std::optional<Carga>> sigue(QCoro::Task<std::shared_ptr<Equipo>> tarea);
    void cambiaCmp(const QString &grupo);
    bool cargaCompleta();

    std::unique_ptr<ServidorPrueba> _servidor;
    std::unique_ptr<QTemporaryDir> _dir;
    // Per endpoint: a whole reply of its own, or only another status for the usual reply.
    QHash<QString, Guion> _guiones;
    // Applied on top of the reply found in `_guiones` or the usual one, so the body stays as it
    // was and only the status changes.
    QHash<QString, int> _estados;
    // Every reply is held until the test releases it.
    bool _retener = false;
    // Indexes into the server's list of requests, for those already released. llega() skips them,
    // so a text that was sent twice is matched to the request still waiting.
    QSet<int> _soltadas;
    // `tuEquipo` and its `estado` at the moment each request arrived.
    QList<qint64> _estadoAlPedir;
    // Raw pointers kept for comparison with the final record; they own nothing and must not be
    // dereferenced, since the record may be gone by then.
    QList<Equipo *> _equipoAlPedir;
};

void TestCargaEquipo::init() {
    _servidor = std::make_unique<ServidorPrueba>();
    // The loads read their base address from here, so it has to be set before any of them starts.
    fijaDireccionDatos(_servidor->url(u"/federacion"_qs));
    _servidor->responde([this](const PeticionRecibida &p) { return responde(p); });
    // Takes a snapshot as each request arrives, which is how a test sees the intermediate values
    // of `estado` that are gone once the load ends. -99 stands for a request that came while there
    // was no record.
    connect(_servidor.get(), &ServidorPrueba::peticionRecibida, this, [this] {
        _estadoAlPedir << (tuEquipo ? tuEquipo->estado : -99);
        _equipoAlPedir << tuEquipo.get();
    });
    _dir = std::make_unique<QTemporaryDir>();
    QVERIFY(_dir->isValid());
    // Each row gets a preferences file in a fresh folder, so the last team saved by one row cannot
    // be found by the next.
    preferencias::fijaRuta(_dir->path() + u"/p.ini"_qs);
    _guiones.clear();
    _estados.clear();
    _retener = false;
    _soltadas.clear();
    _estadoAlPedir.clear();
    _equipoAlPedir.clear();

    // The selection is global and outlives a test, so it starts again from an empty club. The
    // teams go in before setEqp(), because the names of the selected team and competition are
    // looked up among them.
    velmor = Club();
    QVERIFY(velmor.setEquipos(QString::fromUtf8(clubJson)));
    velmor.setEqp(u"123"_qs, u"45"_qs);
    // As at start-up: a record that holds nothing yet.
    tuEquipo = std::make_shared<Equipo>();
}

void TestCargaEquipo::cleanup() {
    // A held reply that nobody released fails the test here. An overlap test therefore has to
    // release every request it caused, including those of a load that was overtaken.
    if (_servidor)
        QCOMPARE(_servidor->retenidas(), 0);
    _servidor.reset();
    tuEquipo.reset();
}

// Chooses the reply in three layers: a script for the endpoint if there is one, otherwise the
// usual reply; then the status from `_estados`; then whether to hold it. With
// `_estados["scorers"]` at 500, the usual scorers list goes out under status 500. `_retener` is
// read per request, so turning it on after a first load leaves that load unaffected.
Guion TestCargaEquipo::responde(const PeticionRecibida &p) {
    const QString endpoint = endpointDe(p);
    Guion g = _guiones.value(
        endpoint, Guion::json(respuestaDe(endpoint, QUrlQuery(QString::fromUtf8(p.cuerpo)))));
    if (_estados.contains(endpoint))
        g.estado = _estados.value(endpoint);
    g.retener = _retener;
    return g;
}

// `desde` skips earlier requests: after a complete first load the list holds eight, and
// enviadas(8) gives just those of the load under test.
QStringList TestCargaEquipo::enviadas(qsizetype desde) const {
    QStringList l;
    const auto &ps = _servidor->peticiones();
    for (qsizetype i = desde; i < ps.size(); ++i)
        l << enviada(ps[i]);
    return l;
}

// Waits until a request with exactly this text has arrived and has not been released, and returns
// its index, or -1 after five seconds. The event loop runs during the wait, which the loads need
// in order to advance. It does not release the reply, so a test can use it to stop a load at a
// known step.
int TestCargaEquipo::llega(const QString &peticion) {
    auto busca = [&] {
        const auto &ps = _servidor->peticiones();
        for (int i = 0; i < ps.size(); ++i)
            if (!_soltadas.contains(i) && enviada(ps[i]) == peticion)
                return i;
        return -1;
    };
    if (!QTest::qWaitFor([&] { return busca() >= 0; }, 5000))
        return -1;
    return busca();
}

// Waits for the request and then lets its reply go. It returns before the client has handled that
// reply; a test that needs the effect must wait for the next request or for the load's result.
bool TestCargaEquipo::suelta(const QString &peticion) {
    const int n = llega(peticion);
    if (n < 0) {
        qWarning("Not sent: %s", qPrintable(peticion));
        return false;
    }
    _soltadas.insert(n);
    _servidor->libera(n);
    return true;
}

// Releases the six steps in turn. A load sends a step after the previous reply is handled, so the
// wait inside suelta() sets the pace, and a step that does not come ends the run with false.
bool TestCargaEquipo::sueltaGrupo(const QString &equipo, const QString &grupo) {
    for (const QString &p : secuenciaGrupo(equipo, grupo))
        if (!suelta(p))
            return false;
    return true;
}

std::shared_ptr<std::optional<Carga>>
TestCargaEquipo::sigue(QCoro::Task<std::shared_ptr<Equipo>> tarea) {
    // Starts following a load without blocking. The optional stays empty while the load runs and
    // then holds its outcome, whether value or error. It is shared with the callback because a
    // failed check can leave the test function before the load ends, and the callback would
    // otherwise write to a dead local.
    auto resultado = std::make_shared<std::optional<Carga>>();
    QCoro::connect(capturar(std::move(tarea)), this,
                   [resultado](Carga c) { *resultado = std::move(c); });
    return resultado;
}

// What the team page's competition selector does before it starts the competition load.
void TestCargaEquipo::cambiaCmp(const QString &grupo) {
    // setEqp() goes first, since the two lines below copy what it selected: for "46" the record
    // gets the name "Copa". The lists in the record still belong to the previous competition until
    // the load replaces them.
    velmor.setEqp(velmor.idEquipo, grupo);
    tuEquipo->idGrupo = velmor.idGrupo;
    tuEquipo->nombreCompeticion = velmor.cmpnom;
}

// ok() alone is not enough: a load stopped by a status other than 200 also ends without error, but
// leaves `estado` at the step where it stopped. Only 0 means that everything was stored.
bool TestCargaEquipo::cargaCompleta() {
    const Carga r = espera(fetchEquipo());
    return r.ok() && (*r.valor)->estado == 0;
}

void TestCargaEquipo::fetchEquipo_completeLoad_requestsInOrderAndFillsRecord() {
    // Holding the old record keeps its memory in use, so the new one cannot get the same address
    // and the pointer comparison below means something.
    const std::shared_ptr<Equipo> inicial = tuEquipo;
    const Carga r = espera(fetchEquipo());
    QVERIFY2(r.ok(), qPrintable(r.error));
    const std::shared_ptr<Equipo> e = *r.valor;
    QCOMPARE(e, tuEquipo);
    QVERIFY(e != inicial);

    QCOMPARE(enviadas(), secuencia(u"123"_qs, u"45"_qs));
    // The new record was in place before the first request, and `estado` tells each step.
    QCOMPARE(_equipoAlPedir, QList<Equipo *>(8, e.get()));
    // In request order: -1 at team, 6 at teamTrajectory, 5 at teamClassification and so on down to
    // 1 at matchDayDates, then 11 at scorers. It becomes 0 after the scorers reply.
    QCOMPARE(_estadoAlPedir, (QList<qint64>{-1, 6, 5, 4, 3, 2, 1, 11}));
    QCOMPARE(e->estado, 0);

    // Both names come from `clubJson`, although the replies carry others ("Equipo & 123" and
    // "Primera Regional").
    QCOMPARE(e->nombreEquipo, u"Burnaleda A"_qs);
    QCOMPARE(e->nombreCompeticion, u"Primera Regional - Grupo 2"_qs);
    QCOMPARE(e->team[u"nombre_equipo"].toString(), u"Equipo & 123"_qs);
    QCOMPARE(e->jugadores.size(), 1);
    QCOMPARE(e->jugadores[0].toObject()[u"nombre_jugador"].toString(), u"Ana P"_qs);
    QCOMPARE(e->tecnicos.size(), 1);
    QCOMPARE(idDe(e->partidos), u"t123"_qs);
    QCOMPARE(e->partidos[0].toObject()[u"resultado_local"].toString(), u"-"_qs);
    QCOMPARE(e->partidos[0].toObject()[u"fecha"].toString(), u"15/10/2023 17:30"_qs);
    // The group stamped by the fake service shows that each list was requested for group 45.
    for (const QJsonArray *l : {&e->progreso, &e->clasificacion, &e->jornadas, &e->scorers})
        QCOMPARE(grupoDe(*l), u"45"_qs);
    QCOMPARE(e->clasificacion[0].toObject()[u"nombre_equipo"].toString(), u"Burnaleda CF"_qs);
    QCOMPARE(e->scorers[0].toObject()[u"nombre_jugador"].toString(), u"J Gil"_qs);
    // The last matchday is also the one first shown. The id "g45j12" proves that the results were
    // requested with it, not with the starting value "1".
    QCOMPARE(e->lastJor, u"12"_qs);
    QCOMPARE(e->jornada, u"12"_qs);
    QCOMPARE(idDe(e->resultados), u"g45j12"_qs);

    // The opened team is remembered twice: in memory and in the preferences file.
    QCOMPARE(velmor.lastEqp, u"123"_qs);
    QCOMPARE(preferencias::texto(velmor.claveUltimoEquipo()), u"123"_qs);
}

// An empty `trayectoria` means the usual reply with one match. The rows follow the order in which
// a competition name is looked for: the club's own data, then the first match, then the texts of
// the team reply.
void TestCargaEquipo::fetchEquipo_namesFromClubOrReplies_data() {
    QTest::addColumn<QString>("equipo");
    QTest::addColumn<QString>("grupo");
    QTest::addColumn<int>("estadoTrayectoria");
    QTest::addColumn<QByteArray>("trayectoria");
    QTest::addColumn<QString>("nombreEquipo");
    QTest::addColumn<QString>("nombreCompeticion");

    QTest::newRow("club team: names from the club") << "123"
                                                    << "45" << 200 << QByteArray() << "Burnaleda A"
                                                    << "Primera Regional - Grupo 2";
    // "123" is found in the club but group "99" is not among its competitions, so the two names
    // come from different sources.
    QTest::newRow("club team, group not its own: competition from the matches")
        << "123"
        << "99" << 200 << QByteArray() << "Burnaleda A"
        << "Primera Regional";
    QTest::newRow("outside team: cleaned team name, competition from the matches")
        << "999"
        << "45" << 200 << QByteArray() << "Equipo & 999"
        << "Primera Regional";
    // With no match to take the name from, it is put together from the team reply: "Liga", "Fase
    // 1" and "Grupo B" joined by spaces.
    QTest::newRow("outside team without matches: competicion, fase, grupo")
        << "999"
        << "45" << 200 << QByteArray(R"({"datos":[]})") << "Equipo & 999"
        << "Liga Fase 1 Grupo B";
    // Same body as the row above, but under status 500. A failed trajectory is not the same as an
    // empty one: the name stays empty instead of being built from the team reply.
    QTest::newRow("outside team, trajectory 500: no competition name")
        << "999"
        << "45" << 500 << QByteArray(R"({"datos":[]})") << "Equipo & 999"
        << "";
}

void TestCargaEquipo::fetchEquipo_namesFromClubOrReplies() {
    QFETCH(QString, equipo);
    QFETCH(QString, grupo);
    QFETCH(int, estadoTrayectoria);
    QFETCH(QByteArray, trayectoria);
    QFETCH(QString, nombreEquipo);
    QFETCH(QString, nombreCompeticion);
    velmor.setEqp(equipo, grupo);
    if (!trayectoria.isEmpty())
        _guiones.insert(u"teamTrajectory"_qs, Guion::json(trayectoria, estadoTrayectoria));

    const Carga r = espera(fetchEquipo());
    QVERIFY2(r.ok(), qPrintable(r.error));
    const std::shared_ptr<Equipo> e = *r.valor;
    QCOMPARE(e->nombreEquipo, nombreEquipo);
    QCOMPARE(e->nombreCompeticion, nombreCompeticion);
    // A failed trajectory does not stop the competition load.
    QCOMPARE(e->estado, 0);
    // All eight requests are expected in every row, also when the trajectory failed.
    QCOMPARE(enviadas(), secuencia(equipo, grupo));
}

// In these rows the replies arrive with status 200 but lack a text the load needs. `estado` 7
// after one request means that the team reply was at fault; 6 after two means that the fault
// showed once the trajectory was in.
void TestCargaEquipo::fetchEquipo_missingText_failsNamingMember_data() {
    QTest::addColumn<QString>("equipo");
    QTest::addColumn<QByteArray>("team");
    QTest::addColumn<QByteArray>("trayectoria");
    QTest::addColumn<QString>("error");
    QTest::addColumn<qint64>("estado");
    QTest::addColumn<int>("peticiones");

    // Without a value the member is removed; with one it is replaced. The default is Undefined
    // rather than Null because Null is itself a value that a row passes.
    auto teamSin = [](const QString &miembro, const QJsonValue &valor = QJsonValue::Undefined) {
        QJsonObject o = objetoTeam(u"999"_qs);
        if (valor.isUndefined())
            o.remove(miembro);
        else
            o.insert(miembro, valor);
        return conDatos(QJsonArray{o});
    };
    // `competicion`, `fase` and `grupo` are read for an outside team without matches. With a match
    // in the trajectory the name would come from there and the missing text would go unnoticed.
    const QByteArray sinPartidos = R"({"datos":[]})";

    QTest::newRow("team datos empty")
        << "123" << QByteArray(R"({"datos":[]})") << QByteArray()
        << "Error de tipo: falta el texto nombre_equipo" << qint64(7) << 1;
    // A body that is not JSON ends in the same error as an empty `datos`; there is no separate
    // message for it.
    QTest::newRow("team reply not JSON")
        << "123" << QByteArray("Service Unavailable") << QByteArray()
        << "Error de tipo: falta el texto nombre_equipo" << qint64(7) << 1;
    QTest::newRow("competicion missing")
        << "999" << teamSin(u"competicion"_qs) << sinPartidos
        << "Error de tipo: falta el texto competicion" << qint64(6) << 2;
    QTest::newRow("fase a number") << "999" << teamSin(u"fase"_qs, 1) << sinPartidos
                                   << "Error de tipo: falta el texto fase" << qint64(6) << 2;
    QTest::newRow("grupo null") << "999" << teamSin(u"grupo"_qs, QJsonValue::Null) << sinPartidos
                                << "Error de tipo: falta el texto grupo" << qint64(6) << 2;
    QJsonObject sinNombre = partido(u"1"_qs);
    sinNombre.remove(u"nombre_competicion"_qs);
    QTest::newRow("first match without competition name")
        << "999" << QByteArray() << conDatos(QJsonArray{sinNombre})
        << "Error de tipo: falta el texto nombre_competicion" << qint64(6) << 2;
}

void TestCargaEquipo::fetchEquipo_missingText_failsNamingMember() {
    QFETCH(QString, equipo);
    QFETCH(QByteArray, team);
    QFETCH(QByteArray, trayectoria);
    QFETCH(QString, error);
    QFETCH(qint64, estado);
    QFETCH(int, peticiones);
    velmor.setEqp(equipo, u"45"_qs);
    if (!team.isEmpty())
        _guiones.insert(u"team"_qs, Guion::json(team));
    if (!trayectoria.isEmpty())
        _guiones.insert(u"teamTrajectory"_qs, Guion::json(trayectoria));

    const Carga r = espera(fetchEquipo());
    QVERIFY(!r.ok());
    QCOMPARE(r.error, error);
    // An error does not undo the load: the new record stays in `tuEquipo` with the step it
    // reached.
    QCOMPARE(tuEquipo->estado, estado);
    QCOMPARE(_servidor->peticiones().size(), peticiones);
    // `team` is an object even when the reply held none, unlike after a status other than 200,
    // where it stays undefined.
    QVERIFY(tuEquipo->team.isObject());
}

void TestCargaEquipo::fetchEquipo_non200_stopsQuietlyAtStep_data() {
    QTest::addColumn<QString>("endpoint");
    QTest::addColumn<int>("estadoHttp");
    QTest::addColumn<qint64>("estado");
    // How many of the group lists (progreso, clasificacion, resultados, jornadas, scorers)
    // were stored before the load stopped.
    QTest::addColumn<int>("listas");

    // The team step is the one whose stop value differs from the value seen when its request
    // arrived: -1 on arrival, 7 after the failure. The group steps stop at their arrival value,
    // for example 4 for classification.
    QTest::newRow("team") << "team" << 500 << qint64(7) << 0;
    QTest::newRow("teamTrajectory goes on") << "teamTrajectory" << 404 << qint64(0) << 5;
    QTest::newRow("teamClassification") << "teamClassification" << 500 << qint64(5) << 0;
    QTest::newRow("classification") << "classification" << 503 << qint64(4) << 1;
    QTest::newRow("lastMatchDay") << "lastMatchDay" << 500 << qint64(3) << 2;
    QTest::newRow("results") << "results" << 302 << qint64(2) << 2;
    QTest::newRow("matchDayDates") << "matchDayDates" << 500 << qint64(1) << 3;
    QTest::newRow("scorers") << "scorers" << 500 << qint64(11) << 4;
}

void TestCargaEquipo::fetchEquipo_non200_stopsQuietlyAtStep() {
    QFETCH(QString, endpoint);
    QFETCH(int, estadoHttp);
    QFETCH(qint64, estado);
    QFETCH(int, listas);
    // The failing reply carries a body that would decode, so that a load reading it shows.
    _estados.insert(endpoint, estadoHttp);

    const Carga r = espera(fetchEquipo());
    QVERIFY2(r.ok(), qPrintable(r.error));
    const std::shared_ptr<Equipo> e = *r.valor;
    QCOMPARE(e->estado, estado);

    const QStringList todas = secuencia(u"123"_qs, u"45"_qs);
    // Works out how many requests are expected, counting the failing one: "results" is at index 5,
    // so six. teamTrajectory keeps the full eight because its failure does not stop the load. The
    // space added to the endpoint keeps "team" from matching "teamTrajectory".
    qsizetype hasta = todas.size();
    if (endpoint != u"teamTrajectory")
        for (qsizetype i = 0; i < todas.size(); ++i)
            if (todas[i].startsWith(endpoint + u' '))
                hasta = i + 1;
    QCOMPARE(enviadas(), todas.mid(0, hasta));

    if (endpoint == u"team") {
        QVERIFY(e->team.isUndefined());
        QVERIFY(e->jugadores.isEmpty());
    }
    QCOMPARE(e->partidos.isEmpty(), endpoint == u"team" || endpoint == u"teamTrajectory");
    // The order is that in which the load fills them, so `listas` = 3 means that the first three
    // have content and the last two are empty.
    const QList<const QJsonArray *> grupo = {&e->progreso, &e->clasificacion, &e->resultados,
                                             &e->jornadas, &e->scorers};
    for (int i = 0; i < grupo.size(); ++i)
        QCOMPARE(grupo[i]->isEmpty(), i >= listas);
    // These are the values left once lastMatchDay has been answered. A load that stopped earlier
    // still has the record's starting matchday, "1".
    const bool ultimaGuardada = QList<qint64>{2, 1, 11, 0}.contains(estado);
    QCOMPARE(e->lastJor, ultimaGuardada ? u"12"_qs : u"1"_qs);
}

// `fallo` names an endpoint that fails during the first load; `equipo` and `grupo` are the
// selection for the second. Reuse needs a finished first load and the same team and group.
void TestCargaEquipo::fetchEquipo_reusesOnlyCompleteSameSelection_data() {
    QTest::addColumn<QString>("fallo");
    QTest::addColumn<QString>("equipo");
    QTest::addColumn<QString>("grupo");
    QTest::addColumn<bool>("reutiliza");

    QTest::newRow("complete, same team and group") << ""
                                                   << "123"
                                                   << "45" << true;
    QTest::newRow("complete, other group") << ""
                                           << "123"
                                           << "46" << false;
    QTest::newRow("complete, other team") << ""
                                          << "999"
                                          << "45" << false;
    QTest::newRow("stopped at scorers") << "scorers"
                                        << "123"
                                        << "45" << false;
    QTest::newRow("stopped at team") << "team"
                                     << "123"
                                     << "45" << false;
}

void TestCargaEquipo::fetchEquipo_reusesOnlyCompleteSameSelection() {
    QFETCH(QString, fallo);
    QFETCH(QString, equipo);
    QFETCH(QString, grupo);
    QFETCH(bool, reutiliza);
    if (!fallo.isEmpty())
        _estados.insert(fallo, 500);
    const Carga primera = espera(fetchEquipo());
    QVERIFY2(primera.ok(), qPrintable(primera.error));
    // The failure applies to the first load only, so the second can run to the end.
    _estados.clear();

    velmor.setEqp(equipo, grupo);
    const qsizetype desde = _servidor->peticiones().size();
    const Carga segunda = espera(fetchEquipo());
    QVERIFY2(segunda.ok(), qPrintable(segunda.error));
    // Compares pointers: reuse means the very same record, not an equal copy. `primera` keeps the
    // old record alive, so its address cannot be taken by the new one.
    QCOMPARE(*segunda.valor == *primera.valor, reutiliza);
    QCOMPARE(*segunda.valor, tuEquipo);
    QCOMPARE(tuEquipo->estado, 0);
    QCOMPARE(enviadas(desde), reutiliza ? QStringList() : secuencia(equipo, grupo));
}

// The last matchday counts only as a text holding a number. Any other form here, even the JSON
// number 17, falls back to "1".
void TestCargaEquipo::fetchEquipo_lastMatchDay_choosesResultsMatchday_data() {
    QTest::addColumn<QByteArray>("cuerpo");
    QTest::addColumn<QString>("jornada");
    QTest::newRow("number text") << QByteArray(R"({"datos":"17"})") << "17";
    QTest::newRow("text that is no number") << QByteArray(R"({"datos":"sin datos"})") << "1";
    QTest::newRow("JSON number") << QByteArray(R"({"datos":17})") << "1";
}

void TestCargaEquipo::fetchEquipo_lastMatchDay_choosesResultsMatchday() {
    QFETCH(QByteArray, cuerpo);
    QFETCH(QString, jornada);
    _guiones.insert(u"lastMatchDay"_qs, Guion::json(cuerpo));
    const Carga r = espera(fetchEquipo());
    QVERIFY2(r.ok(), qPrintable(r.error));
    const std::shared_ptr<Equipo> e = *r.valor;
    QCOMPARE(e->lastJor, jornada);
    QCOMPARE(e->jornada, jornada);
    // results is the sixth request, index 5. value() gives an empty text if the load sent fewer,
    // so the check fails cleanly.
    QCOMPARE(enviadas().value(5), u"results param_jornada="_qs + jornada + u"&param_id_grupo=45");
    QCOMPARE(idDe(e->resultados), u"g45j"_qs + jornada);
    QCOMPARE(e->estado, 0);
}

void TestCargaEquipo::fetchEquipo_storeCannotBeWritten_loadCompletes() {
    // A file where the store's folder should be: nothing can be written under it.
    QFile archivo(_dir->path() + u"/archivo"_qs);
    QVERIFY(archivo.open(QIODevice::WriteOnly));
    archivo.close();
    preferencias::fijaRuta(archivo.fileName() + u"/p.ini"_qs);
    // Makes sure that writing really fails in this setup; without it the test would pass even if
    // the file could be written.
    QVERIFY_THROWS_EXCEPTION(ErrorPreferencias, preferencias::escribe(u"x"_qs, u"y"_qs));

    const Carga r = espera(fetchEquipo());
    QVERIFY2(r.ok(), qPrintable(r.error));
    QCOMPARE((*r.valor)->estado, 0);
    // The team is still remembered in memory, though not on disk.
    QCOMPARE(velmor.lastEqp, u"123"_qs);
}

void TestCargaEquipo::load_unreadableBodyOrBrokenExchange_endsLoad_data() {
    QTest::addColumn<bool>("resultados"); // fetchResultados rather than fetchEquipo
    QTest::addColumn<QString>("endpoint");
    QTest::addColumn<int>("estadoHttp"); // 0 cuts the connection
    QTest::addColumn<QString>("error");  // the start of the error's text; empty: no error
    QTest::addColumn<qint64>("estado");
    QTest::addColumn<int>("peticiones");

    QTest::newRow("invalid UTF-8 in team")
        << false << "team" << 200 << "Error de formato" << qint64(7) << 1;
    QTest::newRow("invalid UTF-8 in trajectory")
        << false << "teamTrajectory" << 200 << "Error de formato" << qint64(6) << 2;
    QTest::newRow("invalid UTF-8 in classification")
        << false << "classification" << 200 << "Error de formato" << qint64(4) << 4;
    // The same bytes that fail under 200 do no harm under 404: the status is looked at before the
    // body, so the load stops quietly.
    QTest::newRow("invalid bytes under status 404 are not read")
        << false << "classification" << 404 << "" << qint64(4) << 4;
    // "?" asks for an error without checking its text.
    QTest::newRow("connection cut at lastMatchDay")
        << false << "lastMatchDay" << 0 << "?" << qint64(3) << 5;
    // fetchResultados runs here on the empty record from init(), and -1 is that record's `estado`,
    // which the failure leaves alone.
    QTest::newRow("invalid UTF-8 in picked results")
        << true << "results" << 200 << "Error de formato" << qint64(-1) << 1;
}

void TestCargaEquipo::load_unreadableBodyOrBrokenExchange_endsLoad() {
    QFETCH(bool, resultados);
    QFETCH(QString, endpoint);
    QFETCH(int, estadoHttp);
    QFETCH(QString, error);
    QFETCH(qint64, estado);
    QFETCH(int, peticiones);
    // In Latin-1 the "é" is the single byte 0xE9, and followed by "c" that is not valid UTF-8. The
    // rest is proper JSON, so the encoding is the sole reason for the failure.
    Guion g = Guion::json(u"{\"datos\":[{\"nombre\":\"Técnico\"}]}"_qs.toLatin1(), estadoHttp);
    if (estadoHttp == 0)
        g.accion = Guion::Accion::Cortar;
    _guiones.insert(endpoint, g);

    const Carga r = espera(resultados ? fetchResultados() : fetchEquipo());
    if (error.isEmpty()) {
        QVERIFY2(r.ok(), qPrintable(r.error));
    } else {
        QVERIFY(!r.ok());
        if (error != u"?")
            QVERIFY2(r.error.startsWith(error), qPrintable(r.error));
    }
    // The steps before stay done.
    QCOMPARE(tuEquipo->estado, estado);
    // The network layer may send a request again once after a cut connection.
    QStringList distintas = enviadas();
    distintas.removeDuplicates();
    QCOMPARE(distintas.size(), peticiones);
    // No row gets as far as storing results, including the one that asks for them directly.
    QVERIFY(tuEquipo->resultados.isEmpty());
}

void TestCargaEquipo::fetchEquipoCmp_competitionChange_reloadsSixLists() {
    QVERIFY(cargaCompleta());
    const std::shared_ptr<Equipo> e = tuEquipo;
    const QJsonArray partidos = e->partidos;
    const QJsonValue team = e->team;
    cambiaCmp(u"46"_qs);
    // Drops the eight values of the first load, leaving those of the competition load.
    _estadoAlPedir.clear();
    const qsizetype desde = _servidor->peticiones().size();

    const Carga r = espera(fetchEquipoCmp());
    QVERIFY2(r.ok(), qPrintable(r.error));
    // The competition load fills the existing record in place, where fetchEquipo would have put a
    // new one in `tuEquipo`.
    QCOMPARE(*r.valor, e);
    QCOMPARE(enviadas(desde), secuenciaGrupo(u"123"_qs, u"46"_qs));
    // Starts at 5 because team and trajectory are not asked again; that is also why `partidos` and
    // `team` are compared with their earlier values below.
    QCOMPARE(_estadoAlPedir, (QList<qint64>{5, 4, 3, 2, 1, 11}));
    QCOMPARE(e->estado, 0);
    for (const QJsonArray *l : {&e->progreso, &e->clasificacion, &e->jornadas, &e->scorers})
        QCOMPARE(grupoDe(*l), u"46"_qs);
    QCOMPARE(e->lastJor, u"7"_qs);
    QCOMPARE(e->jornada, u"7"_qs);
    QCOMPARE(idDe(e->resultados), u"g46j7"_qs);
    QCOMPARE(e->partidos, partidos);
    QCOMPARE(e->team, team);
    QCOMPARE(e->nombreCompeticion, u"Copa"_qs);
}

void TestCargaEquipo::fetchEquipoCmp_classification500_keepsEarlierLists() {
    QVERIFY(cargaCompleta());
    const std::shared_ptr<Equipo> e = tuEquipo;
    cambiaCmp(u"46"_qs);
    _estados.insert(u"classification"_qs, 500);
    const qsizetype desde = _servidor->peticiones().size();

    const Carga r = espera(fetchEquipoCmp());
    QVERIFY2(r.ok(), qPrintable(r.error));
    QCOMPARE(enviadas(desde), secuenciaGrupo(u"123"_qs, u"46"_qs).mid(0, 2));
    // `estado` was 0 after the first load and now tells that the record is incomplete again, with
    // lists from two competitions side by side.
    QCOMPARE(e->estado, 4);
    QCOMPARE(grupoDe(e->progreso), u"46"_qs);
    // What the load did not reach still shows the previous competition.
    QCOMPARE(grupoDe(e->clasificacion), u"45"_qs);
    QCOMPARE(grupoDe(e->jornadas), u"45"_qs);
    QCOMPARE(grupoDe(e->scorers), u"45"_qs);
    QCOMPARE(idDe(e->resultados), u"g45j12"_qs);
    QCOMPARE(e->lastJor, u"12"_qs);
}

void TestCargaEquipo::fetchResultados_reloadsOnlyResults() {
    QVERIFY(cargaCompleta());
    const std::shared_ptr<Equipo> e = tuEquipo;
    const QList<QJsonArray> otras = {e->partidos, e->progreso, e->clasificacion, e->jornadas,
                                     e->scorers};
    // `jornada` is the input of fetchResultados: the caller sets it first and the request is built
    // from it and the record's group.
    e->jornada = u"5"_qs;
    const qsizetype desde = _servidor->peticiones().size();

    const Carga r = espera(fetchResultados());
    QVERIFY2(r.ok(), qPrintable(r.error));
    QCOMPARE(*r.valor, e);
    QCOMPARE(enviadas(desde), QStringList{u"results param_jornada=5&param_id_grupo=45"_qs});
    QCOMPARE(idDe(e->resultados), u"g45j5"_qs);
    QCOMPARE(e->resultados[0].toObject()[u"nombre_local"].toString(), u"Burnaleda CF"_qs);
    QCOMPARE(
        (QList<QJsonArray>{e->partidos, e->progreso, e->clasificacion, e->jornadas, e->scorers}),
        otras);
    // A matchday pick does not touch `estado` or `lastJor`; they describe the competition load.
    QCOMPARE(e->estado, 0);
    QCOMPARE(e->lastJor, u"12"_qs);
    QCOMPARE(e->jornada, u"5"_qs);
}

void TestCargaEquipo::fetchResultados_non200_failsAndKeepsResults() {
    QVERIFY(cargaCompleta());
    tuEquipo->jornada = u"5"_qs;
    _estados.insert(u"results"_qs, 500);
    const Carga r = espera(fetchResultados());
    // Unlike the other two loads, which stop quietly, a matchday pick reports a status other than
    // 200 as an error. The results of matchday 12 stay in place although `jornada` already says
    // "5".
    QVERIFY(!r.ok());
    QCOMPARE(r.error, u"Exception: Servidor de datos del equipo no disponible"_qs);
    QCOMPARE(idDe(tuEquipo->resultados), u"g45j12"_qs);
    QCOMPARE(tuEquipo->estado, 0);
}

void TestCargaEquipo::overlap_matchdayPickedDuringCompetitionLoad_data() {
    QTest::addColumn<bool>("eleccionPrimero");
    QTest::newRow("pick answered before the last matchday") << true;
    QTest::newRow("pick answered after the competition load") << false;
}

void TestCargaEquipo::overlap_matchdayPickedDuringCompetitionLoad() {
    QFETCH(bool, eleccionPrimero);
    QVERIFY(cargaCompleta());
    const std::shared_ptr<Equipo> e = tuEquipo;
    const qsizetype desde = _servidor->peticiones().size();
    // Turned on after the first load, which would otherwise wait for replies that nobody releases.
    _retener = true;

    cambiaCmp(u"46"_qs);
    const auto cmp = sigue(fetchEquipoCmp());
    QVERIFY(suelta(u"teamClassification param_id_equipo=123&param_id_grupo=46"_qs));
    QVERIFY(suelta(u"classification param_id_grupo=46"_qs));
    // The request has arrived but its reply is held, so the competition load is paused just before
    // it would choose a matchday. The pick below falls into that gap.
    QVERIFY(llega(u"lastMatchDay param_id_grupo=46"_qs) >= 0);

    e->jornada = u"3"_qs;
    const auto jornada = sigue(fetchResultados());
    const QString eleccion = u"results param_jornada=3&param_id_grupo=46"_qs;
    // Each reply is handled before the next is released, so that the order is the row's.
    if (eleccionPrimero) {
        QVERIFY(suelta(eleccion));
        QTRY_VERIFY(jornada->has_value());
    }
    // matchDayDates comes straight after lastMatchDay here. If the load still asked for results of
    // matchday 7, that held request would stop it and the next release would time out.
    QVERIFY(suelta(u"lastMatchDay param_id_grupo=46"_qs));
    QVERIFY(suelta(u"matchDayDates param_id_grupo=46"_qs));
    QVERIFY(suelta(u"scorers param_id_grupo=46"_qs));
    QTRY_VERIFY(cmp->has_value());
    if (!eleccionPrimero)
        QVERIFY(suelta(eleccion));
    QTRY_VERIFY(jornada->has_value());

    QVERIFY2((*cmp)->ok(), qPrintable((*cmp)->error));
    QVERIFY2((*jornada)->ok(), qPrintable((*jornada)->error));
    // The competition load left the matchday to the user's pick and asked no results itself.
    QCOMPARE(enviadas(desde).filter(u"results "_qs), QStringList{eleccion});
    QCOMPARE(e->jornada, u"3"_qs);
    // The last matchday of the new competition is stored even though the user's pick decides which
    // one is shown.
    QCOMPARE(e->lastJor, u"7"_qs);
    QCOMPARE(idDe(e->resultados), u"g46j3"_qs);
    QCOMPARE(e->estado, 0);
    for (const QJsonArray *l : {&e->progreso, &e->clasificacion, &e->jornadas, &e->scorers})
        QCOMPARE(grupoDe(*l), u"46"_qs);
}

void TestCargaEquipo::overlap_pickAfterCompetitionLoadAskedResults_data() {
    QTest::addColumn<bool>("cmpPrimero");
    QTest::newRow("competition's results answered first") << true;
    QTest::newRow("pick answered first") << false;
}

void TestCargaEquipo::overlap_pickAfterCompetitionLoadAskedResults() {
    QFETCH(bool, cmpPrimero);
    QVERIFY(cargaCompleta());
    const std::shared_ptr<Equipo> e = tuEquipo;
    _retener = true;

    cambiaCmp(u"46"_qs);
    const auto cmp = sigue(fetchEquipoCmp());
    const QStringList pasos = secuenciaGrupo(u"123"_qs, u"46"_qs);
    // Releases teamClassification, classification and lastMatchDay, after which the load has
    // chosen matchday 7 and asks for its results.
    for (int i = 0; i < 3; ++i)
        QVERIFY(suelta(pasos[i]));
    QVERIFY(llega(pasos[3]) >= 0); // results of matchday 7, on their way

    e->jornada = u"3"_qs;
    const auto jornada = sigue(fetchResultados());
    const QString eleccion = u"results param_jornada=3&param_id_grupo=46"_qs;
    QVERIFY(llega(eleccion) >= 0);
    // In the first order, the arrival of matchDayDates shows that the reply for matchday 7 was
    // already handled before the pick is answered. In the second order that reply comes last and
    // must not overwrite matchday 3.
    if (cmpPrimero) {
        QVERIFY(suelta(pasos[3]));
        QVERIFY(llega(pasos[4]) >= 0);
        QVERIFY(suelta(eleccion));
        QTRY_VERIFY(jornada->has_value());
    } else {
        QVERIFY(suelta(eleccion));
        QTRY_VERIFY(jornada->has_value());
        QVERIFY(suelta(pasos[3]));
    }
    QVERIFY(suelta(pasos[4]));
    QVERIFY(suelta(pasos[5]));
    QTRY_VERIFY(cmp->has_value() && jornada->has_value());

    QVERIFY((*cmp)->ok());
    QVERIFY((*jornada)->ok());
    QCOMPARE(e->jornada, u"3"_qs);
    QCOMPARE(idDe(e->resultados), u"g46j3"_qs);
    QCOMPARE(e->estado, 0);
}

void TestCargaEquipo::overlap_competitionChangeWhileMatchdayLoads_data() {
    QTest::addColumn<bool>("eleccionPrimero");
    QTest::newRow("older pick answered first") << true;
    QTest::newRow("older pick answered last") << false;
}

void TestCargaEquipo::overlap_competitionChangeWhileMatchdayLoads() {
    QFETCH(bool, eleccionPrimero);
    QVERIFY(cargaCompleta());
    const std::shared_ptr<Equipo> e = tuEquipo;
    _retener = true;

    // The pick is for group 45, and its request is on the way before the competition changes to
    // 46. Its reply therefore belongs to a competition that is no longer selected.
    e->jornada = u"5"_qs;
    const auto jornada = sigue(fetchResultados());
    const QString eleccion = u"results param_jornada=5&param_id_grupo=45"_qs;
    QVERIFY(llega(eleccion) >= 0);
    cambiaCmp(u"46"_qs);
    const auto cmp = sigue(fetchEquipoCmp());
    if (eleccionPrimero) {
        QVERIFY(suelta(eleccion));
        QTRY_VERIFY(jornada->has_value());
    }
    QVERIFY(sueltaGrupo(u"123"_qs, u"46"_qs));
    if (!eleccionPrimero)
        QVERIFY(suelta(eleccion));
    QTRY_VERIFY(cmp->has_value() && jornada->has_value());

    // The outcome of the older pick is not checked, just that it ended. What counts is that
    // neither its matchday 5 nor its results survive the change: group 46 shows its last matchday,
    // 7.
    QVERIFY((*cmp)->ok());
    QCOMPARE(e->jornada, u"7"_qs);
    QCOMPARE(idDe(e->resultados), u"g46j7"_qs);
    QCOMPARE(e->estado, 0);
}

void TestCargaEquipo::overlap_twoCompetitionChanges_data() {
    QTest::addColumn<bool>("antiguaPrimero");
    QTest::newRow("older answered first") << true;
    QTest::newRow("older answered last") << false;
}

void TestCargaEquipo::overlap_twoCompetitionChanges() {
    QFETCH(bool, antiguaPrimero);
    QVERIFY(cargaCompleta());
    const std::shared_ptr<Equipo> e = tuEquipo;
    const qsizetype desde = _servidor->peticiones().size();
    _retener = true;

    cambiaCmp(u"46"_qs);
    const auto antigua = sigue(fetchEquipoCmp());
    // Waiting for this request makes sure that the older load is already under way when the
    // selection moves on to 47.
    const QString primera = secuenciaGrupo(u"123"_qs, u"46"_qs).first();
    QVERIFY(llega(primera) >= 0);
    cambiaCmp(u"47"_qs);
    const auto nueva = sigue(fetchEquipoCmp());
    if (antiguaPrimero) {
        QVERIFY(suelta(primera));
        QTRY_VERIFY(antigua->has_value());
    }
    QVERIFY(sueltaGrupo(u"123"_qs, u"47"_qs));
    if (!antiguaPrimero)
        QVERIFY(suelta(primera));
    // The older load completes only if it asks nothing more: every reply is held.
    QTRY_VERIFY(antigua->has_value() && nueva->has_value());

    QVERIFY((*antigua)->ok());
    QVERIFY((*nueva)->ok());
    // The older load gets the answer to its first request and asks for nothing else; going on
    // would mix lists of group 46 into the record.
    QCOMPARE(enviadas(desde).filter(u"=46"_qs), QStringList{primera});
    for (const QJsonArray *l : {&e->progreso, &e->clasificacion, &e->jornadas, &e->scorers})
        QCOMPARE(grupoDe(*l), u"47"_qs);
    QCOMPARE(e->jornada, u"9"_qs);
    QCOMPARE(idDe(e->resultados), u"g47j9"_qs);
    QCOMPARE(e->estado, 0);
}

void TestCargaEquipo::overlap_twoMatchdayPicks_data() {
    QTest::addColumn<bool>("nuevaPrimero");
    QTest::newRow("newer answered first") << true;
    QTest::newRow("newer answered last") << false;
}

void TestCargaEquipo::overlap_twoMatchdayPicks() {
    QFETCH(bool, nuevaPrimero);
    QVERIFY(cargaCompleta());
    const std::shared_ptr<Equipo> e = tuEquipo;
    _retener = true;

    e->jornada = u"3"_qs;
    const auto antigua = sigue(fetchResultados());
    const QString tres = u"results param_jornada=3&param_id_grupo=45"_qs;
    QVERIFY(llega(tres) >= 0);
    e->jornada = u"4"_qs;
    const auto nueva = sigue(fetchResultados());
    const QString cuatro = u"results param_jornada=4&param_id_grupo=45"_qs;
    // Waiting for the first pick to finish before releasing the other keeps the replies in the
    // order the row names; released together, they could be handled in either order.
    QVERIFY(suelta(nuevaPrimero ? cuatro : tres));
    QTRY_VERIFY((nuevaPrimero ? nueva : antigua)->has_value());
    QVERIFY(suelta(nuevaPrimero ? tres : cuatro));
    QTRY_VERIFY(antigua->has_value() && nueva->has_value());

    QVERIFY((*nueva)->ok());
    QCOMPARE(e->jornada, u"4"_qs);
    // The last pick wins whatever the order of the replies: matchday 4, even when the answer for 3
    // arrives after it.
    QCOMPARE(idDe(e->resultados), u"g45j4"_qs);
}

void TestCargaEquipo::overlap_otherTeamOpenedWhileLoading() {
    _retener = true;
    const auto antigua = sigue(fetchEquipo());
    // Taken right after the start: fetchEquipo has already put its new record in `tuEquipo` by
    // then, as the check of the older load's value at the end confirms.
    const std::shared_ptr<Equipo> primero = tuEquipo;
    const QStringList pasos = secuencia(u"123"_qs, u"45"_qs);
    QVERIFY(suelta(pasos[0]));
    QVERIFY(suelta(pasos[1]));
    // The first load has stored the team and trajectory and now waits for teamClassification while
    // another team is opened.
    QVERIFY(llega(pasos[2]) >= 0);

    velmor.setEqp(u"999"_qs, u"45"_qs);
    const auto nueva = sigue(fetchEquipo());
    QVERIFY(tuEquipo != primero);
    for (const QString &p : secuencia(u"999"_qs, u"45"_qs))
        QVERIFY(suelta(p));
    QTRY_VERIFY(nueva->has_value());
    QVERIFY(suelta(pasos[2]));
    QTRY_VERIFY(antigua->has_value() && nueva->has_value());

    QVERIFY((*antigua)->ok());
    // The overtaken load returns the record it was filling, not the one now in `tuEquipo`.
    QCOMPARE(*(*antigua)->valor, primero);
    // Three requests of the older load and eight of the newer: the older one stops after the reply
    // that was on its way.
    QCOMPARE(_servidor->peticiones().size(), 3 + 8);
    QCOMPARE(tuEquipo->idEquipo, u"999"_qs);
    QCOMPARE(tuEquipo->estado, 0);
    // The team opened last is the one remembered, even though the older load ended after it.
    QCOMPARE(preferencias::texto(velmor.claveUltimoEquipo()), u"999"_qs);
}

// Makes a main() with a QCoreApplication, which gives the event loop that network and timers need
// without a display. The .moc include has to follow because a class with Q_OBJECT is defined in
// this .cpp.
QTEST_GUILESS_MAIN(TestCargaEquipo)
#include "test_cargaequipo.moc"
