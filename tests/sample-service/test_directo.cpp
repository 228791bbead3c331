// The season's day as it goes by: results published during the day, a kick-off that moves,
// on the service's own clock, fast when asked.
#include "clientehttp.h"
#include "directo.h"
#include "generador.h"
#include "json.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// A Sunday with the next weekend's league matches in the coming week.
const QDate domingo(2027, 1, 10);

// The match's line in its home team's list: result and date as the app reads them.
QJsonObject linea(const muestra::Temporada &t, const QString &id) {
    const muestra::Partido *p = t.partido(id);
    const QJsonArray lista =
        QJsonDocument::fromJson(muestra::json::teamTrajectory(t, p->local)).array();
    for (const QJsonValue &v : lista)
        if (v[u"id_partido"_s].toString() == id)
            return v.toObject();
    return {};
}

} // namespace

class TestDirecto final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void resultsComeDuringTheDay_andAKickOffMoves() {
        muestra::Temporada t = muestra::generaTemporada(muestra::semillaPorDefecto, domingo);
        // In the evening: every match of the day has kicked off, none has its result yet.
        const QDateTime inicio(domingo, QTime(20, 0));
        muestra::Directo d(t, inicio, 1);
        QVERIFY(d.publicaciones().size() >= 2);
        QVERIFY(!d.partidoMovido().isEmpty());

        // Every result is hidden until its time, then shown as generated.
        for (const auto &p : d.publicaciones()) {
            QVERIFY(p.momento >= inicio.addSecs(5 * 60));
            d.aplica(p.momento.addSecs(-1));
            QCOMPARE(linea(t, p.partido)[u"resultado_local"_s].toString(), u"-1"_s);
            QVERIFY(!t.partido(p.partido)->finalizado());
            d.aplica(p.momento);
            QVERIFY(t.partido(p.partido)->finalizado());
            QVERIFY(linea(t, p.partido)[u"resultado_local"_s].toString() != u"-1"_s);
        }
        // The club's results that were due before the start come one by one, 5 minutes apart.
        QCOMPARE(d.publicaciones().at(1).momento.toSecsSinceEpoch() -
                     d.publicaciones().at(0).momento.toSecsSinceEpoch(),
                 5 * 60);

        const QString movido = d.partidoMovido();
        d.aplica(d.momentoCambio().addSecs(-1));
        const QString antes = linea(t, movido)[u"fecha"_s].toString();
        d.aplica(d.momentoCambio());
        const QString despues = linea(t, movido)[u"fecha"_s].toString();
        QCOMPARE(d.momentoCambio(), inicio.addSecs(10 * 60));
        QVERIFY(antes.startsWith(t.partido(movido)->fecha.toString(Qt::ISODate)));
        QCOMPARE(QTime::fromString(despues.mid(11), u"HH:mm:ss"_s),
                 QTime::fromString(antes.mid(11), u"HH:mm:ss"_s).addSecs(3600));
    }

    // In the morning, a result comes 110 minutes after its kick-off.
    void resultComesAfterTheMatch() {
        muestra::Temporada t = muestra::generaTemporada(muestra::semillaPorDefecto, domingo);
        const muestra::Directo d(t, QDateTime(domingo, QTime(8, 0)), 1);
        QVERIFY(!d.publicaciones().isEmpty());
        for (const auto &p : d.publicaciones()) {
            const QTime hora = t.partido(p.partido)->hora;
            QCOMPARE(p.momento, QDateTime(domingo, hora).addSecs(110 * 60));
        }
    }

    // The executable on a clock 600 times as fast: the move, due 10 minutes after the start,
    // comes within a second or two.
    void executable_fastClock() {
        const QStringList dia{u"--hoy"_s, domingo.toString(Qt::ISODate), u"--hora"_s,
                              u"09:00"_s, u"--reloj-rapido"_s,           u"600"_s};
        QProcess resumen;
        resumen.start(QStringLiteral(BURNALEDA_SAMPLE_SERVICE), QStringList{u"--summary"_s} + dia);
        QVERIFY(resumen.waitForFinished());
        const QString texto = QString::fromUtf8(resumen.readAllStandardOutput());
        const QRegularExpressionMatch m =
            QRegularExpression(
                u"match (\\d+) \\((\\d+) v \\d+\\) on \\S+ moves from (\\S+) to (\\S+) at 09:10"_s)
                .match(texto);
        QVERIFY2(m.hasMatch(), qPrintable(texto));

        QTcpServer libre;
        QVERIFY(libre.listen(QHostAddress::LocalHost, 0));
        const quint16 puerto = libre.serverPort();
        libre.close();
        QProcess servicio;
        servicio.start(QStringLiteral(BURNALEDA_SAMPLE_SERVICE),
                       QStringList{u"--port"_s, QString::number(puerto)} + dia);
        QVERIFY(servicio.waitForStarted());
        QByteArray salida;
        QTRY_VERIFY_WITH_TIMEOUT((salida += servicio.readAllStandardError()).contains("127.0.0.1"),
                                 10000);
        ClienteHttp http(u"http://127.0.0.1:"_s + QString::number(puerto), true);
        const auto hora = [&] {
            const RespuestaHttp r = http.post(u"/federacion/teamTrajectory"_s,
                                              "param_id_equipo=" + m.captured(2).toUtf8());
            const QJsonArray lista =
                QJsonDocument::fromJson(r.cuerpo).object()[u"datos"_s].toArray();
            for (const QJsonValue &v : lista)
                if (v[u"id_partido"_s].toString() == m.captured(1))
                    return v[u"fecha"_s].toString().mid(11, 5);
            return QString();
        };
        QCOMPARE(hora(), m.captured(3));
        QTRY_COMPARE_WITH_TIMEOUT(hora(), m.captured(4), 10000);
        servicio.terminate();
        QVERIFY(servicio.waitForFinished());
    }
};

QTEST_GUILESS_MAIN(TestDirecto)
#include "test_directo.moc"
