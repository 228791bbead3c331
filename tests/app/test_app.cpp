#include "app/ventana.h"
#include "core/errores.h"
#include "widgets/tema.h"
#include "widgets/vistafutura.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

#include <QCoroTimer>

using namespace std::chrono_literals;

namespace {

QCoro::Task<int> tras(std::chrono::milliseconds espera, int valor) {
    co_await QCoro::sleepFor(espera);
    co_return valor;
}

QCoro::Task<int> fallaTras(std::chrono::milliseconds espera, ErrorCarga error) {
    co_await QCoro::sleepFor(espera);
    throw error;
}

} // namespace

class TestApp : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void textoError_rendersByKind_data();
    void textoError_rendersByKind();
    void vistaFutura_showsOnlyNewestLoad();
    void vistaFutura_newestErrorReplacesData();
    void vistaFutura_staleErrorIsIgnored();
    void ventana_stackPushReplacePop();
    void tema_isDarkWhateverTheDesktop();
};

void TestApp::textoError_rendersByKind_data() {
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("esperado");
    auto texto = [](auto error) { return textoError(std::make_exception_ptr(error)); };
    QTest::newRow("raised with a message")
        << texto(Excepcion(QStringLiteral("Servidor de datos del equipo no disponible")))
        << "Exception: Servidor de datos del equipo no disponible";
    QTest::newRow("transport error reads as itself")
        << texto(ErrorRed(QStringLiteral("Connection refused"))) << "Connection refused";
    QTest::newRow("standard exception") << texto(std::runtime_error("roto")) << "roto";
}

void TestApp::textoError_rendersByKind() {
    QFETCH(QString, texto);
    QFETCH(QString, esperado);
    QCOMPARE(texto, esperado);
}

void TestApp::vistaFutura_showsOnlyNewestLoad() {
    VistaFutura vista;
    auto *datos = new QLabel;
    vista.fijaDatos(datos);
    QList<int> vistos;
    vista.sigue(tras(150ms, 1), [&](int v) { vistos << v; });
    vista.sigue(tras(20ms, 2), [&](int v) {
        vistos << v;
        vista.muestraDatos();
    });
    QCOMPARE(vista.currentIndex(), 0); // loading
    QTRY_COMPARE(vistos, QList<int>{2});
    QTest::qWait(250);
    QCOMPARE(vistos, QList<int>{2});
    QCOMPARE(vista.currentWidget(), datos);
}

void TestApp::vistaFutura_newestErrorReplacesData() {
    VistaFutura vista;
    vista.muestraDatos();
    vista.sigue(fallaTras(10ms, Excepcion(QStringLiteral("Servidor de datos del equipo no "
                                                         "disponible"))),
                [](int) { QFAIL("no data expected"); });
    QTRY_COMPARE(vista.textoError(), u"Exception: Servidor de datos del equipo no disponible"_qs);
    QVERIFY(vista.currentWidget()->objectName() == u"textoError");
}

void TestApp::vistaFutura_staleErrorIsIgnored() {
    VistaFutura vista;
    int completados = 0;
    vista.sigue(fallaTras(100ms, ErrorRed(QStringLiteral("tarde"))), [](int) {});
    vista.sigue(tras(10ms, 7), [&](int) { ++completados; });
    QTRY_COMPARE(completados, 1);
    QTest::qWait(200);
    QVERIFY(vista.textoError().isEmpty());
}

void TestApp::ventana_stackPushReplacePop() {
    Ventana ventana;
    QCOMPARE(ventana.windowTitle(), u"Burnaleda CF"_qs);
    auto *inicio = new QWidget;
    auto *equipo = new QWidget;
    auto *otro = new QWidget;
    ventana.push(inicio);
    ventana.push(equipo);
    QCOMPARE(ventana.paginaActual(), equipo);
    QPointer<QWidget> reemplazado(equipo);
    ventana.replaceTop(otro);
    QCOMPARE(ventana.paginas(), 2);
    QCOMPARE(ventana.paginaActual(), otro);
    QTRY_VERIFY(reemplazado.isNull());
    ventana.pop();
    QCOMPARE(ventana.paginaActual(), inicio);
    ventana.pop(); // the home page stays
    QCOMPARE(ventana.paginaActual(), inicio);
}

void TestApp::tema_isDarkWhateverTheDesktop() {
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    QPalette claro;
    claro.setColor(QPalette::Window, Qt::white);
    claro.setColor(QPalette::WindowText, Qt::black);
    app->setPalette(claro);
    aplicaTema(*app);
    const QPalette p = QApplication::palette();
    QVERIFY(p.color(QPalette::Window).lightness() < 80);
    QVERIFY(p.color(QPalette::WindowText).lightness() > 200);
    QCOMPARE(p.color(QPalette::Highlight).rgba(), 0xFFFFEB3Bu);
    QCOMPARE(colorResaltado.rgba(), 0xFFFFEB3Bu);
    QCOMPARE(sectionStyle().tamano, 24);
    QCOMPARE(sectionParStyle().tamano, 18);
    QCOMPARE(subsectionParStyle().tamano, 0);
}

QTEST_MAIN(TestApp)
#include "test_app.moc"
