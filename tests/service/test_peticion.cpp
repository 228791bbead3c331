/*
 * Sends requests through postServer() to a scripted local server and checks what comes back: a
 * fresh reply, a stored one standing in for a failure, or an error text. A test scripts a path
 * with a Guion, waits for the result with espera(), then looks at it and at the requests the
 * server recorded. The store's path and the clock are process-wide, so the tests that set them put
 * them back before their final checks, as a failing check returns at once. The last tests need
 * less machinery: they cover decoding a body by its charset and escaping a form value.
 */
#include "core/ajustes.h"
#include "core/reloj.h"
#include "espera.h"
#include "otrainstancia.h"
#include "service/almacen.h"
#include "service/peticion.h"
#include "servidorprueba.h"

#include <QElapsedTimer>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>
#include <QTimer>

// Qt Test calls init() before and cleanup() after each data row as well as each plain test, so a
// row starts with a server of its own. The checks on the number of recorded requests rest on that.
class TestPeticion : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void post_sendsExactRequest_data();
    void post_sendsExactRequest();
    void post_emptyBody_hasZeroLength();
    void post_redirect_isHandedOverAsStatus();
    void post_errorStatus_isReplyNotDecoded();
    void post_anyHttpStatus_isAReply_data();
    void post_anyHttpStatus_isAReply();
    void post_truncatedBody_failsInTransport();
    void post_resetMidBody_failsInTransport();
    void post_gzipBody_arrivesWhole();
    void post_refusedConnection_failsWithText();
    void post_droppedConnection_failsWithText();
    void post_silentServer_timesOut();
    void post_slowSteadyReply_arrivesWhole();
    void post_slowerThanOverallDeadline_timesOut();
    void post_hugeBody_isRefused();
    void post_eachRequestHasItsOwnConnection();

    void post_failureAfterA200_givesTheStoredReply_data();
    void post_failureAfterA200_givesTheStoredReply();
    void post_failureBeforeTheStoreOpened_waitsForItsStoredReply();
    void post_otherStatusesAndOtherRequests_areNotReplaced_data();
    void post_otherStatusesAndOtherRequests_areNotReplaced();
    void post_finishedRecord404_keptAsNegativeEntry_data();
    void post_finishedRecord404_keptAsNegativeEntry();

    void texto_decodesByCharset_data();
    void texto_decodesByCharset();
    void texto_invalidBytes_failWithFormatError_data();
    void texto_invalidBytes_failWithFormatError();

    void valorFormulario_cannotAddParameters_data();
    void valorFormulario_cannotAddParameters();

private:
    // Null after a test has reset it early to make connections fail; cleanup() can reset it again
    // without harm.
    std::unique_ptr<ServidorPrueba> _servidor;
};

void TestPeticion::init() {
    // This is the idle time-out; the overall deadline is three times as long. Tests that shorten
    // it do not restore it, so it has to be set again here for the next row.
    fijaTiempoMaximoMs(1500);
    _servidor = std::make_unique<ServidorPrueba>();
}
void TestPeticion::cleanup() {
    _servidor.reset();
}

// The query has to arrive in the request line and the body after the headers, with neither leaking
// into the other.
void TestPeticion::post_sendsExactRequest_data() {
    QTest::addColumn<QString>("ruta");
    QTest::addColumn<QString>("cuerpo");
    QTest::addColumn<QByteArray>("rutaEsperada");
    QTest::addColumn<QByteArray>("consultaEsperada");
    QTest::newRow("club server") << "/velmor/velmor.php?club=1057"
                                 << "" << QByteArray("/velmor/velmor.php")
                                 << QByteArray("club=1057");
    QTest::newRow("data endpoint")
        << "/federacion/team"
        << "param_id_equipo=123" << QByteArray("/federacion/team") << QByteArray();
    // The blank after the equals sign must reach the server as it is, not trimmed and not turned
    // into %20 or a plus sign.
    QTest::newRow("match body keeps its blank")
        << "/federacion/preview"
        << "param_id_partido= 998877" << QByteArray("/federacion/preview") << QByteArray();
    // The ñ takes two bytes, so these 11 characters make a body of 12 bytes. A Content-Length
    // counted in characters would cut off the last one.
    QTest::newRow("utf-8 body") << "/federacion/x" << u"nombre=Peña"_qs
                                << QByteArray("/federacion/x") << QByteArray();
}

void TestPeticion::post_sendsExactRequest() {
    QFETCH(QString, ruta);
    QFETCH(QString, cuerpo);
    QFETCH(QByteArray, rutaEsperada);
    QFETCH(QByteArray, consultaEsperada);
    // Scripts are found by path without the query, which is why the expected path is registered
    // and not ruta.
    _servidor->guion(rutaEsperada, Guion::json("{}"));

    const auto r = espera(postServer(_servidor->url(ruta), cuerpo));
    QVERIFY2(r.ok(), qPrintable(r.error));
    QCOMPARE(r.valor->estado, 200);

    // A second entry here would mean that the client had repeated the request by itself.
    QCOMPARE(_servidor->peticiones().size(), 1);
    const PeticionRecibida &p = _servidor->peticiones().first();
    QCOMPARE(p.metodo, QByteArray("POST"));
    QCOMPARE(p.ruta, rutaEsperada);
    QCOMPARE(p.consulta, consultaEsperada);
    QCOMPARE(p.cabecera("Content-type"),
             QByteArray("application/x-www-form-urlencoded; charset=UTF-8"));
    QCOMPARE(p.cabecera("User-agent"), ajustes::agenteUsuario().toUtf8());
    // The line above compares with the setting itself and would follow any change to it; the fixed
    // length makes some of those changes show up.
    QCOMPARE(p.cabecera("User-agent").size(), 10);
    QCOMPARE(p.cuerpo, cuerpo.toUtf8());
    QCOMPARE(p.cabecera("Content-Length").toInt(), cuerpo.toUtf8().size());
    // Only one User-agent and one Content-type: the client adds none of its own.
    int agentes = 0, tipos = 0;
    // Goes through the raw list because a lookup by name need not reveal a header sent twice.
    // Names are compared without regard to case, so "user-agent" next to "User-agent" counts as
    // two.
    for (const auto &c : p.cabeceras) {
        agentes += c.first.compare("User-agent", Qt::CaseInsensitive) == 0;
        tipos += c.first.compare("Content-type", Qt::CaseInsensitive) == 0;
    }
    QCOMPARE(agentes, 1);
    QCOMPARE(tipos, 1);
    QVERIFY(!p.tieneCabecera("Cookie"));
}

// A POST without a body still has to state its length: HTTP lets a server refuse one that has none
// with status 411.
void TestPeticion::post_emptyBody_hasZeroLength() {
    _servidor->guion("/velmor/velmor.php", Guion::json("[]"));
    const auto r = espera(postServer(_servidor->url("/velmor/velmor.php?club=1057"), {}));
    QVERIFY(r.ok());
    const PeticionRecibida &p = _servidor->peticiones().first();
    QCOMPARE(p.cabecera("Content-Length"), QByteArray("0"));
    QVERIFY(p.cuerpo.isEmpty());
}

void TestPeticion::post_redirect_isHandedOverAsStatus() {
    // 307 is the redirect that keeps method and body when followed, so it is the one where a
    // client could repeat the POST unnoticed.
    Guion g = Guion::estadoHttp(307, "{}");
    g.cabecerasExtra = {{"Location", "/otra"}};
    _servidor->guion("/federacion/team", g);
    // The target answers properly, so a client that followed the redirect would end with a 200 and
    // two recorded requests, and both checks below would catch it.
    _servidor->guion("/otra", Guion::json("{}"));

    const auto r = espera(postServer(_servidor->url("/federacion/team"), "param_id_equipo=1"));
    QVERIFY(r.ok());
    QCOMPARE(r.valor->estado, 307);
    // Never re-sent, neither as a GET nor as a POST.
    QCOMPARE(_servidor->peticiones().size(), 1);
}

void TestPeticion::post_errorStatus_isReplyNotDecoded() {
    // The bytes FF and FE occur in no UTF-8 text. The reply has to come back all the same, since
    // handing it over must not depend on turning its body into text.
    Guion g = Guion::estadoHttp(404, "\xff\xfe no es utf-8");
    _servidor->guion("/federacion/team", g);
    const auto r = espera(postServer(_servidor->url("/federacion/team"), "param_id_equipo=1"));
    QVERIFY2(r.ok(), qPrintable(r.error));
    QCOMPARE(r.valor->estado, 404);
    // A 500 with a valid body is a reply too.
    _servidor->guion("/federacion/team", Guion::estadoHttp(500, "{\"datos\":[]}"));
    const auto r500 = espera(postServer(_servidor->url("/federacion/team"), "param_id_equipo=1"));
    QVERIFY(r500.ok());
    QCOMPARE(r500.valor->estado, 500);
}

// An empty cabecera means that the row sends no extra header.
void TestPeticion::post_anyHttpStatus_isAReply_data() {
    QTest::addColumn<int>("estado");
    QTest::addColumn<QByteArray>("cabecera");
    QTest::addColumn<QByteArray>("valor");
    // Each with the header a real server sends along with it.
    QTest::newRow("301") << 301 << QByteArray("Location") << QByteArray("/otra");
    QTest::newRow("302") << 302 << QByteArray("Location") << QByteArray("/otra");
    QTest::newRow("307") << 307 << QByteArray("Location") << QByteArray("/otra");
    QTest::newRow("400") << 400 << QByteArray() << QByteArray();
    // Qt's network layer treats 401 and 407 apart, looking for credentials when a challenge comes
    // with them. The rows with and without a challenge must both end as plain replies.
    QTest::newRow("401") << 401 << QByteArray("WWW-Authenticate")
                         << QByteArray("Basic realm=\"x\"");
    QTest::newRow("401 without challenge") << 401 << QByteArray() << QByteArray();
    QTest::newRow("403") << 403 << QByteArray() << QByteArray();
    QTest::newRow("404") << 404 << QByteArray() << QByteArray();
    QTest::newRow("407") << 407 << QByteArray("Proxy-Authenticate")
                         << QByteArray("Basic realm=\"x\"");
    QTest::newRow("407 without challenge") << 407 << QByteArray() << QByteArray();
    QTest::newRow("418") << 418 << QByteArray() << QByteArray();
    QTest::newRow("429") << 429 << QByteArray("Retry-After") << QByteArray("120");
    QTest::newRow("500") << 500 << QByteArray() << QByteArray();
    QTest::newRow("502") << 502 << QByteArray() << QByteArray();
    QTest::newRow("503") << 503 << QByteArray("Retry-After") << QByteArray("120");
}

// Whatever the status, ok() holds and the number is passed on unchanged. The single recorded
// request shows that nothing was followed, retried with credentials or sent again after
// Retry-After.
void TestPeticion::post_anyHttpStatus_isAReply() {
    QFETCH(int, estado);
    QFETCH(QByteArray, cabecera);
    QFETCH(QByteArray, valor);
    Guion g = Guion::estadoHttp(estado, "{\"datos\":[]}");
    if (!cabecera.isEmpty())
        g.cabecerasExtra = {{cabecera, valor}};
    _servidor->guion("/federacion/team", g);
    // Gives the redirect rows a target that works, so that following it would turn the status into
    // 200.
    _servidor->guion("/otra", Guion::json("{}"));

    const auto r = espera(postServer(_servidor->url("/federacion/team"), "param_id_equipo=1"));
    QVERIFY2(r.ok(), qPrintable(r.error));
    QCOMPARE(r.valor->estado, estado);
    QCOMPARE(_servidor->peticiones().size(), 1);
}

void TestPeticion::post_truncatedBody_failsInTransport() {
    // The status line arrived, the body did not: no reply to hand over.
    Guion g = Guion::json("[{\"id_equipo\":\"1\"}]");
    // The body has 19 bytes, which leaves the client 3981 short of what was announced. Taking the
    // short body as complete would hand broken data to the caller.
    g.largoDeclarado = 4000;
    _servidor->guion("/federacion/team", g);
    const auto r = espera(postServer(_servidor->url("/federacion/team"), "param_id_equipo=1"));
    QVERIFY(!r.ok());
    QVERIFY(!r.error.isEmpty());
}

void TestPeticion::post_resetMidBody_failsInTransport() {
    // Half of the body, then a reset rather than an orderly close. Qt ends some of these replies
    // as if they were whole, depending on when the reset arrives: tried many times over.
    Guion g = Guion::json("{\"datos\":[{\"id_equipo\":\"1\",\"nombre\":\"Burnaleda CF\"}]}");
    g.accion = Guion::Accion::Reiniciar;
    _servidor->guion("/federacion/team", g);
    // A single try could pass by luck of timing. One reply taken as whole among the thirty is
    // enough to fail the test.
    for (int i = 0; i < 30; ++i) {
        const auto r = espera(postServer(_servidor->url("/federacion/team"), "param_id_equipo=1"));
        // The message shows the body that was wrongly accepted. The condition keeps valor from
        // being read when the request failed, as there is no reply then.
        QVERIFY2(!r.ok(), r.ok() ? r.valor->cuerpo.constData() : "");
        QVERIFY(!r.error.isEmpty());
    }
}

void TestPeticion::post_gzipBody_arrivesWhole() {
    // Declared length is that of the compressed bytes, which Qt inflates by itself.
    const QByteArray texto = "{\"datos\":[{\"nombre\":\"" + QByteArray(3000, 'a') + "\"}]}";
    // The 3025 bytes of text shrink to a few dozen, as nearly all of them are the same letter. A
    // completeness check that compared the inflated size with the declared length would reject
    // this good reply.
    QByteArray comprimido = qCompress(texto);
    // qCompress gives zlib with a 4-byte size in front; gzip wants a gzip header and trailer,
    // which the deflate body of zlib shares: "deflate" is the zlib stream itself.
    comprimido.remove(0, 4);
    Guion g = Guion::json(comprimido);
    g.cabecerasExtra = {{"Content-Encoding", "deflate"}};
    _servidor->guion("/federacion/team", g);
    const auto r = espera(postServer(_servidor->url("/federacion/team"), "param_id_equipo=1"));
    QVERIFY2(r.ok(), qPrintable(r.error));
    // The caller sees the inflated text and need not know that it travelled compressed.
    QCOMPARE(r.valor->cuerpo, texto);
}

void TestPeticion::post_refusedConnection_failsWithText() {
    // The URL contains the server's port, so it has to be taken while the server still exists.
    const QString url = _servidor->url("/federacion/team");
    _servidor.reset(); // nobody listens on that port any more
    const auto r = espera(postServer(url, "param_id_equipo=1"));
    QVERIFY(!r.ok());
    // The word comes from Qt's own message, which stays in English because no translator is
    // installed here.
    QVERIFY2(r.error.contains(u"refused", Qt::CaseInsensitive), qPrintable(r.error));
}

void TestPeticion::post_droppedConnection_failsWithText() {
    Guion g;
    g.accion = Guion::Accion::Cortar;
    _servidor->guion("/federacion/team", g);
    const auto r = espera(postServer(_servidor->url("/federacion/team"), "param_id_equipo=1"));
    QVERIFY(!r.ok());
    // The wording is left open, unlike for a refused connection; what counts is that the caller
    // has some text to show.
    QVERIFY(!r.error.isEmpty());
}

void TestPeticion::post_silentServer_timesOut() {
    Guion g;
    g.accion = Guion::Accion::Callar;
    _servidor->guion("/federacion/team", g);
    QElapsedTimer cronometro;
    cronometro.start();
    const auto r = espera(postServer(_servidor->url("/federacion/team"), "param_id_equipo=1"));
    // Read before the checks, so that the time they take is not counted.
    const qint64 tardado = cronometro.elapsed();
    QVERIFY(!r.ok());
    // The idle time-out and the overall deadline give this same text, so the elapsed time is what
    // tells them apart: the deadline would be at 4.5 s here.
    QCOMPARE(r.error, u"El servidor no responde a tiempo"_qs);
    // The idle time-out (1.5 s) ends it, long before the overall deadline (three times that).
    QVERIFY2(tardado >= 1400 && tardado < 3000, qPrintable(QString::number(tardado)));
}

// A few bytes every quarter of a second, with 1 s of idle time allowed and 3 s in all.
namespace {

// Sends cuerpo 4 bytes at a time, so a body of n bytes takes about n / 4 * 250 ms. The gaps stay
// well below the idle time-out of the tests that use it, which leaves the overall deadline as the
// limit that can be hit.
Guion goteo(const QByteArray &cuerpo) {
    Guion g = Guion::json(cuerpo);
    g.accion = Guion::Accion::Gotear;
    g.bytesGoteo = 4;
    g.intervaloGoteoMs = 250;
    return g;
}

} // namespace

void TestPeticion::post_slowSteadyReply_arrivesWhole() {
    // Set below the duration of the whole reply, so that the test fails if the idle time is
    // counted from the start and not from the last bytes received.
    fijaTiempoMaximoMs(1000);
    // 28 bytes in seven pieces: 1.75 s, longer than the idle time-out, within the deadline.
    const QByteArray cuerpo = R"({"datos":[{"id":"1234567"}]})";
    // The timing rests on this length: a shorter body could finish within the idle time-out and
    // the test would no longer prove anything.
    QCOMPARE(cuerpo.size(), 28);
    _servidor->guion("/federacion/team", goteo(cuerpo));
    QElapsedTimer cronometro;
    cronometro.start();
    const auto r = espera(postServer(_servidor->url("/federacion/team"), "param_id_equipo=1"));
    QVERIFY2(r.ok(), qPrintable(r.error));
    QCOMPARE(r.valor->cuerpo, cuerpo);
    // Shows that the reply really was slow. Seven pieces have six gaps between them, 1.5 s, should
    // the first one go out without waiting.
    QVERIFY(cronometro.elapsed() >= 1500);
}

void TestPeticion::post_slowerThanOverallDeadline_timesOut() {
    fijaTiempoMaximoMs(1000);
    // 80 bytes would take 5 s: never idle, but cut at the 3 s deadline.
    _servidor->guion("/federacion/team", goteo(QByteArray(80, 'a')));
    QElapsedTimer cronometro;
    cronometro.start();
    const auto r = espera(postServer(_servidor->url("/federacion/team"), "param_id_equipo=1"));
    const qint64 tardado = cronometro.elapsed();
    QVERIFY(!r.ok());
    QCOMPARE(r.error, u"El servidor no responde a tiempo"_qs);
    // The lower bound rules out the idle time-out at 1 s, the upper one rules out waiting the 5 s
    // that the whole body would need.
    QVERIFY2(tardado >= 2800 && tardado < 4500, qPrintable(QString::number(tardado)));
}

void TestPeticion::post_hugeBody_isRefused() {
    // Just 1024 bytes over the limit. The request must end in an error of its own kind, not in a
    // body cut off at the limit, which a caller could take for a complete one.
    _servidor->guion("/federacion/team",
                     Guion::json(QByteArray(ajustes::tamanoMaximoRespuesta + 1024, 'a')));
    const auto r = espera(postServer(_servidor->url("/federacion/team"), "param_id_equipo=1"));
    QVERIFY(!r.ok());
    QCOMPARE(r.error, u"La respuesta del servidor es demasiado grande"_qs);
}

void TestPeticion::post_eachRequestHasItsOwnConnection() {
    // The server leaves every connection open: only a client of its own per request keeps the
    // requests apart.
    _servidor->mantieneConexiones(true);
    _servidor->guion("/federacion/team", Guion::json("{}"));
    for (int i = 0; i < 3; ++i) {
        const auto r = espera(postServer(_servidor->url("/federacion/team"), "param_id_equipo=1"));
        QVERIFY2(r.ok(), qPrintable(r.error));
    }
    // A request sent over an earlier connection would come from the same client port, and the set
    // would then hold fewer than three entries.
    QSet<quint16> conexiones;
    for (const PeticionRecibida &p : _servidor->peticiones())
        conexiones << p.puertoCliente;
    QCOMPARE(_servidor->peticiones().size(), 3);
    QCOMPARE(conexiones.size(), 3);
}

namespace {

// Ways for the second request to go wrong. Four of them break the transport, while the 500 and the
// 503 are proper replies that the stored one replaces all the same. The rows carry the value as an
// int, which the test casts back.
enum class Caida { Rechazada, Reiniciada, Callada, Estado500, Estado503, Cortada };

} // namespace

void TestPeticion::post_failureAfterA200_givesTheStoredReply_data() {
    QTest::addColumn<int>("caida");
    QTest::newRow("refused") << int(Caida::Rechazada);
    QTest::newRow("reset mid-body") << int(Caida::Reiniciada);
    QTest::newRow("no answer") << int(Caida::Callada);
    QTest::newRow("dropped") << int(Caida::Cortada);
    QTest::newRow("500") << int(Caida::Estado500);
    QTest::newRow("503") << int(Caida::Estado503);
}

// The first request succeeds at 18:42 and is accepted; an hour later the same request fails in the
// way the row says. The caller must then get the first reply, not the failure.
void TestPeticion::post_failureAfterA200_givesTheStoredReply() {
    QFETCH(int, caida);
    QTemporaryDir dir;
    almacen::fijaRuta(dir.filePath(u"r.sqlite"_qs));
    const QDateTime antes(QDate(2026, 12, 14), QTime(18, 42), Qt::UTC);
    // A fixed clock lets the arrival time be compared exactly.
    reloj::fija(antes, QTimeZone::utc());
    const QByteArray primera = "{\"datos\":[{\"nombre\":\"Burnaleda\xc3\xb1\"}]}";
    Guion g = Guion::json(primera);
    // The content type has to be stored along with the body. Without its charset the stored bytes
    // C3 B1 would be read as latin-1, and texto() would give two characters instead of ñ.
    g.contentType = "application/json; charset=utf-8";
    _servidor->guion("/federacion/team", g);
    // Kept for the second request, because one row destroys the server in between and the stored
    // reply is found by the same URL and body.
    const QString url = _servidor->url("/federacion/team");
    const auto bien = espera(postServer(url, "param_id_equipo=1"));
    QVERIFY(bien.ok());
    QVERIFY(!bien.valor->guardada);
    QCOMPARE(bien.valor->llegada, antes);
    // Done before the failure, as a caller does once it has made use of the reply. What happens to
    // a reply that is not accepted is seen in the 404 test further down.
    bien.valor->acepta();

    // Separates the two times: a stored reply stamped with the moment it was read back would say
    // 19:42 and not 18:42.
    reloj::fija(antes.addSecs(3600), QTimeZone::utc());
    // Its body differs from the first one, so a reply let through by mistake is recognised.
    Guion fallo = Guion::json("{\"datos\":[]}");
    switch (Caida(caida)) {
    case Caida::Rechazada:
        _servidor.reset();
        break;
    case Caida::Reiniciada:
        fallo.accion = Guion::Accion::Reiniciar;
        // Still valid JSON, as blanks are allowed there, but 4012 bytes long, so a good part of it
        // can arrive under a status of 200 before the reset. That part must not pass for a new
        // reply.
        fallo.cuerpo = "{\"datos\":[" + QByteArray(4000, ' ') + "]}";
        break;
    case Caida::Callada:
        // Shortened after the first request to spare this row a wait of 1.5 s; init() sets the
        // usual value again.
        fijaTiempoMaximoMs(300);
        fallo.accion = Guion::Accion::Callar;
        break;
    case Caida::Cortada:
        fallo.accion = Guion::Accion::Cortar;
        break;
    case Caida::Estado500:
        fallo.estado = 500;
        break;
    case Caida::Estado503:
        fallo.estado = 503;
        break;
    }
    // The server no longer exists in the refused row.
    if (_servidor)
        _servidor->guion("/federacion/team", fallo);
    const auto r = espera(postServer(url, "param_id_equipo=1"));
    // Done ahead of the checks, because a failing one would otherwise leave the next test with a
    // stopped clock and a store path inside a deleted directory.
    reloj::fija({});
    almacen::fijaRuta(QString());
    QVERIFY2(r.ok(), qPrintable(r.error));
    // As if the first reply had come again, marked as stored and with its own arrival.
    QCOMPARE(r.valor->estado, 200);
    QCOMPARE(r.valor->cuerpo, primera);
    QCOMPARE(r.valor->texto(), u"{\"datos\":[{\"nombre\":\"Burnaleda\u00f1\"}]}"_qs);
    QVERIFY(r.valor->guardada);
    QCOMPARE(r.valor->llegada, antes);
}

// Refused before the store had opened its file (another instance upgrading it, as at a login
// where the watch and the app start together): the request waits for the opening, with the
// interface turning, and gives the stored reply rather than the failure.
void TestPeticion::post_failureBeforeTheStoreOpened_waitsForItsStoredReply() {
    QTemporaryDir dir;
    const QString ruta = dir.filePath(u"r.sqlite"_qs);
    // With the server gone the connection is refused at once, so the failure comes while the store
    // is still opening.
    const QString url = _servidor->url("/federacion/team");
    _servidor.reset();
    const QByteArray guardado = "{\"datos\":[]}";
    // A file in the older format that already holds a reply to this very request. It has to be
    // upgraded before that reply can be read.
    QVERIFY(archivoVersion3(ruta, url, u"param_id_equipo=1"_qs, guardado));
    // Has to be inside the file before the store gets its path. With the file free, the opening
    // could finish first and the request would have nothing to wait for.
    OtraInstancia otra(ruta, ordenesVersion4);
    QVERIFY(otra.dentro());
    almacen::fijaRuta(ruta);
    // Confirms that the opening is still under way once fijaRuta() has returned; otherwise the
    // test would not cover the wait.
    QVERIFY(almacen::abriendo());
    // Counts the turns of the event loop while the request waits. About 20 beats of 10 ms fit in
    // the 200 ms, and 10 are asked for to allow for a busy machine; a blocked thread would give
    // next to none.
    int latidos = 0;
    QTimer latido;
    connect(&latido, &QTimer::timeout, this, [&] { ++latidos; });
    latido.start(10);
    // A timer of this test's own: gone with it, whatever the request does.
    QTimer suelta;
    suelta.setSingleShot(true);
    connect(&suelta, &QTimer::timeout, this, [&] { otra.suelta(); });
    suelta.start(200);
    const auto r = espera(postServer(url, u"param_id_equipo=1"_qs));
    // Released here too, in case the request ended before the timer fired. Otherwise this is a
    // second call after the timer's.
    otra.suelta();
    almacen::fijaRuta(QString());
    // Lets pending work of the store finish before dir is destroyed and its file with it.
    almacen::esperaEscrituras();
    QVERIFY2(r.ok(), qPrintable(r.error));
    QVERIFY(r.valor->guardada);
    QCOMPARE(r.valor->cuerpo, guardado);
    QVERIFY2(latidos >= 10, qPrintable(QString::number(latidos)));
}

// The first three statuses are answers of the service about this request, and an older reply must
// not hide them. The last row has a status that does get replaced, but asks for team 2, and the
// stored reply belongs to team 1.
void TestPeticion::post_otherStatusesAndOtherRequests_areNotReplaced_data() {
    QTest::addColumn<int>("estado");
    QTest::addColumn<QString>("cuerpoDespues");
    QTest::newRow("404") << 404 << "param_id_equipo=1";
    QTest::newRow("302") << 302 << "param_id_equipo=1";
    QTest::newRow("400") << 400 << "param_id_equipo=1";
    QTest::newRow("503, another body") << 503 << "param_id_equipo=2";
}

void TestPeticion::post_otherStatusesAndOtherRequests_areNotReplaced() {
    QFETCH(int, estado);
    QFETCH(QString, cuerpoDespues);
    QTemporaryDir dir;
    almacen::fijaRuta(dir.filePath(u"r.sqlite"_qs));
    // The bodies [1] and [2] tell the stored reply from the fresh one.
    _servidor->guion("/federacion/team", Guion::json("{\"datos\":[1]}"));
    const QString url = _servidor->url("/federacion/team");
    const auto bien = espera(postServer(url, "param_id_equipo=1"));
    QVERIFY(bien.ok());
    bien.valor->acepta();
    _servidor->guion("/federacion/team", Guion::estadoHttp(estado, "{\"datos\":[2]}"));
    const auto r = espera(postServer(url, cuerpoDespues));
    // Takes the store off the temporary file before any check can end the test.
    almacen::fijaRuta(QString());
    QVERIFY(r.ok());
    QCOMPARE(r.valor->estado, estado);
    QCOMPARE(r.valor->cuerpo, QByteArray("{\"datos\":[2]}"));
    QVERIFY(!r.valor->guardada);
}

namespace {

// What happens between the two requests under test: nothing, seven hours on the clock, or a 200
// for the same record.
enum class Entre { Nada, SieteHoras, Llega200 };

} // namespace

// A finished match's record the service answered 404 for, accepted, is read back as a 404
// without asking, for a few hours and until a 200 replaces it; the match page's requests still
// ask, and it stands in for no failure.
void TestPeticion::post_finishedRecord404_keptAsNegativeEntry_data() {
    // A row reads in order: how the first request is made, whether its 404 is accepted, what
    // happens in between, how the second is made and what the server would answer it. Then come
    // the requests the server must have seen in total and the status and body of the second
    // result.
    QTest::addColumn<int>("primero");
    QTest::addColumn<bool>("acepta");
    QTest::addColumn<int>("entre");
    QTest::addColumn<int>("segundo");
    QTest::addColumn<int>("estadoDespues");
    QTest::addColumn<int>("peticiones");
    QTest::addColumn<int>("estado");
    QTest::addColumn<QByteArray>("cuerpo");
    const int guardada = int(Pedido::GuardadaPrimero), red = int(Pedido::Red);
    // The body tells where a 404 came from. One read from the store has none, while a server reply
    // scripted without a body of its own carries nada.
    const QByteArray vacio, nada("{\"datos\":[]}"), acta("{\"datos\":[{\"goles\":[]}]}");
    QTest::newRow("kept: read without asking")
        << guardada << true << int(Entre::Nada) << guardada << 404 << 1 << 404 << vacio;
    QTest::newRow("not accepted: asked again")
        << guardada << false << int(Entre::Nada) << guardada << 404 << 2 << 404 << nada;
    // The way the first request is made matters too: its 404 is kept if that request looked in the
    // store first, and not if it went straight to the network.
    QTest::newRow("asked without the store first: not kept")
        << red << true << int(Entre::Nada) << guardada << 404 << 2 << 404 << nada;
    QTest::newRow("match page's F5 asks again")
        << guardada << true << int(Entre::Nada) << red << 404 << 2 << 404 << nada;
    QTest::newRow("match page's opening asks again")
        << guardada << true << int(Entre::Nada) << int(Pedido::Provisional) << 404 << 2 << 404
        << nada;
    // The kept 404 could be served here but is not: the caller gets the 500 itself, unlike after a
    // stored 200.
    QTest::newRow("no stand-in for a 500")
        << guardada << true << int(Entre::Nada) << red << 500 << 2 << 500 << nada;
    // By then the entry has run out, so the server is asked again and its own body comes back.
    QTest::newRow("seven hours later: asked again")
        << guardada << true << int(Entre::SieteHoras) << guardada << 404 << 2 << 404 << nada;
    // Three requests are made but two arrive: the 404 and the 200. The last one is answered from
    // the stored 200, although the server would say 404 again.
    QTest::newRow("a later 200 replaces it")
        << guardada << true << int(Entre::Llega200) << guardada << 404 << 2 << 200 << acta;
}

void TestPeticion::post_finishedRecord404_keptAsNegativeEntry() {
    QFETCH(int, primero);
    QFETCH(bool, acepta);
    QFETCH(int, entre);
    QFETCH(int, segundo);
    QFETCH(int, estadoDespues);
    QFETCH(int, peticiones);
    QFETCH(int, estado);
    QFETCH(QByteArray, cuerpo);
    QTemporaryDir dir;
    almacen::fijaRuta(dir.filePath(u"r.sqlite"_qs));
    const QDateTime antes(QDate(2026, 12, 14), QTime(18, 42), Qt::UTC);
    reloj::fija(antes, QTimeZone::utc());
    const QString url = _servidor->url("/federacion/matchRecord");
    const QString peticion = u"param_id_partido= 7"_qs;
    _servidor->guion("/federacion/matchRecord", Guion::estadoHttp(404));
    const auto r404 = espera(postServer(url, peticion, Pedido(primero)));
    QVERIFY(r404.ok());
    QCOMPARE(r404.valor->estado, 404);
    if (acepta)
        r404.valor->acepta();
    // Writing goes on apart from the caller. Without this wait the second request could look in
    // the store before the entry is there.
    almacen::esperaEscrituras();

    // Moves the clock alone; no real time passes.
    if (Entre(entre) == Entre::SieteHoras)
        reloj::fija(antes.addSecs(7 * 3600), QTimeZone::utc());
    if (Entre(entre) == Entre::Llega200) {
        _servidor->guion("/federacion/matchRecord", Guion::json("{\"datos\":[{\"goles\":[]}]}"));
        // Made without naming a mode, which reaches the server in spite of the stored 404. That is
        // how the 200 gets in to replace it.
        const auto r200 = espera(postServer(url, peticion));
        QVERIFY(r200.ok());
        r200.valor->acepta();
        almacen::esperaEscrituras();
    }
    _servidor->guion("/federacion/matchRecord", Guion::estadoHttp(estadoDespues));
    const auto r = espera(postServer(url, peticion, Pedido(segundo)));
    reloj::fija({});
    almacen::fijaRuta(QString());
    QVERIFY(r.ok());
    // Tells whether the second request was answered from the store or went out, which its status
    // alone cannot show when both give 404.
    QCOMPARE(_servidor->peticiones().size(), peticiones);
    QCOMPARE(r.valor->estado, estado);
    QCOMPARE(r.valor->cuerpo, cuerpo);
    // False even in the rows answered from the store: the mark belongs to a reply standing in for
    // a failure, and in those rows nothing failed.
    QVERIFY(!r.valor->guardada);
}

// The charset name is matched without regard to case, quotes or blanks around it. With no charset,
// or one that is not known, the bytes are read as latin-1, which cannot fail as it has a character
// for each byte.
void TestPeticion::texto_decodesByCharset_data() {
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("cuerpo");
    QTest::addColumn<QString>("texto");
    const QByteArray utf8 = u"Técnico"_qs.toUtf8();
    const QByteArray latin1 = u"Técnico"_qs.toLatin1();
    QTest::newRow("utf-8") << QByteArray("application/json; charset=utf-8") << utf8
                           << u"Técnico"_qs;
    QTest::newRow("UTF-8 quoted, spaced")
        << QByteArray("text/html;  Charset = \"UTF-8\"") << utf8 << u"Técnico"_qs;
    // The é is C3 A9 in UTF-8 and comes out as two characters. Nothing guesses the encoding from
    // the bytes.
    QTest::newRow("no charset reads utf-8 bytes as latin-1")
        << QByteArray("application/json") << utf8 << QString::fromLatin1(utf8);
    QTest::newRow("no content-type") << QByteArray() << latin1 << u"Técnico"_qs;
    QTest::newRow("iso-8859-1") << QByteArray("text/plain; charset=ISO-8859-1") << latin1
                                << u"Técnico"_qs;
    QTest::newRow("latin1 alias") << QByteArray("text/plain; charset=latin1") << latin1
                                  << u"Técnico"_qs;
    QTest::newRow("unknown charset reads latin-1")
        << QByteArray("text/plain; charset=koi8-r") << latin1 << u"Técnico"_qs;
    QTest::newRow("us-ascii") << QByteArray("text/plain; charset=us-ascii") << QByteArray("abc")
                              << "abc";
    // The registered formal name of US-ASCII.
    QTest::newRow("ascii alias") << QByteArray("text/plain; charset=ANSI_X3.4-1968")
                                 << QByteArray("abc") << "abc";
    QTest::newRow("empty body") << QByteArray("application/json; charset=utf-8") << QByteArray()
                                << "";
}

void TestPeticion::texto_decodesByCharset() {
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, cuerpo);
    QFETCH(QString, texto);
    // First the function by itself, so that a fault in decoding is told from one in passing on the
    // header.
    QCOMPARE(decodificaCuerpo(cuerpo, contentType), texto);

    // The same through a real reply.
    Guion g = Guion::json(cuerpo);
    // Replaces the type that json() sets, so that texto() has to work from the header of this row.
    g.contentType = contentType;
    _servidor->guion("/federacion/team", g);
    const auto r = espera(postServer(_servidor->url("/federacion/team"), "param_id_equipo=1"));
    QVERIFY2(r.ok(), qPrintable(r.error));
    QCOMPARE(r.valor->texto(), texto);
}

void TestPeticion::texto_invalidBytes_failWithFormatError_data() {
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("cuerpo");
    // E9 announces a sequence of three bytes in UTF-8, but the c after it cannot continue one.
    QTest::newRow("latin-1 bytes declared utf-8")
        << QByteArray("application/json; charset=utf-8") << u"Técnico"_qs.toLatin1();
    // C3 needs one more byte and the body ends there.
    QTest::newRow("truncated sequence")
        << QByteArray("application/json; charset=utf-8") << QByteArray("abc\xc3");
    // A two-byte form of "/", which UTF-8 allows in one byte only.
    QTest::newRow("overlong") << QByteArray("application/json; charset=utf-8")
                              << QByteArray("\xc0\xaf");
    // These bytes spell U+D800, half of a surrogate pair and not a character.
    QTest::newRow("surrogate") << QByteArray("application/json; charset=utf-8")
                               << QByteArray("\xed\xa0\x80");
    QTest::newRow("byte above 127 under us-ascii")
        << QByteArray("text/plain; charset=US-ASCII") << QByteArray("abc\xe9");
}

// Broken bytes have to raise an error. Replacing them with U+FFFD would let damaged names through
// as if they were good.
void TestPeticion::texto_invalidBytes_failWithFormatError() {
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, cuerpo);
    QVERIFY_THROWS_EXCEPTION(ErrorFormato, decodificaCuerpo(cuerpo, contentType));
}

void TestPeticion::valorFormulario_cannotAddParameters_data() {
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("codificado");
    QTest::newRow("digits unchanged") << "0123456789"
                                      << "0123456789";
    // Left as it is, this value would reach the server as two parameters, the second being
    // param_id_grupo=2.
    QTest::newRow("ampersand and equals") << "1&param_id_grupo=2"
                                          << "1%26param_id_grupo%3D2";
    // In a form body a plus sign stands for a blank, so a real one has to become %2B or "1 +2"
    // would arrive with two blanks.
    QTest::newRow("blank and plus") << "1 +2"
                                    << "1%20%2B2";
    // One character gives two escapes, as it is the bytes C3 B1 that are escaped.
    QTest::newRow("non-ascii as utf-8") << u"ñ"_qs << "%C3%B1";
}

void TestPeticion::valorFormulario_cannotAddParameters() {
    QFETCH(QString, valor);
    QFETCH(QString, codificado);
    QCOMPARE(valorFormulario(valor), codificado);
}

// Sets up a QCoreApplication, whose event loop the requests, timers and local server need, and
// works without a display.
QTEST_GUILESS_MAIN(TestPeticion)
#include "test_peticion.moc"
