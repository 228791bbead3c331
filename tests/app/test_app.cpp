/*
 * Drives the window's page stack and the way from the club page to a team and back, with a local
 * server answering in place of the network. init() gives each test a new server, new preferences
 * and an empty velmor, and abreClub() then sets the club reply and opens Navegacion on it. The
 * ventana tests need only a Ventana with plain widgets. The size, the club record and the service
 * addresses are globals, so they are set again before use.
 */
#include "app/navegacion.h"
#include "app/ventana.h"
#include "club/club.h"
#include "club/paginaclub.h"
#include "core/compartido.h"
#include "core/preferencias.h"
#include "service/peticion.h"
#include "servidorprueba.h"
#include "widgets/tarjetapulsable.h"
#include "widgets/vistafutura.h"

#include <QApplication>
#include <QEventLoop>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

// The smallest reply with something to open: team 10 in group 100, the two ids that
// navegacion_clubToTeamAndBack expects in velmor.
const QByteArray unEquipo = R"([{"id_equipo":"10","nombre":"Burnaleda CF","competiciones":[
    {"id_grupo":"100","cmpnom":"Primera Regional - Grupo 2"}]}])";

} // namespace

class TestApp : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void ventana_stackPushReplacePop();
    void ventana_recordsSizeWhicheverPageIsOnTop();
    void navegacion_clubToTeamAndBack();
    void navegacion_errorCardOkEndsWithZero();

private:
    void abreClub(const Guion &g);

    std::unique_ptr<ServidorPrueba> _servidor;
    std::unique_ptr<QTemporaryDir> _dir;
    std::unique_ptr<Navegacion> _navegacion;
};

void TestApp::init() {
    _dir = std::make_unique<QTemporaryDir>();
    preferencias::fijaRuta(_dir->filePath(QStringLiteral("p.ini")));
    _servidor = std::make_unique<ServidorPrueba>();
    // Team loads started by a page opened here stop quietly.
    _servidor->responde([](const PeticionRecibida &p) {
        if (p.ruta == "/velmor/velmor.php")
            return Guion::json(unEquipo);
        return Guion::estadoHttp(404);
    });
    fijaDireccionClub(_servidor->url(QStringLiteral("/velmor/velmor.php")));
    fijaDireccionDatos(_servidor->url(QStringLiteral("/federacion")));
    velmor = Club();
}

void TestApp::cleanup() {
    // The window goes first, while the server its pages may still be asking exists. The folder
    // with the preferences goes last.
    _navegacion.reset();
    _servidor.reset();
    _dir.reset();
}

void TestApp::abreClub(const Guion &g) {
    // The script is set before Navegacion is built, so the first request already meets it. It
    // keeps its own copy of `g`, since requests can arrive after this function returns.
    _servidor->responde([g](const PeticionRecibida &p) {
        return p.ruta == "/velmor/velmor.php" ? g : Guion::estadoHttp(404);
    });
    _navegacion = std::make_unique<Navegacion>();
    _navegacion->ventana().show();
    QVERIFY(QTest::qWaitForWindowExposed(&_navegacion->ventana()));
    auto *vista = _navegacion->paginaClub()->findChild<VistaFutura *>();
    // Index 0 is the loading state. Leaving it covers both data and error, so the same wait serves
    // both callers.
    QTRY_VERIFY(vista->currentIndex() != 0);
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
    // The pointer turns null when the page is deleted, which may take a turn of the event loop,
    // hence the retrying check below.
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

void TestApp::ventana_recordsSizeWhicheverPageIsOnTop() {
    // Zeroed so that a size recorded earlier cannot pass for this window's.
    screenWidth = screenHeight = 0;
    Ventana ventana;
    ventana.push(new QWidget);
    ventana.resize(900, 700);
    ventana.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ventana));
    // Compared with the window's real size, as the platform may not grant the 900 by 700 asked
    // for.
    QCOMPARE(screenWidth, double(ventana.width()));
    QCOMPARE(screenHeight, double(ventana.height()));
    ventana.push(new QWidget);
    ventana.resize(640, 480);
    // The resize may arrive later, so the width is retried. The height can then be compared at
    // once.
    QTRY_COMPARE(screenWidth, 640.0);
    QCOMPARE(screenHeight, 480.0);
}

void TestApp::navegacion_clubToTeamAndBack() {
    abreClub(Guion::json(unEquipo));
    Ventana &ventana = _navegacion->ventana();
    auto tarjetas = _navegacion->paginaClub()->findChildren<TarjetaPulsable *>(u"equipo"_qs);
    QVERIFY(!tarjetas.isEmpty());
    tarjetas.first()->setFocus();
    QTest::keyClick(tarjetas.first(), Qt::Key_Return);
    QCOMPARE(ventana.paginas(), 2);
    QCOMPARE(velmor.idEquipo, u"10"_qs);
    QCOMPARE(velmor.idGrupo, u"100"_qs);
    QPointer<QWidget> equipo = ventana.paginaActual();
    QVERIFY(equipo != _navegacion->paginaClub());

    auto *atras = equipo->findChild<QToolButton *>(QStringLiteral("botonAtras"));
    QVERIFY(atras);
    QTest::mouseClick(atras, Qt::LeftButton);
    QCOMPARE(ventana.paginas(), 1);
    QCOMPARE(ventana.paginaActual(), _navegacion->paginaClub());
    QTRY_VERIFY(equipo.isNull());
}

void TestApp::navegacion_errorCardOkEndsWithZero() {
    // The body is a valid club reply, so the status alone must bring up the error card.
    abreClub(Guion::estadoHttp(500, unEquipo));
    auto *ok = _navegacion->paginaClub()->findChild<QPushButton *>(QStringLiteral("botonOk"));
    QVERIFY(ok);
    // The app's own loop is what OK ends; a loop of the test's stands for it.
    QEventLoop bucle;
    // The click waits for the loop to run, because an exit requested before exec() would not end
    // it.
    QTimer::singleShot(0, ok, [ok] { QTest::mouseClick(ok, Qt::LeftButton); });
    // If OK ends nothing, the loop stops after five seconds with 99, which cannot be taken for the
    // expected 0.
    QTimer::singleShot(5000, &bucle, [&bucle] { bucle.exit(99); });
    QCOMPARE(bucle.exec(), 0);
    QVERIFY(!_navegacion->ventana().isVisible());
}

QTEST_MAIN(TestApp)
#include "test_app.moc"
