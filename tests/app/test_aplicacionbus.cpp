/*
 * Exercises AplicacionBus over a private D-Bus daemon: claiming the app's name, a second start
 * that hands over to the first, the ver-partido action on an app in this process, and the same
 * action starting the app from nothing. initTestCase brings up the daemon and makes it this
 * process's session bus, which the tests after sinBus_comoHoy rely on. The process holds two
 * connections, sessionBus() to own the name and "otro" to call it as a foreign client would. The
 * name is shared by the tests, so cleanup() gives it back after each one.
 */
#include "app/aplicacionbus.h"
#include "app/navegacion.h"
#include "avisos/vigilante.h"
#include "club/club.h"
#include "core/ajustes.h"
#include "core/preferencias.h"
#include "espera.h"
#include "loquedejalaapp.h"
#include "match/paginapartido.h"
#include "service/almacen.h"
#include "service/peticion.h"
#include "servidoravisos.h"
#include "team/equipo.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

const QString interfaz = u"org.freedesktop.Application"_qs;

// Team 10, a favourite, and its stored list: match 7 with a kick-off (it has a page), match 8
// without one.
void guardaLista(const QString &rutaAlmacen, const QString &rutaPreferencias) {
    // Paths come before the write, since dejaLoDeLaApp is given no path of its own.
    almacen::fijaRuta(rutaAlmacen);
    preferencias::fijaRuta(rutaPreferencias);
    dejaLoDeLaApp(QJsonArray{partidoPrueba(u"7"_qs, u"2026-12-17 17:00:00"_qs),
                             partidoPrueba(u"8"_qs, u"2026-12-20"_qs)},
                  QDateTime::currentDateTimeUtc());
}

QDBusMessage accion(const QString &nombre, const QVariantList &parametro) {
    QDBusMessage m = QDBusMessage::createMethodCall(
        ajustes::idAplicacion(), ajustes::rutaBusAplicacion(), interfaz, u"ActivateAction"_qs);
    // The list travels as a single argument, so an empty `parametro` still sends an empty array
    // and ActivateAction keeps its three arguments: name, parameters and platform data, here an
    // empty map.
    m << nombre << QVariant::fromValue(parametro) << QVariantMap();
    return m;
}

// A call on `bus` answered while the event loop runs: the app may be in this very process.
QDBusMessage llama(const QDBusConnection &bus, const QDBusMessage &m, int ms = 10000) {
    QDBusPendingCallWatcher w(bus.asyncCall(m, ms));
    // The wait lasts a second longer than the call's own limit, 11000 ms against 10000 by default,
    // so a call nobody answers finishes first and reply() holds the time-out error.
    esperaHasta([&] { return w.isFinished(); }, ms + 1000);
    return w.reply();
}

// Looks through every widget of the process, so it needs no knowledge of the dialog's parent.
// Visibility counts too, because a closed dialog can exist until the event loop deletes it.
bool dialogoSinDetallesAbierto() {
    for (QWidget *w : QApplication::allWidgets())
        if (w->objectName() == u"textoNoPartido" && w->isVisible())
            return true;
    return false;
}

} // namespace

class TestAplicacionBus final : public QObject {
    Q_OBJECT

    BusPrivado _bus;
    QTemporaryDir _dir;
    // Another client of the bus: the desktop, a second start, the windowless watch.
    QDBusConnection otro() { return QDBusConnection(u"otro"_qs); }

    // Starts from this process's environment and overwrites the entries that would lead the child
    // to the user's own session, display, settings or cache.
    QProcessEnvironment entornoHijo() const {
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert(u"DBUS_SESSION_BUS_ADDRESS"_qs, _bus.direccion());
        e.insert(u"QT_QPA_PLATFORM"_qs, u"offscreen"_qs);
        e.insert(u"XDG_CONFIG_HOME"_qs, _dir.filePath(u"config"_qs));
        e.insert(u"XDG_CACHE_HOME"_qs, _dir.filePath(u"cache"_qs));
        return e;
    }

    // Undoes a claim of the name. Both calls do nothing harmful when nothing is registered, so it
    // can also run after a test that never claimed it.
    void sueltaNombre() {
        QDBusConnection::sessionBus().unregisterObject(ajustes::rutaBusAplicacion());
        QDBusConnection::sessionBus().unregisterService(ajustes::idAplicacion());
    }

private Q_SLOTS:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(_dir.isValid());
        // What the bus starts for the app's name: the app, with the test's probe, in the test's
        // folders.
        const QString orden = u"/usr/bin/env QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME="_qs +
                              _dir.filePath(u"config"_qs) + u" XDG_CACHE_HOME="_qs +
                              _dir.filePath(u"cache"_qs) + u' ' + QStringLiteral(PROGRAMA_SONDA);
        // The daemon starts this command, not the test, so entornoHijo() does not reach it and
        // `orden` has to carry its own variables.
        QVERIFY2(_bus.arranca({}, {{ajustes::idAplicacion(), orden}}),
                 "dbus-daemon (package dbus) is needed");
        // Qt connects sessionBus() once and keeps that connection, so the address must be in place
        // before the call on the next line.
        qputenv("DBUS_SESSION_BUS_ADDRESS", _bus.direccion().toUtf8());
        QVERIFY(QDBusConnection::sessionBus().isConnected());
        // A connection of its own name has its own unique name on the bus, so calls from it pass
        // through the daemon instead of staying within the owner's connection.
        QVERIFY(QDBusConnection::connectToBus(_bus.direccion(), u"otro"_qs).isConnected());
        fijaDireccionClub(u"http://127.0.0.1:9/velmor/velmor.php"_qs);
        fijaDireccionDatos(u"http://127.0.0.1:9/federacion"_qs);
        preferencias::fijaRuta(_dir.filePath(u"preferencias.ini"_qs));
    }

    void cleanupTestCase() {
        QDBusConnection::disconnectFromBus(u"otro"_qs);
        _bus.para();
        almacen::fijaRuta({});
    }

    // Runs after each test and each data row, even when a check failed and the function returned
    // early, so a name still held does not spoil the next claim.
    void cleanup() {
        sueltaNombre();
        almacen::esperaEscrituras();
    }

    void sinBus_comoHoy() {
        AplicacionBus aplicacion;
        // No connection was opened as "ninguno", so this object is a disconnected one.
        QCOMPARE(aplicacion.reclama(QDBusConnection(u"ninguno"_qs)),
                 AplicacionBus::Arranque::SinBus);
    }

    // The installed program started while this process holds the name: it hands over its
    // activation token and ends with 0, and no second name owner ever appears.
    void segundaVez_activaLaPrimeraYTermina() {
        AplicacionBus aplicacion;
        QCOMPARE(aplicacion.reclama(QDBusConnection::sessionBus()),
                 AplicacionBus::Arranque::Primera);
        // The spy is attached before the child starts, so an early activation is not missed.
        QSignalSpy activada(&aplicacion, &AplicacionBus::activada);

        QProcess segunda;
        QProcessEnvironment e = entornoHijo();
        e.insert(u"XDG_ACTIVATION_TOKEN"_qs, u"ficha-de-prueba"_qs);
        segunda.setProcessEnvironment(e);
        segunda.start(QStringLiteral(PROGRAMA_APP), {});
        QVERIFY(segunda.waitForStarted());
        // waitForFinished() would block the event loop, and the child's call to the name held here
        // could go unanswered. This wait keeps the loop running.
        QVERIFY(esperaHasta([&] { return segunda.state() == QProcess::NotRunning; }, 20000));
        // An exit code means something only after a normal exit, so the status is checked first.
        QCOMPARE(segunda.exitStatus(), QProcess::NormalExit);
        QCOMPARE(segunda.exitCode(), 0);
        QCOMPARE(activada.size(), 1);
        QCOMPARE(activada.first().first().toString(), u"ficha-de-prueba"_qs);
        // baseService() is the unique name of this process's connection. Finding it as the owner
        // shows that the child took nothing over.
        QCOMPARE(otro().interface()->serviceOwner(ajustes::idAplicacion()).value(),
                 QDBusConnection::sessionBus().baseService());
    }

    void verPartido_data() {
        QTest::addColumn<QString>("accion");
        QTest::addColumn<QVariantList>("parametro");
        QTest::addColumn<QString>("partidoAbierto");
        QTest::addColumn<bool>("dialogo");
        // Each parameter of an action is a D-Bus variant, hence the QDBusVariant around the text.
        const auto texto = [](const QString &t) { return QVariant::fromValue(QDBusVariant(t)); };
        QTest::newRow("conocido") << u"ver-partido"_qs << QVariantList{texto(u"7"_qs)} << u"7"_qs
                                  << false;
        QTest::newRow("sin hora, sin detalles")
            << u"ver-partido"_qs << QVariantList{texto(u"8"_qs)} << QString() << true;
        QTest::newRow("desconocido")
            << u"ver-partido"_qs << QVariantList{texto(u"999"_qs)} << QString() << true;
        // The integer 7 would name a stored match if it were turned into text. The row requires
        // that it opens nothing.
        QTest::newRow("número, no texto")
            << u"ver-partido"_qs << QVariantList{QVariant::fromValue(QDBusVariant(7))} << QString()
            << false;
        QTest::newRow("sin parámetro") << u"ver-partido"_qs << QVariantList{} << QString() << false;
        QTest::newRow("texto vacío")
            << u"ver-partido"_qs << QVariantList{texto(QString())} << QString() << false;
        // Match 7 alone opens its page, so this row shows that a surplus parameter voids the call
        // rather than being dropped.
        QTest::newRow("dos parámetros")
            << u"ver-partido"_qs << QVariantList{texto(u"7"_qs), texto(u"8"_qs)} << QString()
            << false;
        QTest::newRow("otra acción")
            << u"borra-todo"_qs << QVariantList{texto(u"7"_qs)} << QString() << false;
    }

    // The action on the app running in this process: the match's page on top, the dialog of a
    // match without details, or nothing; the call is answered in every case.
    void verPartido() {
        QFETCH(QString, accion);
        QFETCH(QVariantList, parametro);
        QFETCH(QString, partidoAbierto);
        QFETCH(bool, dialogo);
        QTemporaryDir dir;
        guardaLista(dir.filePath(u"respuestas.sqlite"_qs), dir.filePath(u"preferencias.ini"_qs));
        // A fresh record, so an idPartido left by an earlier row cannot satisfy the comparison
        // below.
        tuEquipo = std::make_shared<Equipo>();

        auto *aplicacion = new AplicacionBus;
        QCOMPARE(aplicacion->reclama(QDBusConnection::sessionBus()),
                 AplicacionBus::Arranque::Primera);
        auto navegacion = std::make_unique<Navegacion>();
        // Navegacion becomes the owner of the bus object, so navegacion.reset() at the end deletes
        // both.
        aplicacion->setParent(navegacion.get());
        navegacion->atiende(aplicacion);

        // The local `accion` hides the function of that name, hence the `::`.
        const QDBusMessage r = llama(otro(), ::accion(accion, parametro));
        QCOMPARE(r.type(), QDBusMessage::ReplyMessage);
        // The reply may come before the page or dialog does. The wait is a fixed one because
        // several rows expect nothing to appear, which leaves no condition to wait for.
        QTest::qWait(50);
        auto *pagina = qobject_cast<PaginaPartido *>(navegacion->ventana().paginaActual());
        // Only "conocido" names a page to open. In the other rows the cast must give null,
        // whatever page is on top.
        QCOMPARE(pagina != nullptr, !partidoAbierto.isEmpty());
        if (pagina)
            QCOMPARE(tuEquipo->idPartido, partidoAbierto);
        QCOMPARE(dialogoSinDetallesAbierto(), dialogo);
        QVERIFY(navegacion->ventana().isVisible());
        navegacion.reset();
    }

    // No app running: the bus starts it for the action, and the match opens in its window.
    void verPartido_arrancaLaApp() {
        // These paths lie under the XDG folders set in `orden`, so the app the bus starts finds
        // what is written here.
        guardaLista(_dir.filePath(u"cache/burnaleda/burnaleda/respuestas.sqlite"_qs),
                    _dir.filePath(u"config/burnaleda/burnaleda/preferencias.ini"_qs));
        // With an owner present the daemon would deliver the call to it and start nothing.
        QVERIFY(!otro().interface()->isServiceRegistered(ajustes::idAplicacion()).value());
        // The daemon holds the call until the new process takes the name, so the longer limit also
        // covers the program's start.
        const QDBusMessage r = llama(
            otro(), accion(u"ver-partido"_qs, {QVariant::fromValue(QDBusVariant(u"7"_qs))}), 20000);
        QCOMPARE(r.type(), QDBusMessage::ReplyMessage);
        const auto pregunta = [this](const QString &metodo) {
            return llama(otro(),
                         QDBusMessage::createMethodCall(ajustes::idAplicacion(), u"/prueba"_qs,
                                                        u"es.burnaleda.Prueba"_qs, metodo))
                .arguments()
                .value(0);
        };
        QVERIFY(esperaHasta([&] { return pregunta(u"Pagina"_qs) == u"PaginaPartido"_qs; }));
        QCOMPARE(pregunta(u"Partido"_qs).toString(), u"7"_qs);

        // An unknown match in the same window: the dialog, and the app keeps running.
        QCOMPARE(
            llama(otro(), accion(u"ver-partido"_qs, {QVariant::fromValue(QDBusVariant(u"5"_qs))}))
                .type(),
            QDBusMessage::ReplyMessage);
        // The stored list has matches 7 and 8 only, so 5 is unknown.
        QVERIFY(esperaHasta([&] { return pregunta(u"DialogoSinDetalles"_qs).toBool(); }));
        // The reply is ignored, as the process may be gone before it answers. The name leaving the
        // bus is the proof that it ended.
        llama(otro(), QDBusMessage::createMethodCall(ajustes::idAplicacion(), u"/prueba"_qs,
                                                     u"es.burnaleda.Prueba"_qs, u"Termina"_qs));
        QVERIFY(esperaHasta(
            [&] {
                return !otro().interface()->isServiceRegistered(ajustes::idAplicacion()).value();
            },
            10000));
    }
};

QTEST_MAIN(TestAplicacionBus)
#include "test_aplicacionbus.moc"
