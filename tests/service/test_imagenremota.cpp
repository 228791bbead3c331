/*
 * Runs descargaImagen against a scripted server and checks what comes back: the bytes of the body,
 * or an error text. Most tests give the server a script for one path, ask for that address, and
 * let espera turn the outcome into a value or an error. Addresses that must be refused are checked
 * by the server's request list staying empty. Where slowness matters the elapsed time is measured
 * too, because the idle limit and the overall deadline differ in when they end a download.
 */
#include "espera.h"
#include "service/imagenremota.h"
#include "servidorprueba.h"

#include <QElapsedTimer>
#include <QTest>

// Lets a Guion be a column of a QTest table, as descarga_failures_throw needs.
Q_DECLARE_METATYPE(Guion)

class TestImagenRemota : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void descarga_http_returnsBodyWithGet();
    // QTest pairs a table with its test by the _data suffix, so the two names have to change
    // together.
    void descarga_otherSchemes_refusedWithoutRequest_data();
    void descarga_otherSchemes_refusedWithoutRequest();
    void descarga_failures_throw_data();
    void descarga_failures_throw();
    void descarga_slowSteadyImage_arrivesWhole();
    void descarga_slowerThanOverallDeadline_timesOut();

private:
    // Made anew for each test and each table row, so the request list starts empty and the counts
    // hold.
    std::unique_ptr<ServidorPrueba> _servidor;
};

namespace {

Guion imagen(const QByteArray &bytes, int estado = 200) {
    Guion g = Guion::estadoHttp(estado, bytes);
    g.contentType = "image/png";
    return g;
}

} // namespace

void TestImagenRemota::init() {
    // The time bounds in the tests below rest on this second; changing it means working them out
    // again.
    fijaTiempoMaximoImagenMs(1000);
    _servidor = std::make_unique<ServidorPrueba>();
}

void TestImagenRemota::cleanup() {
    _servidor.reset();
}

void TestImagenRemota::descarga_http_returnsBodyWithGet() {
    // The 19 characters and the literal's closing zero make 20, so the body holds a zero byte that
    // must survive as well.
    const QByteArray bytes("\x89PNG\r\n\x1a\n not really", 20);
    _servidor->guion("/fotos/1.png", imagen(bytes));
    const auto r = espera(descargaImagen(_servidor->url(QStringLiteral("/fotos/1.png"))));
    QVERIFY2(r.ok(), qPrintable(r.error));
    QCOMPARE(*r.valor, bytes);
    QCOMPARE(_servidor->peticiones().size(), 1);
    QCOMPARE(_servidor->peticiones().first().metodo, QByteArray("GET"));
}

void TestImagenRemota::descarga_otherSchemes_refusedWithoutRequest_data() {
    QTest::addColumn<QString>("direccion");
    QTest::newRow("file") << "file:///etc/passwd";
    QTest::newRow("qrc") << "qrc:/assets/images/escudo.png";
    QTest::newRow("data") << "data:image/png;base64,iVBORw0KGgo=";
    QTest::newRow("ftp") << "ftp://127.0.0.1/1.png";
    QTest::newRow("relative") << "fotos/1.png";
    // The scheme is accepted here, but the host between the slashes is empty.
    QTest::newRow("no host") << "http:///fotos/1.png";
    QTest::newRow("empty") << "";
}

void TestImagenRemota::descarga_otherSchemes_refusedWithoutRequest() {
    QFETCH(QString, direccion);
    const auto r = espera(descargaImagen(direccion));
    QVERIFY(!r.ok());
    QCOMPARE(r.error, u"Dirección de imagen no admitida"_qs);
    QVERIFY(_servidor->peticiones().isEmpty());
}

void TestImagenRemota::descarga_failures_throw_data() {
    QTest::addColumn<Guion>("guion");
    QTest::addColumn<QString>("error");
    QTest::newRow("404 with an image body") << imagen("\x89PNG", 404) << "estado 404";
    QTest::newRow("500") << imagen("x", 500) << "estado 500";
    // One byte past the limit, the smallest body that must be refused.
    QTest::newRow("too large") << imagen(QByteArray(tamanoMaximoImagen + 1, 'x'))
                               << "demasiado grande";
    Guion cortar;
    cortar.accion = Guion::Accion::Cortar;
    // An empty expected text is contained in any error, so this row asks only that some error is
    // told.
    QTest::newRow("connection dropped") << cortar << "";
    Guion reiniciar = imagen(QByteArray(4000, 'x'));
    reiniciar.accion = Guion::Accion::Reiniciar;
    QTest::newRow("connection reset mid-body") << reiniciar << "";
    Guion callar;
    callar.accion = Guion::Accion::Callar;
    QTest::newRow("silent server") << callar << "no responde a tiempo";
}

void TestImagenRemota::descarga_failures_throw() {
    QFETCH(Guion, guion);
    QFETCH(QString, error);
    _servidor->guion("/fotos/1.png", guion);
    QElapsedTimer cronometro;
    cronometro.start();
    const auto r = espera(descargaImagen(_servidor->url(QStringLiteral("/fotos/1.png"))));
    const qint64 tardado = cronometro.elapsed();
    QVERIFY(!r.ok());
    QVERIFY(!r.error.isEmpty());
    QVERIFY2(r.error.contains(error), qPrintable(r.error));
    // None waits for the overall deadline (3 s): a silent server ends at the idle time-out (1 s).
    QVERIFY2(tardado < 2000, qPrintable(QString::number(tardado)));
}

namespace {

// A few bytes every quarter of a second, with 1 s of idle time allowed and 3 s in all.
Guion goteo(const QByteArray &bytes) {
    Guion g = imagen(bytes);
    g.accion = Guion::Accion::Gotear;
    g.bytesGoteo = 4;
    g.intervaloGoteoMs = 250;
    return g;
}

} // namespace

void TestImagenRemota::descarga_slowSteadyImage_arrivesWhole() {
    // 28 bytes in seven pieces: 1.75 s, longer than the idle time-out, within the deadline.
    const QByteArray bytes = QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(20, 'x');
    _servidor->guion("/fotos/1.png", goteo(bytes));
    QElapsedTimer cronometro;
    cronometro.start();
    const auto r = espera(descargaImagen(_servidor->url(QStringLiteral("/fotos/1.png"))));
    QVERIFY2(r.ok(), qPrintable(r.error));
    QCOMPARE(*r.valor, bytes);
    // Seven pieces have six gaps of 250 ms between them, 1500 ms even if the first leaves at once.
    QVERIFY(cronometro.elapsed() >= 1500);
}

void TestImagenRemota::descarga_slowerThanOverallDeadline_timesOut() {
    // 80 bytes would take 5 s: never idle, but cut at the 3 s deadline.
    _servidor->guion("/fotos/1.png", goteo(QByteArray(80, 'x')));
    QElapsedTimer cronometro;
    cronometro.start();
    const auto r = espera(descargaImagen(_servidor->url(QStringLiteral("/fotos/1.png"))));
    const qint64 tardado = cronometro.elapsed();
    QVERIFY(!r.ok());
    QCOMPARE(r.error, u"El servidor no responde a tiempo"_qs);
    // The whole body needs 20 pieces of 250 ms, so ending before 4.5 s shows a cut, and lasting
    // 2.8 s shows it was not the idle limit, whose error reads alike.
    QVERIFY2(tardado >= 2800 && tardado < 4500, qPrintable(QString::number(tardado)));
}

QTEST_GUILESS_MAIN(TestImagenRemota)
#include "test_imagenremota.moc"
