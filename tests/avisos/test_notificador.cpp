#include "avisos/notificador.h"
#include "core/reloj.h"
#include "espera.h"
#include "service/almacen.h"
#include "servidoravisos.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// The interface has the same name as the service, which is why calls below pass nombreServicio
// twice.
const QString nombreServicio = u"org.freedesktop.Notifications"_qs;
const QString rutaServicio = u"/org/freedesktop/Notifications"_qs;

using Tipo = CambioPartido::Tipo;

CambioPartido cambio(const QString &idPartido, const QString &marcador = u"2\u20131"_qs,
                     Tipo tipo = Tipo::Resultado) {
    // The key and text keep the form of a result whatever tipo says, so a test that varies tipo
    // changes nothing else.
    CambioPartido c;
    c.tipo = tipo;
    c.idEquipo = u"10"_qs;
    c.equipoClub = u"Juvenil A"_qs;
    c.fila.idPartido = idPartido;
    c.fila.competicion = u"Liga Juvenil"_qs;
    c.clave = u"resultado|"_qs + idPartido + u'|' + marcador;
    c.texto = u"Resultado: Burnaleda CF "_qs + marcador + u" Rival "_qs + idPartido;
    return c;
}

} // namespace

class TestNotificador final : public QObject {
    Q_OBJECT

    BusPrivado _bus;
    // A new directory for each test keeps recorded keys apart: many tests send "resultado|7|2–1",
    // and a key left by one would already be known in the next.
    std::unique_ptr<QTemporaryDir> _dir;
    std::unique_ptr<ServidorNotificaciones> _servidor;
    int _conexiones = 0;
    QString _conexionServidor;

    // A stand-in of the test's own, on a connection of its own, owning the name.
    bool sirve(ServidorNotificaciones &servidor, QString &nombreConexion) {
        // The object is registered before the name is claimed: from the moment the bus shows an
        // owner, a call may arrive and has to find the object there. The && chain stops at the
        // first step that fails.
        nombreConexion = u"servidor-"_qs + QString::number(++_conexiones);
        QDBusConnection c = QDBusConnection::connectToBus(_bus.direccion(), nombreConexion);
        return c.isConnected() &&
               c.registerObject(rutaServicio, &servidor,
                                QDBusConnection::ExportAllSlots |
                                    QDBusConnection::ExportAllSignals) &&
               c.registerService(nombreServicio);
    }

    QDBusConnection servidorBus() const { return QDBusConnection(_conexionServidor); }

    static QString propietario() {
        // With no owner the reply is an error and its value an empty string, which the tests read
        // as nobody serving the name.
        return QDBusConnection::sessionBus().interface()->serviceOwner(nombreServicio).value();
    }

    // Sends one notice and waits for its call to end; whether it was shown.
    static bool notificaYEspera(Notificador &n, const CambioPartido &c, int ms = 5000) {
        // The spy must exist before notifica, or a signal sent straight away would be missed.
        QSignalSpy enviadas(&n, &Notificador::enviada);
        n.notifica(c);
        // Running out of time also returns false, so a false result alone does not tell a failed
        // call from one without an answer.
        if (!esperaHasta([&] { return enviadas.size() == 1; }, ms))
            return false;
        return enviadas.first().first().toBool();
    }

private Q_SLOTS:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY2(_bus.arranca(QStringLiteral(SERVIDOR_AVISOS)),
                 "dbus-daemon (package dbus) is needed");
        // The address has to be set before the first use of sessionBus(), which opens its
        // connection once and keeps it for the whole process. Set later, the tests would talk to
        // the user's own desktop.
        qputenv("DBUS_SESSION_BUS_ADDRESS", _bus.direccion().toUtf8());
        QVERIFY(QDBusConnection::sessionBus().isConnected());
        // The time is fixed at 18:00 UTC so that results do not depend on the day of the run.
        reloj::fija(QDateTime(QDate(2026, 12, 20), QTime(18, 0), QTimeZone::utc()));
    }

    void cleanupTestCase() {
        _bus.para();
        almacen::fijaRuta({});
        reloj::fija({});
    }

    void init() {
        _dir = std::make_unique<QTemporaryDir>();
        almacen::fijaRuta(_dir->filePath(u"respuestas.sqlite"_qs));
        _bus.permiteArranque(false);
        _servidor = std::make_unique<ServidorNotificaciones>();
        QVERIFY(sirve(*_servidor, _conexionServidor));
    }

    void cleanup() {
        // Pending writes have to finish while their directory still exists, since the next init
        // replaces it.
        almacen::esperaEscrituras();
        // Closing the connection gives up the service name before the object behind it is
        // destroyed.
        QDBusConnection::disconnectFromBus(_conexionServidor);
        _servidor.reset();
        // The stand-in the bus started, if any.
        if (!propietario().isEmpty())
            QDBusConnection::sessionBus().call(QDBusMessage::createMethodCall(
                nombreServicio, rutaServicio, nombreServicio, u"Termina"_qs));
        // The next init claims the name, which fails while somebody still owns it.
        QVERIFY(esperaHasta([] { return propietario().isEmpty(); }));
    }

    // A desktop whose notification service the bus starts on demand, as dunst's package has it.
    void sinServidor_elBusLoArranca() {
        QDBusConnection::disconnectFromBus(_conexionServidor);
        QVERIFY(esperaHasta([] { return propietario().isEmpty(); }));
        _bus.permiteArranque(true);
        Notificador notificador;
        QVERIFY(notificaYEspera(notificador, cambio(u"7"_qs)));
        // Keys are written in the background, so the test waits for them before it reads the
        // store.
        almacen::esperaEscrituras();
        QVERIFY(almacen::avisado(u"resultado|7|2\u20131"_qs));

        // The started service is another process, so what it received has to be asked for over the
        // bus; _servidor saw nothing of it.
        QDBusMessage pregunta = QDBusMessage::createMethodCall(nombreServicio, rutaServicio,
                                                               nombreServicio, u"Resumenes"_qs);
        const QDBusReply<QStringList> resumenes = QDBusConnection::sessionBus().call(pregunta);
        QVERIFY(resumenes.isValid());
        QCOMPARE(resumenes.value(), QStringList{cambio(u"7"_qs).texto});
        const QDBusReply<uint> pid =
            QDBusConnection::sessionBus().interface()->servicePid(nombreServicio);
        QVERIFY(pid.isValid());
        QVERIFY(pid.value() != uint(QCoreApplication::applicationPid()));
    }

    // No service and none to start: nothing shown, nothing kept as told, and no wait.
    void sinServidorNiArranque_fallaEnSeguida() {
        QDBusConnection::disconnectFromBus(_conexionServidor);
        QVERIFY(esperaHasta([] { return propietario().isEmpty(); }));
        Notificador notificador;
        QElapsedTimer crono;
        crono.start();
        QVERIFY(!notificaYEspera(notificador, cambio(u"7"_qs)));
        // notificaYEspera also returns false after its 5000 ms run out. Ending in under 3000 shows
        // that the failure was reported and not just waited for.
        QVERIFY(crono.elapsed() < 3000);
        QVERIFY(!almacen::avisado(u"resultado|7|2\u20131"_qs));
    }

    void sinBus_nadaFalla() {
        // No connection was ever opened under this name, so the notifier gets one that is not
        // connected.
        Notificador notificador(QDBusConnection(u"ninguna"_qs));
        QVERIFY(!notificaYEspera(notificador, cambio(u"7"_qs)));
    }

    // A failed call waits for the next check; only the call that shows it records it.
    void llamadaFallida_seReintentaYSeAnotaAlMostrarse() {
        // The first call fails and the following ones succeed.
        _servidor->fallos = 1;
        Notificador notificador;
        QVERIFY(!notificaYEspera(notificador, cambio(u"7"_qs)));
        almacen::esperaEscrituras();
        QVERIFY(!almacen::avisado(u"resultado|7|2\u20131"_qs));

        // A new spy counts from zero, so the failed first try is not mixed up with this one.
        QSignalSpy enviadas(&notificador, &Notificador::enviada);
        notificador.reintenta();
        QVERIFY(esperaHasta([&] { return enviadas.size() == 1; }));
        QCOMPARE(enviadas.first().first().toBool(), true);
        // The failed call is in the list too: one that failed and one that was shown.
        QCOMPARE(_servidor->llamadas.size(), 2);
        QCOMPARE(_servidor->llamadas.last().resumen, cambio(u"7"_qs).texto);
        almacen::esperaEscrituras();
        QVERIFY(almacen::avisado(u"resultado|7|2\u20131"_qs));
        // Shown: nothing left to try again.
        notificador.reintenta();
        // That no call comes can only be seen by waiting for a while.
        QTest::qWait(400);
        QCOMPARE(_servidor->llamadas.size(), 2);
    }

    // Three tries more at most, then a line on stderr and no more.
    void llamadaQueSiempreFalla_seDejaTrasTresReintentos() {
        // More failures than calls made here, so no try can succeed.
        _servidor->fallos = 100;
        Notificador notificador;
        QSignalSpy enviadas(&notificador, &Notificador::enviada);
        notificador.notifica(cambio(u"7"_qs));
        QVERIFY(esperaHasta([&] { return enviadas.size() == 1; }));
        const QByteArray linea =
            "Aviso no entregado tras 4 intentos: " + cambio(u"7"_qs).texto.toUtf8();
        // This must come before the last try, which writes the line. QTest also fails the test if
        // the message never arrives.
        QTest::ignoreMessage(QtWarningMsg, linea.constData());
        // The notice made one call at first, so the three retries bring the count to 2, 3 and 4.
        // Waiting for each one keeps a retry from starting while the previous call is still open.
        for (int i = 2; i <= 4; ++i) {
            notificador.reintenta();
            QVERIFY(esperaHasta([&] { return enviadas.size() == i; }));
        }
        // A fifth try must not happen: both counts stay at 4, and the key stays unrecorded because
        // nothing was shown.
        notificador.reintenta();
        QTest::qWait(400);
        QCOMPARE(enviadas.size(), 4);
        QCOMPARE(_servidor->llamadas.size(), 4);
        QVERIFY(!almacen::avisado(u"resultado|7|2\u20131"_qs));
    }

    // A service that answers after the bus's usual wait: the notice is shown, and the id that
    // comes late still opens its match.
    void idTardio_suAccionAbreElPartido() {
        // The answer takes 8.5 seconds, longer than the default 5 that notificaYEspera waits,
        // hence the 15 seconds below.
        _servidor->retrasoMs = 8500;
        Notificador notificador;
        QSignalSpy ver(&notificador, &Notificador::verPartido);
        QVERIFY(notificaYEspera(notificador, cambio(u"7"_qs), 15000));
        // The slow answer must not lead to a second call, which would show the notice twice.
        QCOMPARE(_servidor->llamadas.size(), 1);
        Q_EMIT _servidor->ActionInvoked(_servidor->llamadas.first().id, u"default"_qs);
        QVERIFY(esperaHasta([&] { return ver.size() == 1; }));
        QCOMPARE(ver.first().first().value<CambioPartido>().fila.idPartido, u"7"_qs);
    }

    // Another program sends ActionInvoked with our id: nothing opens; the owner's does.
    void senalDeOtraConexion_seIgnora() {
        Notificador notificador;
        QSignalSpy ver(&notificador, &Notificador::verPartido);
        QVERIFY(notificaYEspera(notificador, cambio(u"7"_qs)));
        const uint id = _servidor->llamadas.first().id;

        // The intruder is on the same bus but does not own the service name.
        QDBusConnection intruso = QDBusConnection::connectToBus(_bus.direccion(), u"intruso"_qs);
        QVERIFY(intruso.isConnected());
        ServidorNotificaciones::emite(intruso, u"ActionInvoked"_qs, {id, u"default"_qs});
        QTest::qWait(200);
        QCOMPARE(ver.size(), 0);
        QDBusConnection::disconnectFromBus(u"intruso"_qs);

        // The same signal with the same id now comes from the owner, so the sender is the one
        // thing that differs.
        ServidorNotificaciones::emite(servidorBus(), u"ActionInvoked"_qs, {id, u"default"_qs});
        QVERIFY(esperaHasta([&] { return ver.size() == 1; }));
    }

    // The service restarts and counts its ids from the start again: the old ids name none of
    // our notices, from the new owner or the old.
    void cambioDePropietario_olvidaLosIds() {
        Notificador notificador;
        QSignalSpy ver(&notificador, &Notificador::verPartido);
        QVERIFY(notificaYEspera(notificador, cambio(u"7"_qs)));
        const uint id = _servidor->llamadas.first().id;

        QDBusConnection viejo = servidorBus();
        // This gives up the name but leaves the connection open, so the old owner can still send
        // signals afterwards.
        QVERIFY(viejo.unregisterService(nombreServicio));
        ServidorNotificaciones nuevo;
        QString conexionNueva;
        QVERIFY(sirve(nuevo, conexionNueva));
        ServidorNotificaciones::emite(QDBusConnection(conexionNueva), u"ActionInvoked"_qs,
                                      {id, u"default"_qs});
        ServidorNotificaciones::emite(viejo, u"ActionInvoked"_qs, {id, u"default"_qs});
        QTest::qWait(200);
        QCOMPARE(ver.size(), 0);

        // The new owner's own notices work, and it is asked its capabilities.
        QVERIFY(notificaYEspera(notificador, cambio(u"8"_qs)));
        // Capabilities belong to an owner, so what the old one answered does not serve for the new
        // one.
        QCOMPARE(nuevo.llamadasCapacidades, 1);
        Q_EMIT nuevo.ActionInvoked(nuevo.llamadas.first().id, u"default"_qs);
        QVERIFY(esperaHasta([&] { return ver.size() == 1; }));
        QCOMPARE(ver.first().first().value<CambioPartido>().fila.idPartido, u"8"_qs);
        // cleanup closes just the connection of _servidor; this one would keep the name and make
        // the wait there fail.
        QDBusConnection::disconnectFromBus(conexionNueva);
    }

    // The service's own names are text, whatever the notification service makes of markup.
    void cuerpo_segunCapacidades_data() {
        QTest::addColumn<QStringList>("capacidades");
        QTest::addColumn<bool>("fallan");
        QTest::addColumn<QString>("cuerpo");
        // With markup the characters have to be escaped, or <Fase 2> would be read as a tag. In
        // the plain row the same escapes would appear as text.
        QTest::newRow("body-markup") << QStringList{u"body"_qs, u"body-markup"_qs} << false
                                     << u"Liga Juvenil &amp; Copa &lt;Fase 2&gt;"_qs;
        QTest::newRow("texto plano")
            << QStringList{u"body"_qs} << false << u"Liga Juvenil & Copa <Fase 2>"_qs;
        // Not known: plain text, and the notice is not held back.
        QTest::newRow("GetCapabilities falla") << QStringList{u"body"_qs, u"body-markup"_qs} << true
                                               << u"Liga Juvenil & Copa <Fase 2>"_qs;
    }

    void cuerpo_segunCapacidades() {
        QFETCH(QStringList, capacidades);
        QFETCH(bool, fallan);
        QFETCH(QString, cuerpo);
        // These are set before the notifier exists, so it finds them whenever it chooses to ask.
        _servidor->capacidades = capacidades;
        _servidor->capacidadesFallan = fallan;
        Notificador notificador;
        CambioPartido c = cambio(u"7"_qs);
        c.fila.competicion = u"Liga Juvenil & Copa <Fase 2>"_qs;
        QVERIFY(notificaYEspera(notificador, c));
        QCOMPARE(_servidor->llamadas.first().cuerpo, cuerpo);
        // The summary is never markup.
        QCOMPARE(_servidor->llamadas.first().resumen, c.texto);
    }

    void pistas_data() {
        QTest::addColumn<Tipo>("tipo");
        QTest::addColumn<QString>("categoria");
        QTest::addColumn<int>("expira");
        // An expiry of 0 means that the notice stays until it is closed, and -1 leaves the time to
        // the service. Results stay; the other kinds do not insist.
        QTest::newRow("resultado") << Tipo::Resultado << u"x-burnaleda.resultado"_qs << 0;
        QTest::newRow("horario") << Tipo::Horario << u"x-burnaleda.horario"_qs << -1;
        // A change of ground shares the category of a change of time.
        QTest::newRow("campo") << Tipo::Campo << u"x-burnaleda.horario"_qs << -1;
        QTest::newRow("recordatorio") << Tipo::Recordatorio << u"x-burnaleda.recordatorio"_qs << -1;
    }

    void pistas() {
        QFETCH(Tipo, tipo);
        QFETCH(QString, categoria);
        QFETCH(int, expira);
        Notificador notificador;
        QVERIFY(notificaYEspera(notificador, cambio(u"7"_qs, u"2\u20131"_qs, tipo)));
        const ServidorNotificaciones::Llamada &l = _servidor->llamadas.first();
        QCOMPARE(l.pistas.value(u"category"_qs).toString(), categoria);
        // The notification standard wants urgency as a byte. The type is checked by itself because
        // toInt() would give 1 for an ordinary int as well.
        QCOMPARE(l.pistas.value(u"urgency"_qs).metaType(), QMetaType::fromType<uchar>());
        QCOMPARE(l.pistas.value(u"urgency"_qs).toInt(), 1);
        QCOMPARE(l.pistas.value(u"desktop-entry"_qs).toString(), u"es.burnaleda.Burnaleda"_qs);
        QCOMPARE(l.expira, expira);
        // Actions come in pairs of key and label, so this is one action, "default", shown as "Ver
        // partido".
        QCOMPARE(l.acciones, (QStringList{u"default"_qs, u"Ver partido"_qs}));
    }

    // A corrected score replaces the notice it corrects, in this run and in the next.
    void resultadoCorregido_reemplazaSuAviso() {
        {
            // The block ends the life of the first notifier, so the second cannot know the id from
            // memory and must get it from what was stored.
            Notificador notificador;
            QVERIFY(notificaYEspera(notificador, cambio(u"7"_qs, u"2\u20131"_qs)));
            QVERIFY(notificaYEspera(notificador, cambio(u"7"_qs, u"3\u20131"_qs)));
            // Another match's result is a notice of its own.
            QVERIFY(notificaYEspera(notificador, cambio(u"8"_qs, u"0\u20130"_qs)));
        }
        Notificador otraVez;
        QVERIFY(notificaYEspera(otraVez, cambio(u"7"_qs, u"3\u20132"_qs)));
        QCOMPARE(_servidor->llamadas.size(), 4);
        const uint primero = _servidor->llamadas.at(0).id;
        // 0 asks for a new notice. The corrections 3–1 and 3–2 both carry the id of the first,
        // while match 8 starts one of its own.
        QCOMPARE(_servidor->llamadas.at(0).reemplaza, 0u);
        QCOMPARE(_servidor->llamadas.at(1).reemplaza, primero);
        QCOMPARE(_servidor->llamadas.at(2).reemplaza, 0u);
        QCOMPARE(_servidor->llamadas.at(3).reemplaza, primero);
    }

    // After days away, many results at once: one notice from four on, which opens the agenda.
    void variosALaVez_data() {
        QTest::addColumn<int>("cambios");
        QTest::addColumn<QStringList>("resumenes");
        // Three is the largest number still told one by one; four is the first to be joined.
        QTest::newRow("tres: uno a uno")
            << 3
            << QStringList{cambio(u"1"_qs).texto, cambio(u"2"_qs).texto, cambio(u"3"_qs).texto};
        QTest::newRow("cuatro: uno")
            << 4 << QStringList{u"4 resultados nuevos de tus favoritos"_qs};
        QTest::newRow("cinco: uno") << 5 << QStringList{u"5 resultados nuevos de tus favoritos"_qs};
    }

    void variosALaVez() {
        QFETCH(int, cambios);
        QFETCH(QStringList, resumenes);
        Notificador notificador;
        QSignalSpy enviadas(&notificador, &Notificador::enviada);
        QSignalSpy agenda(&notificador, &Notificador::verAgenda);
        QSignalSpy partido(&notificador, &Notificador::verPartido);
        // The changes are sent without waiting in between, so the notifier has them all together
        // before the event loop runs again.
        for (int i = 1; i <= cambios; ++i)
            notificador.notifica(cambio(QString::number(i)));
        // enviada counts notices and not changes: four results joined in one give a single signal.
        QVERIFY(esperaHasta([&] { return enviadas.size() == resumenes.size(); }));
        QStringList vistos;
        for (const ServidorNotificaciones::Llamada &l : std::as_const(_servidor->llamadas))
            vistos << l.resumen;
        QCOMPARE(vistos, resumenes);
        almacen::esperaEscrituras();
        // Each change in a joined notice is recorded under its own key, or it would be told again
        // later.
        for (int i = 1; i <= cambios; ++i)
            QVERIFY(almacen::avisado(cambio(QString::number(i)).clave));

        Q_EMIT _servidor->ActionInvoked(_servidor->llamadas.first().id, u"default"_qs);
        // A single summary means that the results were joined: the body still names them, and the
        // action opens the agenda because no one match stands for all.
        if (resumenes.size() == 1) {
            QCOMPARE(_servidor->llamadas.first().acciones.first(), u"default"_qs);
            QVERIFY(_servidor->llamadas.first().cuerpo.contains(cambio(u"2"_qs).texto));
            QVERIFY(esperaHasta([&] { return agenda.size() == 1; }));
            QCOMPARE(partido.size(), 0);
        } else {
            // Notices sent one by one open their own match and leave the agenda alone.
            QVERIFY(esperaHasta([&] { return partido.size() == 1; }));
            QCOMPARE(agenda.size(), 0);
        }
    }
};

QTEST_MAIN(TestNotificador)
#include "test_notificador.moc"
