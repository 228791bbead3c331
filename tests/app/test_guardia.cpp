#include "abiertos.h"
#include "app/guardia.h"
#include "avisos/vigilante.h"
#include "club/club.h"
#include "core/ajustes.h"
#include "core/autoarranque.h"
#include "core/interruptor.h"
#include "core/preferencias.h"
#include "core/reloj.h"
#include "espera.h"
#include "loquedejalaapp.h"
#include "service/almacen.h"
#include "service/peticion.h"
#include "servidoravisos.h"
#include "servidorprueba.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusVariant>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

#include <memory>

namespace {

const QTimeZone madrid("Europe/Madrid");
const QString conexionApp = u"app"_qs;
const QString conexionServidor = u"servidor-avisos"_qs;

QDateTime el(int dia, int h, int min) {
    return QDateTime(QDate(2026, 12, dia), QTime(h, min), madrid);
}

} // namespace

// The app as the watch sees it on the bus: its name, and what it is asked.
class AppFalsa final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")
public:
    struct Accion {
        QString nombre;
        QVariantList parametro;
    };
    QList<Accion> acciones;

public Q_SLOTS:
    void Activate(const QVariantMap &) {}
    void ActivateAction(const QString &nombre, const QVariantList &parametro, const QVariantMap &) {
        acciones << Accion{nombre, parametro};
    }
};

class TestGuardia final : public QObject {
    Q_OBJECT

    BusPrivado _bus;
    // The configuration folder, where the autostart entry goes: the test's own, for each zone's
    // run may go at once.
    QTemporaryDir _config;
    ServidorNotificaciones _notificaciones;
    AppFalsa _app;
    std::unique_ptr<QTemporaryDir> _dir;
    std::unique_ptr<ServidorPrueba> _servidor;
    // Team 10's list as the service answers it now.
    QJsonArray _lista;

    QDBusConnection app() { return QDBusConnection(conexionApp); }

    void appArranca() { QVERIFY(app().registerService(ajustes::idAplicacion())); }
    void appTermina() { QVERIFY(app().unregisterService(ajustes::idAplicacion())); }

    int peticionesLista() const {
        int n = 0;
        for (const PeticionRecibida &p : _servidor->peticiones())
            n += p.ruta.endsWith("/teamTrajectory");
        return n;
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(_config.isValid());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(_config.path()));
        QVERIFY(madrid.isValid());
        QVERIFY2(_bus.arranca({}), "dbus-daemon (package dbus) is needed");
        qputenv("DBUS_SESSION_BUS_ADDRESS", _bus.direccion().toUtf8());
        QVERIFY(_notificaciones.sirveEn(
            QDBusConnection::connectToBus(_bus.direccion(), conexionServidor)));
        QVERIFY(QDBusConnection::connectToBus(_bus.direccion(), conexionApp)
                    .registerObject(ajustes::rutaBusAplicacion(), &_app,
                                    QDBusConnection::ExportAllSlots));
        fijaTiempoMaximoMs(5000);
    }

    void cleanupTestCase() {
        QDBusConnection::disconnectFromBus(conexionServidor);
        QDBusConnection::disconnectFromBus(conexionApp);
        _bus.para();
        almacen::fijaRuta({});
        reloj::fija({});
    }

    void init() {
        _dir = std::make_unique<QTemporaryDir>();
        almacen::fijaRuta(_dir->filePath(u"respuestas.sqlite"_qs));
        preferencias::fijaRuta(_dir->filePath(u"preferencias.ini"_qs));
        avisos::relee();
        velmor.equipos = {};
        velmor.favoritos.clear();
        _notificaciones.llamadas.clear();
        _app.acciones.clear();
        _servidor = std::make_unique<ServidorPrueba>();
        _servidor->responde([this](const PeticionRecibida &p) {
            if (!p.ruta.endsWith("/teamTrajectory"))
                return Guion::estadoHttp(404);
            return Guion::json(cuerpoLista(_lista));
        });
        fijaDireccionDatos(_servidor->url(u"/federacion"_qs));
        fijaDireccionClub(_servidor->url(u"/velmor/velmor.php"_qs));
    }

    void cleanup() {
        app().unregisterService(ajustes::idAplicacion());
        almacen::esperaEscrituras();
        autoarranque::fija(false, {});
        _servidor.reset();
    }

    // While the app's name is owned the watch waits; it takes over when the name goes, and hands
    // back when the app starts again.
    void esperaMientrasLaAppEsta() {
        appArranca();
        Guardia guardia(QDBusConnection::sessionBus());
        QSignalSpy relevos(&guardia, &Guardia::relevo);
        QSignalSpy revisiones(guardia.vigilante(), &Vigilante::revision);
        guardia.empieza();
        QTest::qWait(100);
        QVERIFY(!guardia.vigilando());
        QVERIFY(relevos.isEmpty());
        QVERIFY(revisiones.isEmpty());

        appTermina();
        QVERIFY(esperaHasta([&] { return guardia.vigilando(); }));
        // It looks at once: the favourites are read, no page has to load them first.
        QCOMPARE(revisiones.size(), 1);
        QVERIFY(guardia.vigilante()->esperaMs() > 0);

        appArranca();
        QVERIFY(esperaHasta([&] { return !guardia.vigilando(); }));
        QCOMPARE(guardia.vigilante()->esperaMs(), -1);
        QCOMPARE(relevos.size(), 2);
    }

    // Switched off in the app: the watch does not take over.
    void interruptorApagado_noVigila() {
        avisos::fijaActivos(false);
        Guardia guardia(QDBusConnection::sessionBus());
        guardia.empieza();
        QTest::qWait(100);
        QVERIFY(!guardia.vigilando());
        QCOMPARE(guardia.vigilante()->esperaMs(), -1);
    }

    void diaSinPartido_noPregunta_data() {
        QTest::addColumn<QDateTime>("ahora");
        QTest::addColumn<int>("preguntas");
        // The stored list is three days old: the app would ask for it once; the watch only on
        // the day of a match.
        QTest::newRow("martes, sin partido") << el(15, 18, 0) << 0;
        QTest::newRow("jueves, día de partido") << el(17, 11, 0) << 1;
    }

    void diaSinPartido_noPregunta() {
        QFETCH(QDateTime, ahora);
        QFETCH(int, preguntas);
        reloj::fija(ahora, madrid);
        _lista = QJsonArray{partidoPrueba(u"7"_qs, u"2026-12-17 17:00:00"_qs),
                            partidoPrueba(u"8"_qs, u"2026-12-20 12:00:00"_qs)};
        dejaLoDeLaApp(_lista, ahora.addDays(-3));
        Guardia guardia(QDBusConnection::sessionBus());
        QSignalSpy preguntado(guardia.vigilante(), &Vigilante::preguntado);
        guardia.empieza();
        QVERIFY(esperaHasta([&] { return guardia.vigilando(); }));
        if (preguntas)
            QVERIFY(esperaHasta([&] { return preguntado.size() == preguntas; }));
        QTest::qWait(100);
        QCOMPARE(peticionesLista(), preguntas);
        if (preguntas == 0) {
            // Asleep until the next day: no look, and no timer, for the rest of this one.
            const qint64 hastaManana = ahora.msecsTo(ahora.date().addDays(1).startOfDay(madrid));
            QVERIFY2(guardia.vigilante()->esperaMs() >= hastaManana,
                     qPrintable(QString::number(guardia.vigilante()->esperaMs())));
        }
    }

    // The app closed: the watch finds the result, tells it, and the notice's action asks the
    // app's name for the match.
    void avisoConLaAppCerrada_abreElPartidoEnLaApp() {
        reloj::fija(el(17, 18, 0), madrid);
        dejaLoDeLaApp(QJsonArray{partidoPrueba(u"7"_qs, u"2026-12-17 17:00:00"_qs)}, el(17, 10, 0));
        _lista = QJsonArray{partidoPrueba(u"7"_qs, u"2026-12-17 17:00:00"_qs, u"2"_qs)};
        Guardia guardia(QDBusConnection::sessionBus());
        guardia.empieza();
        QVERIFY(esperaHasta([&] { return guardia.vigilando(); }));
        QVERIFY(esperaHasta([&] { return _notificaciones.llamadas.size() == 1; }));
        QVERIFY(_notificaciones.llamadas.first().resumen.startsWith(u"Resultado: "_qs));
        QVERIFY(_app.acciones.isEmpty());

        // The reply to Notify must reach the watch before the action does. The app is there when
        // the action arrives, as the bus starts it for the call (the app's tests show that).
        QTest::qWait(100);
        appArranca();
        ServidorNotificaciones::emite(QDBusConnection(conexionServidor), u"ActionInvoked"_qs,
                                      {_notificaciones.llamadas.first().id, u"default"_qs});
        QVERIFY(esperaHasta([&] { return _app.acciones.size() == 1; }));
        QCOMPARE(_app.acciones.first().nombre, u"ver-partido"_qs);
        QCOMPARE(_app.acciones.first().parametro.size(), 1);
        QVariant id = _app.acciones.first().parametro.first();
        if (id.metaType() == QMetaType::fromType<QDBusVariant>())
            id = id.value<QDBusVariant>().variant();
        QCOMPARE(id.toString(), u"7"_qs);
    }

    // A day without a match closes the store until the next look; the match day's look opens it
    // again, compares the service's list with the stored one and tells the result once.
    void trasDormir_reabreElAlmacenYAvisaUnaVez() {
        const QString ruta = _dir->filePath(u"respuestas.sqlite"_qs);
        reloj::fija(el(16, 18, 0), madrid);
        dejaLoDeLaApp(QJsonArray{partidoPrueba(u"7"_qs, u"2026-12-17 17:00:00"_qs)}, el(16, 10, 0));
        _lista = QJsonArray{partidoPrueba(u"7"_qs, u"2026-12-17 17:00:00"_qs, u"2"_qs)};
        Guardia guardia(QDBusConnection::sessionBus());
        QSignalSpy dormido(guardia.vigilante(), &Vigilante::dormido);
        QSignalSpy preguntado(guardia.vigilante(), &Vigilante::preguntado);
        QSignalSpy cambios(guardia.vigilante(), &Vigilante::cambio);
        guardia.empieza();
        QVERIFY(esperaHasta([&] { return dormido.size() == 1; }));
        QCOMPARE(abiertosEn(ruta), 0);
        QCOMPARE(peticionesLista(), 0);

        // Thursday evening, the look its timer would make.
        reloj::fija(el(17, 18, 0), madrid);
        guardia.vigilante()->revisa();
        QVERIFY(esperaHasta([&] { return _notificaciones.llamadas.size() == 1; }));
        QVERIFY(_notificaciones.llamadas.first().resumen.startsWith(u"Resultado: "_qs));
        QVERIFY(abiertosEn(ruta) > 0);
        QVERIFY(esperaHasta([&] { return preguntado.size() == 1; }));

        // The last request after the result, then nothing more that day: asleep again, the
        // notice kept as told, and the same result never told twice.
        reloj::fija(el(17, 18, 30), madrid);
        guardia.vigilante()->revisa();
        QVERIFY(esperaHasta([&] { return preguntado.size() == 2; }));
        reloj::fija(el(17, 19, 30), madrid);
        guardia.vigilante()->revisa();
        QVERIFY(esperaHasta([&] { return dormido.size() == 2; }));
        QCOMPARE(abiertosEn(ruta), 0);
        QCOMPARE(cambios.size(), 1);
        // Told once the desktop has answered the notice, which on a busy bus may come after.
        const QString clave = cambios.first().first().value<CambioPartido>().clave;
        QVERIFY(esperaHasta([&] { return almacen::avisado(clave); }));
        QTest::qWait(100);
        QCOMPARE(_notificaciones.llamadas.size(), 1);
    }

    // Unticked in the app: once the app ends and no notice of its own is open, the watch ends.
    void sinAutoarranque_terminaAlIrseLaApp() {
        QVERIFY(autoarranque::fija(true, u"/usr/bin/burnaleda-avisos"_qs));
        appArranca();
        Guardia guardia(QDBusConnection::sessionBus());
        QSignalSpy terminada(&guardia, &Guardia::terminada);
        guardia.empieza();
        QTest::qWait(100);
        QVERIFY(autoarranque::fija(false, {}));
        appTermina();
        QVERIFY(esperaHasta([&] { return terminada.size() == 1; }));
    }
};

QTEST_GUILESS_MAIN(TestGuardia)
#include "test_guardia.moc"
