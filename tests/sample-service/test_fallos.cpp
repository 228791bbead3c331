// Faults on demand: each option once, over HTTP, against the reply the request gets without it;
// the control route; and the executable's own options.
#include "clientehttp.h"
#include "fallos.h"
#include "generador.h"
#include "servidor.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QStringDecoder>
#include <QTcpServer>
#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;

// What a faulty reply must look like, given the reply without the fault; empty when it does.
using Comprobacion = std::function<QString(const RespuestaHttp &, const RespuestaHttp &)>;
// Lets the check travel as a column of test data and come back through QFETCH.
Q_DECLARE_METATYPE(Comprobacion)

namespace {

// Tells whether the bytes decode as UTF-8 without an error. The decoding happens when the result
// of decode() is converted to QString, so texto is needed although its value is not: without it
// hasError() would have nothing to report.
bool utf8Valido(const QByteArray &bytes) {
    QStringDecoder d(QStringDecoder::Utf8);
    const QString texto = d.decode(bytes);
    Q_UNUSED(texto);
    return !d.hasError();
}

// Gives an empty string when the condition holds and the message otherwise. Checks are joined with
// +, so the sum is empty only if all of them hold, and several failures show together: a wrong
// status and a changed body give "statusbody changed".
QString si(bool cierto, const char *si_no) {
    return cierto ? QString() : QString::fromUtf8(si_no);
}

} // namespace

// All tests share one generated season, but each test, and each row of the table, gets a new
// service and client. Faults and delays set by one therefore do not reach the next, even when it
// stops half-way.
class TestFallos final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this once, before the data function, which already needs the identifiers to
    // build its rows.
    void initTestCase() {
        _temporada = muestra::generaTemporada();
        _equipo = _temporada.equiposDelClub.first();
        // Must differ from _equipo: fault_onlyForThatIdentifier expects one team to fail while the
        // other is served.
        _otroEquipo = _temporada.equiposDelClub.last();
        _grupo = _temporada.equipo(_equipo)->grupos.first();
    }

    // Runs before every test function and every data row. If the service cannot listen, the test
    // that follows is not run.
    void init() {
        _servidor = std::make_unique<muestra::ServidorMuestra>(_temporada);
        QVERIFY(_servidor->escucha(0));
        // A client of its own for every request, as the app does: a dropped connection must
        // not spoil the next request.
        _http = std::make_unique<ClienteHttp>(_servidor->base(), true);
    }

    // Runs after a failed test too. The client goes first, while the service it talks to still
    // exists.
    void cleanup() {
        _http.reset();
        _servidor.reset();
    }

    // Each row holds the fault in the text form that Fallo::lee reads, the path, the form body and
    // the check on the reply. Image paths are fetched with GET, so their body stays unused.
    void fault_changesTheReply_data() {
        QTest::addColumn<QString>("fallo");
        QTest::addColumn<QString>("ruta");
        QTest::addColumn<QByteArray>("cuerpo");
        QTest::addColumn<Comprobacion>("comprobacion");
        const QString team = u"/federacion/team"_s;
        const QByteArray equipo = "param_id_equipo=" + _equipo.toUtf8();
        const QByteArray grupo = "param_id_grupo=" + _grupo.toUtf8();
        // Expects the given status with the same body as without the fault. Qt reports a status of
        // 400 or more as a network error even when the reply arrived whole, so NoError is demanded
        // only below that: 500 may carry an error, 200 may not.
        const auto normalSalvo = [](int estado) {
            return Comprobacion([estado](const RespuestaHttp &r,
                                         const RespuestaHttp &n) -> QString {
                return si(r.error == QNetworkReply::NoError || estado >= 400, "transport error") +
                       si(r.estado == estado, "status") + si(r.cuerpo == n.cuerpo, "body changed");
            });
        };
        // Looks only at the network error, not at status or body, so that it serves both for a
        // connection dropped at once and for one cut during the reply.
        const auto sinRespuesta =
            Comprobacion([](const RespuestaHttp &r, const RespuestaHttp &) -> QString {
                return si(r.error != QNetworkReply::NoError, "a reply came");
            });
        // The body must fail as JSON but still be valid UTF-8, so that the two kinds of damage
        // stay apart. An empty body would also give a null document; the expected beginning rules
        // that out. The lambda keeps only the pointer, so the argument has to be a string literal
        // or live as long as the table.
        const auto noEsJson = [](const char *empieza) {
            return Comprobacion([empieza](const RespuestaHttp &r,
                                          const RespuestaHttp &) -> QString {
                return si(r.estado == 200, "status") + si(r.json().isNull(), "still JSON") +
                       si(r.cuerpo.startsWith(empieza), "body") + si(utf8Valido(r.cuerpo), "bytes");
            });
        };

        QTest::newRow("status 500, body kept")
            << u"endpoint=classification,status=500"_s << u"/federacion/classification"_s << grupo
            << normalSalvo(500);
        QTest::newRow("status on the club script")
            << u"endpoint=club,status=503"_s << u"/velmor/velmor.php?club=1057"_s << QByteArray()
            << normalSalvo(503);
        QTest::newRow("any endpoint")
            << u"endpoint=*,status=502"_s << team << equipo << normalSalvo(502);
        // The fault is set on classification while the request goes to team, so status 200 and an
        // unchanged body are expected.
        QTest::newRow("other endpoints untouched")
            << u"endpoint=classification,status=500"_s << team << equipo << normalSalvo(200);
        QTest::newRow("drop") << u"endpoint=team,drop"_s << team << equipo << sinRespuesta;
        QTest::newRow("drop an image")
            << u"endpoint=img,drop"_s << u"/img/escudo/"_s + _equipo + u".png"_s << QByteArray()
            << sinRespuesta;
        QTest::newRow("cut half-way") << u"endpoint=team,cut"_s << team << equipo << sinRespuesta;
        // Only a lower bound is checked, since the time on top of the delay depends on the
        // machine. The body must arrive unchanged, which also shows that the client did not give
        // up first.
        QTest::newRow("delay") << u"endpoint=results,delay-ms=300"_s << u"/federacion/results"_s
                               << QByteArray("param_jornada=3&" + grupo)
                               << Comprobacion([](const RespuestaHttp &r,
                                                  const RespuestaHttp &n) -> QString {
                                      return si(r.ms >= 300, "not delayed") +
                                             si(r.cuerpo == n.cuerpo, "body changed");
                                  });
        QTest::newRow("garbage") << u"endpoint=scorers,body=garbage"_s << u"/federacion/scorers"_s
                                 << grupo << noEsJson("<br />");
        // One fault can change both body and status. The network error is not checked, because 503
        // sets one anyway.
        QTest::newRow("html") << u"endpoint=team,body=html,status=503"_s << team << equipo
                              << Comprobacion(
                                     [](const RespuestaHttp &r, const RespuestaHttp &) -> QString {
                                         return si(r.estado == 503, "status") +
                                                si(r.cuerpo.startsWith("<!DOCTYPE html>"), "body");
                                     });
        // The half is counted in bytes and rounded down: of 1001 bytes, the first 500 are
        // expected.
        QTest::newRow("truncated")
            << u"endpoint=team,body=truncated"_s << team << equipo
            << Comprobacion([](const RespuestaHttp &r, const RespuestaHttp &n) -> QString {
                   return si(r.cuerpo == n.cuerpo.left(n.cuerpo.size() / 2), "body") +
                          si(r.json().isNull(), "still JSON");
               });
        // The status stays 200, so a client that looks only at the status would take this for a
        // good reply.
        QTest::newRow("empty") << u"endpoint=team,body=empty"_s << team << equipo
                               << Comprobacion(
                                      [](const RespuestaHttp &r, const RespuestaHttp &) -> QString {
                                          return si(r.estado == 200 && r.cuerpo.isEmpty(), "body");
                                      });
        // Only the first entry of the list is looked at. The identifier must turn into a number
        // while the name remains text. With no entry at all the object is empty and both checks
        // fail, so a missing list does not pass.
        QTest::newRow("wrong types")
            << u"endpoint=team,body=wrong-types"_s << team << equipo
            << Comprobacion([](const RespuestaHttp &r, const RespuestaHttp &) -> QString {
                   const QJsonObject e = r.json()[u"datos"_s][0].toObject();
                   return si(e.value(u"id_equipo"_s).isDouble(), "id not a number") +
                          si(e.value(u"nombre_equipo"_s).isString(), "name not text");
               });
        // Here datos is the value itself, not a list of objects as in the row above.
        QTest::newRow("last matchday as a number")
            << u"endpoint=lastMatchDay,body=wrong-types"_s << u"/federacion/lastMatchDay"_s << grupo
            << Comprobacion([](const RespuestaHttp &r, const RespuestaHttp &) -> QString {
                   return si(r.json()[u"datos"_s].isDouble(), "datos not a number");
               });
        // The body must exceed 8 MiB (8388608 bytes) and yet parse to the same document. Comparing
        // parsed JSON instead of bytes leaves room for padding that carries no data.
        QTest::newRow("huge")
            << u"endpoint=player2,body=huge"_s << u"/federacion/player2"_s
            << QByteArray("param_id_jugador=" + _temporada.personas.first().id.toUtf8())
            << Comprobacion([](const RespuestaHttp &r, const RespuestaHttp &n) -> QString {
                   return si(r.cuerpo.size() > 8 * 1024 * 1024, "size") +
                          si(r.json() == n.json(), "not the same JSON");
               });
        // The header still promises UTF-8 while the bytes are Latin-1: an é is the single byte E9
        // instead of C3 A9. Reading them as Latin-1 must give back the original text, so nothing
        // but the encoding has changed.
        QTest::newRow("bad charset")
            << u"endpoint=team,bad-charset"_s << team << equipo
            << Comprobacion([](const RespuestaHttp &r, const RespuestaHttp &n) -> QString {
                   return si(r.tipo == "application/json; charset=utf-8", "type") +
                          si(!utf8Valido(r.cuerpo), "valid UTF-8") +
                          si(QString::fromLatin1(r.cuerpo) == QString::fromUtf8(n.cuerpo),
                             "not the text in Latin-1");
               });
        // Plain ASCII is the same bytes in Latin-1 and in UTF-8, so re-encoding alone would leave
        // such a reply valid. The fault must produce invalid bytes here too, hence no comparison
        // with the original text.
        QTest::newRow("bad charset, ASCII reply")
            << u"endpoint=lastMatchDay,bad-charset"_s << u"/federacion/lastMatchDay"_s << grupo
            << Comprobacion([](const RespuestaHttp &r, const RespuestaHttp &) -> QString {
                   return si(!utf8Valido(r.cuerpo), "valid UTF-8");
               });
        // Header and bytes agree this time, so a client that honours the declared charset reads
        // the right text.
        QTest::newRow("latin1 declared")
            << u"endpoint=team,charset=latin1"_s << team << equipo
            << Comprobacion([](const RespuestaHttp &r, const RespuestaHttp &n) -> QString {
                   return si(r.tipo == "application/json; charset=ISO-8859-1", "type") +
                          si(QString::fromLatin1(r.cuerpo) == QString::fromUtf8(n.cuerpo),
                             "not the text in Latin-1");
               });
        // Only the header's parameter goes; the bytes stay as they were.
        QTest::newRow("no charset")
            << u"endpoint=team,no-charset"_s << team << equipo
            << Comprobacion([](const RespuestaHttp &r, const RespuestaHttp &n) -> QString {
                   return si(r.tipo == "application/json", "type") +
                          si(r.cuerpo == n.cuerpo, "body changed");
               });
    }

    // Sends the same request three times: before the fault, with it and after its removal. The
    // first reply is the reference for the other two, so the service must answer equal requests
    // with equal bytes.
    void fault_changesTheReply() {
        QFETCH(QString, fallo);
        QFETCH(QString, ruta);
        QFETCH(QByteArray, cuerpo);
        QFETCH(Comprobacion, comprobacion);
        const auto pide = [&] {
            return ruta.startsWith(u"/img/"_s) ? _http->get(ruta) : _http->post(ruta, cuerpo);
        };
        const RespuestaHttp normal = pide();
        // Without this, a mistyped path would make an error reply the reference.
        QCOMPARE(normal.estado, 200);
        // The row's text must be one that lee accepts, as its result is dereferenced at once.
        _servidor->anadeFallo(*muestra::Fallo::lee(fallo));
        const RespuestaHttp r = pide();
        const QString problema = comprobacion(r, normal);
        // A failure returns here with the fault still set; cleanup then discards the whole
        // service.
        QVERIFY2(problema.isEmpty(), qPrintable(problema));
        // The service goes on answering afterwards.
        _servidor->quitaFallos();
        QCOMPARE(pide().cuerpo, normal.cuerpo);
    }

    void hang_clientGivesUpAndServiceGoesOn() {
        _servidor->anadeFallo(*muestra::Fallo::lee(u"endpoint=preview,hang"_s));
        // The limit of 300 ms keeps the test short; the client's own safety net would only act at
        // 2300 ms.
        const RespuestaHttp colgada =
            _http->post(u"/federacion/preview"_s,
                        "param_id_partido= " + _temporada.partidos.first().id.toUtf8(), 300);
        // The client gave up waiting; the connection was not closed on it.
        QVERIFY2(colgada.error == QNetworkReply::OperationCanceledError ||
                     colgada.error == QNetworkReply::TimeoutError,
                 qPrintable(QString::number(colgada.error)));
        // The hanging fault is still set and applies to preview alone, so another endpoint must
        // answer meanwhile.
        QCOMPARE(_http->post(u"/federacion/team"_s, "param_id_equipo=" + _equipo.toUtf8()).estado,
                 200);
    }

    // The fault stays in place for both requests; only the identifier in the body decides which of
    // them fails.
    void fault_onlyForThatIdentifier() {
        _servidor->anadeFallo(
            *muestra::Fallo::lee(u"endpoint=team,id="_s + _equipo + u",status=500"_s));
        QCOMPARE(_http->post(u"/federacion/team"_s, "param_id_equipo=" + _equipo.toUtf8()).estado,
                 500);
        QCOMPARE(
            _http->post(u"/federacion/team"_s, "param_id_equipo=" + _otroEquipo.toUtf8()).estado,
            200);
    }

    // The first two matching requests use up the fault, and the third gets the normal reply
    // without any call to quitaFallos.
    void fault_onlyTheTimesGiven() {
        _servidor->anadeFallo(*muestra::Fallo::lee(u"endpoint=team,status=500,times=2"_s));
        const QByteArray cuerpo = "param_id_equipo=" + _equipo.toUtf8();
        QCOMPARE(_http->post(u"/federacion/team"_s, cuerpo).estado, 500);
        QCOMPARE(_http->post(u"/federacion/team"_s, cuerpo).estado, 500);
        QCOMPARE(_http->post(u"/federacion/team"_s, cuerpo).estado, 200);
    }

    // This delay belongs to the service and not to a fault, so it needs no endpoint and leaves the
    // status at 200.
    void generalDelay_delaysEveryReply() {
        _servidor->setRetrasoMs(250);
        const RespuestaHttp r = _http->post(u"/velmor/velmor.php?club=1057"_s, QByteArray());
        QCOMPARE(r.estado, 200);
        QVERIFY(r.ms >= 250);
    }

    // Drives the service through its control routes only, in an order that matters: add, list,
    // reject, clear, then delay.
    void control_addsAndClearsFaults() {
        const QString scorers = u"/federacion/scorers"_s;
        const QByteArray grupo = "param_id_grupo=" + _grupo.toUtf8();
        RespuestaHttp r = _http->post(u"/_control/fault"_s, "endpoint=scorers,status=500");
        QCOMPARE(r.estado, 200);
        QCOMPARE(_http->post(scorers, grupo).estado, 500);
        // The list gives each fault in the form it was sent, ended by a line break.
        QCOMPARE(_http->get(u"/_control/fault"_s).cuerpo,
                 QByteArray("endpoint=scorers,status=500\n"));

        // An unknown option is refused, and the reply names it so that the sender can find the
        // mistake.
        r = _http->post(u"/_control/fault"_s, "endpoint=scorers,explode");
        QCOMPARE(r.estado, 400);
        QVERIFY(r.cuerpo.contains("explode"));

        // ClienteHttp offers no DELETE, so a manager is used directly. It is declared before the
        // reply and so destroyed after it.
        QNetworkAccessManager red;
        std::unique_ptr<QNetworkReply> borra(
            red.deleteResource(QNetworkRequest(QUrl(_servidor->base() + u"/_control/fault"_s))));
        // Retries while running the event loop, without which the asynchronous request would make
        // no progress.
        QTRY_VERIFY(borra->isFinished());
        QCOMPARE(borra->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
        // The same request that gave 500 above shows that the faults were cleared.
        QCOMPARE(_http->post(scorers, grupo).estado, 200);

        // The body is the bare number of milliseconds; text that is not a number gets 400.
        QCOMPARE(_http->post(u"/_control/delay"_s, "200").estado, 200);
        QVERIFY(_http->post(scorers, grupo).ms >= 200);
        QCOMPARE(_http->post(u"/_control/delay"_s, "soon").estado, 400);
    }

    void executable_commandLineOptions() {
        // Port 0 lets the system choose a free port. The number must be read before close(), after
        // which it is no longer available, and the socket closed before the service can take the
        // port.
        QTcpServer libre;
        QVERIFY(libre.listen(QHostAddress::LocalHost, 0));
        const quint16 puerto = libre.serverPort();
        libre.close();

        QProcess servicio;
        servicio.setProcessChannelMode(QProcess::SeparateChannels);
        servicio.start(QStringLiteral(BURNALEDA_SAMPLE_SERVICE),
                       {u"--port"_s, QString::number(puerto), u"--fault"_s,
                        u"endpoint=team,status=500"_s, u"--delay-ms"_s, u"100"_s});
        QVERIFY(servicio.waitForStarted());
        QByteArray salida;
        // Each read empties the channel, so the pieces are gathered in case the address arrives
        // split. Its appearance is the sign that requests can be sent.
        QTRY_VERIFY_WITH_TIMEOUT((salida += servicio.readAllStandardError()).contains("127.0.0.1"),
                                 10000);
        ClienteHttp http(u"http://127.0.0.1:"_s + QString::number(puerto), true);
        const RespuestaHttp r =
            http.post(u"/federacion/team"_s, "param_id_equipo=" + _equipo.toUtf8());
        QCOMPARE(r.estado, 500);
        QVERIFY(r.ms >= 100);
        // The endpoint is matched by its whole name: a fault on team leaves teamTrajectory alone,
        // although the name begins the same way.
        QCOMPARE(http.post(u"/federacion/teamTrajectory"_s, "param_id_equipo=" + _equipo.toUtf8())
                     .estado,
                 200);
        servicio.terminate();
        QVERIFY(servicio.waitForFinished());

        // A fault that cannot be understood must end the program by itself, with exit code 2 and a
        // reason on standard error, instead of starting a service without it.
        QProcess mal;
        mal.start(QStringLiteral(BURNALEDA_SAMPLE_SERVICE),
                  {u"--port"_s, QString::number(puerto), u"--fault"_s, u"endpoint=teams,drop"_s});
        QVERIFY(mal.waitForFinished());
        QCOMPARE(mal.exitCode(), 2);
        QVERIFY(mal.readAllStandardError().contains("unknown endpoint"));
    }

private:
    // Generated once and only read afterwards; the services and the identifiers below are taken
    // from it.
    muestra::Temporada _temporada;
    QString _equipo, _otroEquipo, _grupo;
    std::unique_ptr<muestra::ServidorMuestra> _servidor;
    // Declared after the service, so that it is also destroyed first if cleanup has not run.
    std::unique_ptr<ClienteHttp> _http;
};

// Creates the application object that the event loops, sockets and processes in these tests rely
// on.
QTEST_MAIN(TestFallos)
#include "test_fallos.moc"
