/*
 * Runs `fetchPartido` against a local HTTP server and checks what it asks for, what it stores and
 * when it stops. `init` scripts a good reply for each endpoint and chooses match "55"; a test then
 * changes a script or the chosen match and starts a load. `espera` waits for a load to end, while
 * `sigue` and `suelta` let two loads overlap with their replies held back. Results are read from
 * the returned value, from the global `tuPartido` and from the server's list of requests. Because
 * `tuPartido` and `tuEquipo` are global, `init` must replace both before each test.
 */
#include "core/errores.h"
#include "espera.h"
#include "match/cargapartido.h"
#include "partidoprueba.h"
#include "service/peticion.h"
#include "servidorprueba.h"
#include "team/equipo.h"

#include <QTest>

#include <optional>

// Lets a `Guion` travel as a test data column, which Qt Test stores through the meta-type system.
// The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(Guion)

namespace {

using Carga = Resultado<std::shared_ptr<Partido>>;

// `sizeof` counts the closing zero of the literal, hence the -1: 13 - 1 = 12 characters are cut,
// and "/federacion/preview" gives "preview". The prefix must stay the same as the base path set in
// `init`.
QString endpointDe(const PeticionRecibida &p) {
    return QString::fromUtf8(p.ruta.mid(qsizetype(sizeof("/federacion/")) - 1));
}

// Gives the body only; `Guion::json(json(x))` then turns that body into a scripted reply.
QByteArray json(const QJsonValue &datos) {
    return prueba::conDatos(datos);
}

// True only when both sides of each pair are empty. It takes pointers because an initializer list
// would copy the pairs themselves.
bool paresVacios(const std::initializer_list<const ParLados *> &pares) {
    for (const ParLados *par : pares)
        if (!(*par)[0].isEmpty() || !(*par)[1].isEmpty())
            return false;
    return true;
}

} // namespace

// Qt Test calls the private slots in order, with `init` and `cleanup` around each run, also around
// each data row. A slot ending in `_data` fills the rows for the slot of the same name without
// that ending, so the two must be renamed together.
class TestCargaPartido : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void fetchPartido_finishedMatch_loadsCleansAndSplits();
    void fetchPartido_requestsFollowMatchState_data();
    void fetchPartido_requestsFollowMatchState();
    void fetchPartido_failures_data();
    void fetchPartido_failures();
    void fetchPartido_playerInNoLineUp_keepsMatchRecord_data();
    void fetchPartido_playerInNoLineUp_keepsMatchRecord();
    void fetchPartido_sameMatchLoaded_reusesWithoutRequests_data();
    void fetchPartido_sameMatchLoaded_reusesWithoutRequests();
    void fetchPartido_unfinishedOrOtherMatch_loadsAgain_data();
    void fetchPartido_unfinishedOrOtherMatch_loadsAgain();
    void fetchPartido_entryWithoutId_failsWithoutRequest();

    void overlap_newerLoad_olderWritesNothingAndStops_data();
    void overlap_newerLoad_olderWritesNothingAndStops();
    void overlap_sameMatchWhileLoading_isNotReused();

private:
    // Called by the server for each request, to choose its reply.
    Guion responde(const PeticionRecibida &p);
    QStringList enviadas() const;
    QStringList endpointsPedidos() const;
    void eligePartido(const QString &id);
    std::shared_ptr<std::optional<Carga>> sigue(QCoro::Task<std::shared_ptr<Partido>> tarea);
    bool suelta(int n);

    // Lives for one test run: its handler uses `_guiones` and `_retener` of this object.
    std::unique_ptr<ServidorPrueba> _servidor;
    // Reply by endpoint name; an endpoint that is not in here is answered with 404.
    QHash<QString, Guion> _guiones;
    // Read when a request arrives. Changing it affects later requests only; one already held stays
    // held until `libera` is called for it.
    bool _retener = false;
    // `tuPartido` and its `estado` at the moment each request arrived.
    QList<Partido *> _partidoAlPedir;
    QList<qint64> _estadoAlPedir;
};

// The server must exist before its address can be handed to the code under test, and `tuEquipo`
// before `eligePartido`, which writes through it.
void TestCargaPartido::init() {
    fijaTiempoMaximoMs(3000);
    _servidor = std::make_unique<ServidorPrueba>();
    fijaDireccionDatos(_servidor->url(u"/federacion"_qs));
    _servidor->responde([this](const PeticionRecibida &p) { return responde(p); });
    // Notes the state at the moment of arrival, since by the end of the load it has changed. The
    // raw pointers own nothing and serve only to compare identity. The -99 stands for "no record
    // at all" and differs from the `estado` values the tests expect.
    connect(_servidor.get(), &ServidorPrueba::peticionRecibida, this, [this] {
        _partidoAlPedir << tuPartido().get();
        _estadoAlPedir << (tuPartido() ? tuPartido()->estado : -99);
    });
    _guiones = {{u"preview"_qs, Guion::json(json(QJsonArray{prueba::previa()}))},
                {u"lineUp"_qs, Guion::json(json(prueba::alineacion()))},
                {u"matchRecord"_qs, Guion::json(json(QJsonArray{prueba::acta()}))}};
    _retener = false;
    _partidoAlPedir.clear();
    _estadoAlPedir.clear();
    // As at start-up: nothing opened yet.
    tuPartido() = std::make_shared<Partido>(QJsonObject{{"id_partido", ""}});
    // A new team for each test, so a match chosen by the previous one cannot leak in.
    tuEquipo = std::make_shared<Equipo>();
    eligePartido(u"55"_qs);
}

// A test that holds requests must have released them all by now. When this comparison fails it
// returns at once, skipping the resets below; `init` replaces both objects anyway.
void TestCargaPartido::cleanup() {
    if (_servidor)
        QCOMPARE(_servidor->retenidas(), 0);
    _servidor.reset();
    tuEquipo.reset();
}

// Works on a copy of the script, so the hold flag is set for this one reply and the entry in
// `_guiones` keeps its own value.
Guion TestCargaPartido::responde(const PeticionRecibida &p) {
    Guion g = _guiones.value(endpointDe(p), Guion::estadoHttp(404));
    g.retener = _retener;
    return g;
}

// One text for each request, as endpoint, blank and body: "preview param_id_partido= 55". Unlike
// `endpointsPedidos` it does not merge repeats.
QStringList TestCargaPartido::enviadas() const {
    QStringList l;
    for (const PeticionRecibida &p : _servidor->peticiones())
        l << endpointDe(p) + u' ' + QString::fromUtf8(p.cuerpo);
    return l;
}

// The endpoints asked for, in order; the HTTP client's own resend of a request whose
// connection was closed without a reply counts once.
QStringList TestCargaPartido::endpointsPedidos() const {
    QStringList l;
    // Only neighbours are merged: preview, preview, lineUp gives preview, lineUp. An endpoint
    // asked for again after another one would still show up twice.
    for (const PeticionRecibida &p : _servidor->peticiones())
        if (l.isEmpty() || l.last() != endpointDe(p))
            l << endpointDe(p);
    return l;
}

// What the team page does before it opens the match page.
void TestCargaPartido::eligePartido(const QString &id) {
    // Both have to be set. The id for the load comes from the entry: with a usable `idPartido` but
    // a bad entry the load fails, as `fetchPartido_entryWithoutId_failsWithoutRequest` shows.
    tuEquipo->idPartido = id;
    tuEquipo->partido = prueba::entrada(id);
}

// Starts following a load without waiting for it. The optional stays empty while the load runs, so
// `has_value()` tells whether it has ended. It is shared with the callback, which can therefore
// still write to it after a failed check has made the test return.
std::shared_ptr<std::optional<Carga>>
TestCargaPartido::sigue(QCoro::Task<std::shared_ptr<Partido>> tarea) {
    auto resultado = std::make_shared<std::optional<Carga>>();
    QCoro::connect(capturar(std::move(tarea)), this,
                   [resultado](Carga c) { *resultado = std::move(c); });
    return resultado;
}

// Releases held request `n` once it has arrived.
bool TestCargaPartido::suelta(int n) {
    // `n` counts from 0 in order of arrival, so request 0 is there once the list has more than 0
    // entries. The wait keeps the event loop running, which the load needs to get as far as
    // sending it.
    if (!QTest::qWaitFor([&] { return _servidor->peticiones().size() > n; }, 5000))
        return false;
    _servidor->libera(n);
    return true;
}

// The plain case: the unchanged fixture goes through all three requests, and each stored part is
// compared.
void TestCargaPartido::fetchPartido_finishedMatch_loadsCleansAndSplits() {
    const std::shared_ptr<Partido> inicial = tuPartido();
    const Carga r = espera(fetchPartido());
    QVERIFY2(r.ok(), qPrintable(r.error));
    const std::shared_ptr<Partido> p = *r.valor;
    // The load puts a new record in `tuPartido` and returns that same object; it does not fill the
    // one that was there.
    QCOMPARE(p, tuPartido());
    QVERIFY(p != inicial);

    // Every body with the blank after "=".
    QCOMPARE(enviadas(),
             (QStringList{u"preview param_id_partido= 55"_qs, u"lineUp param_id_partido= 55"_qs,
                          u"matchRecord param_id_partido= 55"_qs}));
    // The new record was in `tuPartido` with `estado` 2 before the first request.
    QCOMPARE(_partidoAlPedir, QList<Partido *>(3, p.get()));
    // The preview's reply brings `estado` down to 0 before the line-up is asked for. So 0 says
    // that the preview was dealt with, not that the whole match is loaded.
    QCOMPARE(_estadoAlPedir, (QList<qint64>{2, 0, 0}));

    QCOMPARE(p->idPartido, u"55"_qs);
    QCOMPARE(p->resumen, prueba::entrada());
    QCOMPARE(p->estado, 0);
    QVERIFY(p->hayActa);
    // Cleaning drops the dots, joins the double blank and resolves the doubly escaped entity.
    QCOMPARE(p->previa[u"nombre_local"].toString(), u"CD Burnaleda"_qs);
    QCOMPARE(p->previa[u"nombre_visitante"].toString(), u"UD Sur & Norte"_qs);
    // The time is stored with its seconds; `horaPartido` drops them for display.
    QCOMPARE(p->previa[u"hora"].toString(), u"17:30:00"_qs);

    // Substitution rows hold two names under other keys, hence the parameter.
    auto nombres = [](const QJsonArray &lista, const char *clave = "nombre_jugador") {
        QStringList r;
        for (const QJsonValue &e : lista)
            r << e[QLatin1String(clave)].toString();
        return r;
    };
    // Index 0 is the home side and 1 the away side, decided by comparing the entry's team with the
    // preview's `id_local`, "10" here.
    QCOMPARE(nombres(p->titulares[0]), QStringList{u"Ana P"_qs});
    QCOMPARE(nombres(p->titulares[1]), QStringList{u"Eva"_qs});
    QCOMPARE(nombres(p->suplentes[0]), QStringList{u"Marta é"_qs});
    QCOMPARE(nombres(p->suplentes[1]), QStringList{u"Luis"_qs});
    // The coach and the delegate have `titular` "0" like the substitutes, so it is `tipo_humano`
    // that must keep them out of `suplentes`.
    QCOMPARE(nombres(p->tecnicos[0]), QStringList{u"Mister X"_qs});
    QCOMPARE(nombres(p->tecnicos[1]), QStringList{u"Delegado"_qs});
    QCOMPARE(nombres(p->goles[0]), (QStringList{u"Ana P"_qs, u"Ana P"_qs}));
    QCOMPARE(nombres(p->goles[1]), QStringList{u"Eva"_qs});
    // The card names no team. Ana's id "1" is found in the home line-up, which puts the card on
    // side 0.
    QCOMPARE(nombres(p->amonestaciones[0]), QStringList{u"Ana P"_qs});
    QVERIFY(p->amonestaciones[1].isEmpty());
    QCOMPARE(nombres(p->sustituciones[0], "nombre_entrante"), QStringList{u"Marta é"_qs});
    QCOMPARE(nombres(p->sustituciones[0], "nombre_saliente"), QStringList{u"Ana P"_qs});
    QCOMPARE(nombres(p->sustituciones[1], "nombre_entrante"), QStringList{u"Luis"_qs});
    QCOMPARE(nombres(p->sustituciones[1], "nombre_saliente"), QStringList{u"Eva"_qs});
}

// Each row gives the preview's match state, how many line-up entries are served, and the requests
// that should follow.
void TestCargaPartido::fetchPartido_requestsFollowMatchState_data() {
    QTest::addColumn<QJsonValue>("estadoPartido");
    QTest::addColumn<int>("entradas");
    QTest::addColumn<QStringList>("pedidos");
    QTest::addColumn<bool>("hayActa");

    const QStringList todos{u"preview"_qs, u"lineUp"_qs, u"matchRecord"_qs};
    // `mid(0, 1)` leaves just the preview: the load goes on to the line-up only for the exact text
    // "Finalizado".
    QTest::newRow("not played yet") << QJsonValue(u"Pendiente"_qs) << 6 << todos.mid(0, 1) << false;
    QTest::newRow("no estado_partido") << QJsonValue() << 6 << todos.mid(0, 1) << false;
    QTest::newRow("finalizado in other case")
        << QJsonValue(u"finalizado"_qs) << 6 << todos.mid(0, 1) << false;
    // These two rows fix the limit: with two entries the match record is not asked for, with three
    // it is.
    QTest::newRow("finished, line-up of two")
        << QJsonValue(u"Finalizado"_qs) << 2 << todos.mid(0, 2) << false;
    QTest::newRow("finished, line-up of three")
        << QJsonValue(u"Finalizado"_qs) << 3 << todos << true;
}

void TestCargaPartido::fetchPartido_requestsFollowMatchState() {
    QFETCH(QJsonValue, estadoPartido);
    QFETCH(int, entradas);
    QFETCH(QStringList, pedidos);
    QFETCH(bool, hayActa);
    QJsonObject previa = prueba::previa();
    // A null column value stands for a missing field, so the field is removed rather than sent as
    // null.
    if (estadoPartido.isNull())
        previa.remove(u"estado_partido");
    else
        previa.insert(u"estado_partido", estadoPartido);
    _guiones[u"preview"_qs] = Guion::json(json(QJsonArray{previa}));
    // Line-up entries of players the match record names come first in the fixture.
    QJsonArray alineacion;
    for (int i = 0; i < entradas; ++i)
        alineacion.append(prueba::alineacion()[i]);
    _guiones[u"lineUp"_qs] = Guion::json(json(alineacion));
    // A shortened line-up no longer holds Luis, whom the fixture's record names. Empty lists keep
    // these rows about the number of entries alone. They still have to be arrays, because a list
    // that is missing or of another kind makes the load drop the record.
    if (entradas < 6)
        _guiones[u"matchRecord"_qs] =
            Guion::json(json(QJsonArray{QJsonObject{{"goles", QJsonArray{}},
                                                    {"amonestaciones", QJsonArray{}},
                                                    {"sustituciones", QJsonArray{}}}}));

    const Carga r = espera(fetchPartido());
    QVERIFY2(r.ok(), qPrintable(r.error));
    QCOMPARE(endpointsPedidos(), pedidos);
    QCOMPARE((*r.valor)->estado, 0);
    QCOMPARE((*r.valor)->hayActa, hayActa);
    // Also covers the line-up of two: its entries arrived, yet none of them is stored.
    if (!hayActa)
        QVERIFY(
            paresVacios({&(*r.valor)->titulares, &(*r.valor)->suplentes, &(*r.valor)->tecnicos}));
}

// Each row spoils one reply and states what must remain afterwards. A missing reply to the preview
// or the line-up makes the load fail; the other rows end without an error but with a record that
// is only partly filled.
void TestCargaPartido::fetchPartido_failures_data() {
    QTest::addColumn<QString>("endpoint");
    QTest::addColumn<Guion>("guion");
    QTest::addColumn<bool>("falla");
    // 2 is left when no usable preview was read, 1 when its home name is absent or null, 0 in the
    // remaining rows, even if a later step goes wrong.
    QTest::addColumn<qint64>("estado");
    QTest::addColumn<bool>("previaVacia");
    QTest::addColumn<bool>("hayActa");
    QTest::addColumn<bool>("alineaciones"); // the three line-up pairs hold entries
    // How many of preview, lineUp, matchRecord were asked for.
    QTest::addColumn<int>("pasos");

    // Makes the server close the connection without answering.
    Guion cortar;
    cortar.accion = Guion::Accion::Cortar;
    // The byte 0xFF cannot occur in UTF-8, while the text around it is well-formed JSON, so only
    // the decoding can reject it.
    Guion charsetInvalido = Guion::json("{\"datos\":[{\"nombre_local\":\"\xff\"}]}");
    // Applies one change to a copy of the good preview, so that a row differs from the working
    // case in that single point.
    auto previaCon = [](auto cambia) {
        QJsonObject o = prueba::previa();
        cambia(o);
        return Guion::json(json(QJsonArray{o}));
    };
    auto actaCon = [](auto cambia) {
        QJsonObject o = prueba::acta();
        cambia(o);
        return Guion::json(json(QJsonArray{o}));
    };
    const QString pv = u"preview"_qs, lu = u"lineUp"_qs, mr = u"matchRecord"_qs;

    // endpoint, guion, fails, estado, previa empty, hayActa, line-ups stored, requests
    QTest::newRow("preview: no reply")
        << pv << cortar << true << 2ll << true << false << false << 1;
    // The body is a good preview on purpose: the status alone must be enough to ignore it.
    QTest::newRow("preview: status 500")
        << pv << Guion::estadoHttp(500, json(QJsonArray{prueba::previa()})) << false << 2ll << true
        << false << false << 1;
    QTest::newRow("preview: not JSON")
        << pv << Guion::json("<html>") << false << 2ll << true << false << false << 1;
    QTest::newRow("preview: no datos")
        << pv << Guion::json("{}") << false << 2ll << true << false << false << 1;
    QTest::newRow("preview: empty datos")
        << pv << Guion::json(json(QJsonArray{})) << false << 2ll << true << false << false << 1;
    QTest::newRow("preview: first element not an object")
        << pv << Guion::json(json(QJsonArray{u"x"_qs})) << false << 2ll << true << false << false
        << 1;
    QTest::newRow("preview: bytes invalid in the charset")
        << pv << charsetInvalido << false << 2ll << true << false << false << 1;
    // A missing or null home name gives `estado` 1, but the number 7 two rows below gives 0 with
    // an empty preview. `partidoVisible` must treat both as nothing to show.
    QTest::newRow("preview: no nombre_local")
        << pv << previaCon([](QJsonObject &o) { o.remove(u"nombre_local"); }) << false << 1ll
        << true << false << false << 1;
    QTest::newRow("preview: nombre_local null")
        << pv << previaCon([](QJsonObject &o) { o.insert(u"nombre_local", QJsonValue::Null); })
        << false << 1ll << true << false << false << 1;
    QTest::newRow("preview: nombre_local a number")
        << pv << previaCon([](QJsonObject &o) { o.insert(u"nombre_local", 7); }) << false << 0ll
        << true << false << false << 1;
    QTest::newRow("preview: no nombre_visitante")
        << pv << previaCon([](QJsonObject &o) { o.remove(u"nombre_visitante"); }) << false << 0ll
        << true << false << false << 1;

    // The preview was already stored and stays, although the load as a whole fails. With a status
    // of 500 instead, the load ends without an error.
    QTest::newRow("lineUp: no reply")
        << lu << cortar << true << 0ll << false << false << false << 2;
    QTest::newRow("lineUp: status 500") << lu << Guion::estadoHttp(500, json(prueba::alineacion()))
                                        << false << 0ll << false << false << false << 2;
    QTest::newRow("lineUp: not JSON")
        << lu << Guion::json("[") << false << 0ll << false << false << false << 2;
    QTest::newRow("lineUp: datos not an array")
        << lu << Guion::json(json(QJsonObject{})) << false << 0ll << false << false << false << 2;
    QTest::newRow("lineUp: bytes invalid in the charset")
        << lu << charsetInvalido << false << 0ll << false << false << false << 2;

    // Unlike the line-up, a match record without a reply is not an error of the load; the match is
    // just left without `hayActa`.
    QTest::newRow("matchRecord: no reply")
        << mr << cortar << false << 0ll << false << false << false << 3;
    // Not shown as a finished match with empty line-ups: a failure like the others.
    QTest::newRow("matchRecord: status 404")
        << mr << Guion::estadoHttp(404, json(QJsonArray{prueba::acta()})) << false << 0ll << false
        << false << false << 3;
    QTest::newRow("matchRecord: not JSON")
        << mr << Guion::json("nada") << false << 0ll << false << false << false << 3;
    QTest::newRow("matchRecord: no datos")
        << mr << Guion::json("{}") << false << 0ll << false << false << false << 3;
    QTest::newRow("matchRecord: first element not an object")
        << mr << Guion::json(json(QJsonArray{1})) << false << 0ll << false << false << false << 3;
    // Sent in the preview but noticed only after the third reply, when the sides are split. Until
    // then it stops nothing, so the preview is kept and all three requests are made.
    QTest::newRow("matchRecord: id_local not text")
        << pv << previaCon([](QJsonObject &o) { o.insert(u"id_local", 10); }) << false << 0ll
        << false << false << false << 3;
    // Only the last of six entries is bad, yet none is stored: the line-ups go in together or not
    // at all.
    QTest::newRow("matchRecord: a line-up name not text") << lu << Guion::json(json([] {
        QJsonArray a = prueba::alineacion();
        QJsonObject e = a[5].toObject();
        e.insert(u"nombre_jugador", QJsonValue::Null);
        a.replace(5, e);
        return a;
    }())) << false << 0ll << false << false << false << 3;
    // From here the line-ups are stored before the failure and stay.
    QTest::newRow("matchRecord: goles not an array")
        << mr << actaCon([](QJsonObject &o) { o.insert(u"goles", QJsonObject{}); }) << false << 0ll
        << false << false << true << 3;
    QTest::newRow("matchRecord: no amonestaciones")
        << mr << actaCon([](QJsonObject &o) { o.remove(u"amonestaciones"); }) << false << 0ll
        << false << false << true << 3;
    QTest::newRow("matchRecord: sustituciones a text")
        << mr << actaCon([](QJsonObject &o) { o.insert(u"sustituciones", u"[]"_qs); }) << false
        << 0ll << false << false << true << 3;
    // The goal has a team but no name, so cleaning the name fails after the line-ups have been
    // stored.
    QTest::newRow("matchRecord: a goal's name not text") << mr << actaCon([](QJsonObject &o) {
        o.insert(u"goles", QJsonArray{QJsonObject{{"id_equipo", "10"}}});
    }) << false << 0ll << false << false << true << 3;
}

void TestCargaPartido::fetchPartido_failures() {
    QFETCH(QString, endpoint);
    QFETCH(Guion, guion);
    QFETCH(bool, falla);
    QFETCH(qint64, estado);
    QFETCH(bool, previaVacia);
    QFETCH(bool, hayActa);
    QFETCH(bool, alineaciones);
    QFETCH(int, pasos);
    // Replaces one script; the other two endpoints keep their good replies from `init`.
    _guiones[endpoint] = guion;

    const Carga r = espera(fetchPartido());
    QCOMPARE(r.ok(), !falla);
    if (falla)
        QVERIFY(!r.error.isEmpty());
    // Read from the global, since a failed result has no record to return.
    const std::shared_ptr<Partido> p = tuPartido();
    QCOMPARE(p->idPartido, u"55"_qs);
    QCOMPARE(p->estado, estado);
    QCOMPARE(p->previa.isEmpty(), previaVacia);
    QCOMPARE(p->hayActa, hayActa);
    QCOMPARE(!paresVacios({&p->titulares, &p->suplentes, &p->tecnicos}), alineaciones);
    // Ana is the only home starter in the fixture.
    if (alineaciones)
        QCOMPARE(p->titulares[0].size(), 1);
    // Goals, cards and substitutions are stored only together, and only when all were split.
    QVERIFY(paresVacios({&p->goles, &p->amonestaciones, &p->sustituciones}));
    QCOMPARE(endpointsPedidos(),
             (QStringList{u"preview"_qs, u"lineUp"_qs, u"matchRecord"_qs}.mid(0, pasos)));
}

// Adds one card or one substitution with the id "99", which no line-up entry has.
void TestCargaPartido::fetchPartido_playerInNoLineUp_keepsMatchRecord_data() {
    QTest::addColumn<QString>("lista");
    QTest::addColumn<QJsonObject>("incidencia");
    QTest::newRow("card") << "amonestaciones"
                          << prueba::tarjeta("99", "Nadie", "3", "Tarjeta Roja", "5");
    // The player going off is Ana, from the home side, but the row is still expected on the away
    // side: the player coming on decides.
    QTest::newRow("substitution") << "sustituciones"
                                  << prueba::cambio("99", "Nadie", "3", "1", "Ana", "9", "5");
}

// One glitched row does not hide the goals and line-ups of a finished match.
void TestCargaPartido::fetchPartido_playerInNoLineUp_keepsMatchRecord() {
    QFETCH(QString, lista);
    QFETCH(QJsonObject, incidencia);
    QJsonObject acta = prueba::acta();
    QJsonArray entradas = acta[lista].toArray();
    // Put after the good rows, so that it must turn up as the last one of its side.
    entradas.append(incidencia);
    acta.insert(lista, entradas);
    _guiones[u"matchRecord"_qs] = Guion::json(json(QJsonArray{acta}));

    const Carga r = espera(fetchPartido());
    QVERIFY2(r.ok(), qPrintable(r.error));
    const std::shared_ptr<Partido> p = *r.valor;
    QVERIFY(p->hayActa);
    QCOMPARE(p->titulares[0].size(), 1);
    QCOMPARE(p->titulares[1].size(), 1);
    QCOMPARE(p->goles[0].size(), 2);
    QCOMPARE(p->goles[1].size(), 1);
    // No team of its own: the away side.
    const ParLados &par = lista == u"amonestaciones" ? p->amonestaciones : p->sustituciones;
    QCOMPARE(par[1]
                 .last()[lista == u"amonestaciones" ? u"nombre_jugador" : u"nombre_entrante"]
                 .toString(),
             u"Nadie"_qs);
}

// Rows of loads that ended without an error. Even one without a match record counts as loaded and
// is not repeated, such as the line-up answered with 503.
void TestCargaPartido::fetchPartido_sameMatchLoaded_reusesWithoutRequests_data() {
    QTest::addColumn<QString>("endpoint");
    QTest::addColumn<Guion>("guion");
    QTest::addColumn<bool>("hayActa");

    QTest::newRow("with its match record")
        << u"lineUp"_qs << Guion::json(json(prueba::alineacion())) << true;
    QTest::newRow("line-up refused") << u"lineUp"_qs << Guion::estadoHttp(503) << false;
    QTest::newRow("not finished") << u"preview"_qs << Guion::json(json(QJsonArray{[] {
        QJsonObject o = prueba::previa();
        o.insert(u"estado_partido", u"Pendiente"_qs);
        return o;
    }()})) << false;
}

// Opens the same match twice and expects the second opening to return the very same object with no
// traffic.
void TestCargaPartido::fetchPartido_sameMatchLoaded_reusesWithoutRequests() {
    QFETCH(QString, endpoint);
    QFETCH(Guion, guion);
    QFETCH(bool, hayActa);
    _guiones[endpoint] = guion;
    const Carga primera = espera(fetchPartido());
    QVERIFY2(primera.ok(), qPrintable(primera.error));
    const qsizetype pedidas = _servidor->peticiones().size();
    // Copies taken before the second call. Both results point to one object, so comparing them
    // with each other afterwards would prove nothing.
    const ParLados titulares = (*primera.valor)->titulares;
    const ParLados goles = (*primera.valor)->goles;
    // Even a service that now answers differently is not asked.
    _guiones.clear();

    const Carga segunda = espera(fetchPartido());
    QVERIFY(segunda.ok());
    QCOMPARE(*segunda.valor, *primera.valor);
    QCOMPARE(tuPartido(), *primera.valor);
    QCOMPARE(_servidor->peticiones().size(), pedidas);
    QCOMPARE((*segunda.valor)->hayActa, hayActa);
    QCOMPARE((*segunda.valor)->titulares, titulares);
    QCOMPARE((*segunda.valor)->goles, goles);
}

// Rows whose second opening has to load again: the first ended early or failed, or another match
// was chosen in between. An empty `otro` means the same match is opened again.
void TestCargaPartido::fetchPartido_unfinishedOrOtherMatch_loadsAgain_data() {
    QTest::addColumn<QString>("endpoint");
    QTest::addColumn<Guion>("guion");
    QTest::addColumn<QString>("otro");

    Guion cortar;
    cortar.accion = Guion::Accion::Cortar;
    QTest::newRow("preview refused (estado 2)") << u"preview"_qs << Guion::estadoHttp(500) << "";
    QTest::newRow("preview without home name (estado 1)")
        << u"preview"_qs << Guion::json(json(QJsonArray{QJsonObject{{"nombre_visitante", "B"}}}))
        << "";
    // The first opening showed the error; the second tries again instead of showing the match
    // as if it had no line-ups.
    QTest::newRow("line-up without reply") << u"lineUp"_qs << cortar << "";
    // The script equals the default one, so the first load is complete and only the changed id can
    // cause the new one.
    QTest::newRow("another match")
        << u"lineUp"_qs << Guion::json(json(prueba::alineacion())) << "66";
}

void TestCargaPartido::fetchPartido_unfinishedOrOtherMatch_loadsAgain() {
    QFETCH(QString, endpoint);
    QFETCH(Guion, guion);
    QFETCH(QString, otro);
    // Kept so that the second opening meets a service that works again.
    const auto guiones = _guiones;
    _guiones[endpoint] = guion;
    // The result is not checked because one of the rows makes this load fail; for the same reason
    // the first record is taken from `tuPartido`.
    espera(fetchPartido());
    const std::shared_ptr<Partido> primera = tuPartido();
    // Counted after the first load, whose number of requests differs between rows and may include
    // resends.
    const qsizetype pedidas = _servidor->peticiones().size();

    _guiones = guiones;
    if (!otro.isEmpty())
        eligePartido(otro);
    const Carga r = espera(fetchPartido());
    QVERIFY2(r.ok(), qPrintable(r.error));
    QVERIFY(*r.valor != primera);
    QCOMPARE(*r.valor, tuPartido());
    QCOMPARE((*r.valor)->idPartido, otro.isEmpty() ? u"55"_qs : otro);
    // A full load adds exactly preview, line-up and match record.
    QCOMPARE(_servidor->peticiones().size(), pedidas + 3);
    QVERIFY((*r.valor)->hayActa);
}

// The id is the number 55 instead of a text. It is checked before anything changes, so the old
// record stays in place and nothing is sent.
void TestCargaPartido::fetchPartido_entryWithoutId_failsWithoutRequest() {
    const std::shared_ptr<Partido> antes = tuPartido();
    tuEquipo->partido = QJsonObject{{"id_partido", 55}};
    const Carga r = espera(fetchPartido());
    QVERIFY(!r.ok());
    QCOMPARE(r.error, u"Error de tipo: falta el texto id_partido"_qs);
    QCOMPARE(tuPartido(), antes);
    QVERIFY(_servidor->peticiones().isEmpty());
}

void TestCargaPartido::overlap_newerLoad_olderWritesNothingAndStops_data() {
    // Equals the index of that request on the server, because the first load starts from an empty
    // list.
    QTest::addColumn<int>("pendiente"); // the request of the first load still unanswered
    QTest::newRow("preview") << 0;
    QTest::newRow("lineUp") << 1;
    QTest::newRow("matchRecord") << 2;
}

// Trace for `pendiente` 1: request 0 is released, 1 (the line-up) stays held, and the second load
// adds its preview as 2, making 3 in all. Releasing 1 must not add another. Releasing 2 then lets
// the newer load ask for its line-up and record, which gives 5, that is `pendiente` + 4.
void TestCargaPartido::overlap_newerLoad_olderWritesNothingAndStops() {
    QFETCH(int, pendiente);
    _retener = true;
    const auto primera = sigue(fetchPartido());
    for (int i = 0; i < pendiente; ++i)
        QVERIFY(suelta(i));
    QTRY_COMPARE(_servidor->peticiones().size(), pendiente + 1);
    const std::shared_ptr<Partido> vieja = tuPartido();

    // The page was left and another match opened; its preview is held too.
    eligePartido(u"66"_qs);
    const auto segunda = sigue(fetchPartido());
    QTRY_COMPARE(_servidor->peticiones().size(), pendiente + 2);
    const std::shared_ptr<Partido> nueva = tuPartido();
    QVERIFY(nueva != vieja);
    QCOMPARE(nueva->idPartido, u"66"_qs);

    // The older load's reply arrives: it ends without another request or any write there.
    _servidor->libera(pendiente);
    // Being overtaken is not an error: the older load ends normally.
    QTRY_VERIFY(primera->has_value());
    QVERIFY((*primera)->ok());
    QCOMPARE(_servidor->peticiones().size(), pendiente + 2);
    QCOMPARE(tuPartido(), nueva);
    // Still 2 and empty, because its own preview is held. Any other value would have come from the
    // older load.
    QCOMPARE(nueva->estado, 2);
    QVERIFY(nueva->previa.isEmpty());
    // The old record is left alone too, even in the row where its match record has just arrived.
    QVERIFY(!vieja->hayActa);
    QVERIFY(paresVacios({&vieja->titulares, &vieja->goles}));

    // The newer load goes on as if alone.
    _retener = false;
    _servidor->libera(pendiente + 1);
    QTRY_VERIFY(segunda->has_value());
    QVERIFY((*segunda)->ok());
    QCOMPARE(*(*segunda)->valor, nueva);
    QVERIFY(nueva->hayActa);
    QCOMPARE(nueva->titulares[0].size(), 1);
    QCOMPARE(_servidor->peticiones().size(), pendiente + 4);
}

// Opens the same match again while its first load waits for the line-up.
void TestCargaPartido::overlap_sameMatchWhileLoading_isNotReused() {
    _retener = true;
    const auto primera = sigue(fetchPartido());
    QVERIFY(suelta(0));
    QTRY_COMPARE(_servidor->peticiones().size(), 2); // preview answered, line-up held
    const std::shared_ptr<Partido> vieja = tuPartido();
    // `estado` is already 0 although the line-ups are missing, so it cannot by itself decide
    // whether a record may be reused.
    QCOMPARE(vieja->estado, 0);

    // Back and into the same match: the half-loaded record is not shown as loaded.
    _retener = false;
    const Carga r = espera(fetchPartido());
    QVERIFY2(r.ok(), qPrintable(r.error));
    QVERIFY(*r.valor != vieja);
    QVERIFY((*r.valor)->hayActa);
    // Two requests from the first load and three from the second.
    QCOMPARE(_servidor->peticiones().size(), 5);

    // The late line-up must not lead to a match record request nor put the old record back. The
    // release is also needed for the check in `cleanup`.
    _servidor->libera(1);
    QTRY_VERIFY(primera->has_value());
    QCOMPARE(_servidor->peticiones().size(), 5);
    QCOMPARE(tuPartido(), *r.valor);
    QVERIFY(!vieja->hayActa);
}

// An application object without a GUI gives the event loop that the server and the loads need. The
// moc file is included because the class with `Q_OBJECT` is defined in a source file.
QTEST_GUILESS_MAIN(TestCargaPartido)
#include "test_cargapartido.moc"
