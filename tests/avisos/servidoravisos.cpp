/*
 * Stands in for the desktop's notification service on a D-Bus daemon of its own. BusPrivado writes
 * the configuration and service files in a temporary folder, starts the daemon and keeps the
 * address it prints. ServidorNotificaciones records the calls it gets and answers with an id, an
 * error or a late reply, as its fields ask. sirveNotificaciones runs that object as a program the
 * bus can start on demand, but only while the file handled by permiteArranque exists.
 */
#include "servidoravisos.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTimer>

namespace {

const QString ruta = QStringLiteral("/org/freedesktop/Notifications");
const QString interfaz = QStringLiteral("org.freedesktop.Notifications");

} // namespace

void ServidorNotificaciones::emite(const QDBusConnection &conexion, const QString &senal,
                                   const QVariantList &argumentos) {
    QDBusMessage m = QDBusMessage::createSignal(ruta, interfaz, senal);
    m.setArguments(argumentos);
    conexion.send(m);
}

// The object is registered before the name, so whoever sees the name appear finds the object
// ready. False if either step fails, as when the name already has an owner.
bool ServidorNotificaciones::sirveEn(QDBusConnection conexion) {
    return conexion.registerObject(
               ruta, this, QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals) &&
           conexion.registerService(interfaz);
}

uint ServidorNotificaciones::Notify(const QString &aplicacion, uint reemplaza, const QString &icono,
                                    const QString &resumen, const QString &cuerpo,
                                    const QStringList &acciones, const QVariantMap &pistas,
                                    int expira) {
    Llamada l{aplicacion, reemplaza, icono, resumen, cuerpo, acciones, pistas, expira, 0};
    // Counts down the failures asked for: with 2, two calls get an error and the third an id.
    // Failed calls are recorded too, with id 0, and the value returned after an error reply is not
    // sent.
    if (fallos > 0) {
        --fallos;
        llamadas << l;
        sendErrorReply(QDBusError::Failed, QStringLiteral("fallo de prueba"));
        return 0;
    }
    // As a server does: a notice replaced keeps its id.
    l.id = reemplaza ? reemplaza : ++_siguienteId;
    llamadas << l;
    // The delayed flag keeps Qt from sending the return value now. Reply and connection are copied
    // because the call's context is valid only during this method.
    if (retrasoMs > 0) {
        setDelayedReply(true);
        const QDBusMessage respuesta = message().createReply(l.id);
        const QDBusConnection conexion = connection();
        QTimer::singleShot(retrasoMs, this, [conexion, respuesta] { conexion.send(respuesta); });
    }
    return l.id;
}

QStringList ServidorNotificaciones::GetCapabilities() {
    // Counted before the failure is decided, so refused queries are included.
    ++llamadasCapacidades;
    if (capacidadesFallan)
        sendErrorReply(QDBusError::UnknownMethod, QStringLiteral("sin capacidades"));
    return capacidades;
}

QStringList ServidorNotificaciones::Resumenes() const {
    QStringList r;
    for (const Llamada &l : llamadas)
        r << l.resumen;
    return r;
}

void ServidorNotificaciones::Termina() {
    // Leaving through the event loop lets this method return and its D-Bus reply go out before the
    // process ends.
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
}

bool BusPrivado::arranca(const QString &programaServidor, const QHash<QString, QString> &otros) {
    if (!_dir.isValid())
        return false;
    const QString servicios = _dir.filePath(QStringLiteral("servicios"));
    QDir().mkpath(servicios);
    // Each entry maps a bus name to the command the daemon runs when that name is called and has
    // no owner.
    for (auto it = otros.cbegin(); it != otros.cend(); ++it) {
        QFile servicio(servicios + u'/' + it.key() + u".service");
        if (!servicio.open(QIODevice::WriteOnly))
            return false;
        servicio.write("[D-BUS Service]\nName=" + it.key().toUtf8() +
                       "\nExec=" + it.value().toUtf8() + '\n');
    }
    // With an empty program no service file is written, so a notice sent with no server running
    // fails. Otherwise the path of the permission file goes as the first argument, which
    // sirveNotificaciones checks.
    if (!programaServidor.isEmpty()) {
        QFile servicio(servicios + u"/org.freedesktop.Notifications.service");
        if (!servicio.open(QIODevice::WriteOnly))
            return false;
        servicio.write("[D-BUS Service]\nName=org.freedesktop.Notifications\nExec=" +
                       programaServidor.toUtf8() + ' ' +
                       _dir.filePath(QStringLiteral("permitido")).toUtf8() + '\n');
    }
    QFile config(_dir.filePath(QStringLiteral("bus.conf")));
    if (!config.open(QIODevice::WriteOnly))
        return false;
    // The session bus's own policy, without the user's service folders.
    config.write("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration "
                 "1.0//EN\" \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                 "<busconfig><type>session</type><listen>unix:dir=" +
                 _dir.path().toUtf8() + "</listen><auth>EXTERNAL</auth><servicedir>" +
                 servicios.toUtf8() +
                 "</servicedir><policy context=\"default\"><allow send_destination=\"*\" "
                 "eavesdrop=\"true\"/><allow eavesdrop=\"true\"/><allow own=\"*\"/></policy>"
                 "</busconfig>\n");
    // Closing flushes the buffered text, which the daemon must find complete when it starts.
    config.close();
    // The address is printed on standard output, where it is read below; without forking, the
    // daemon stays the child that para() can terminate.
    _proceso.start(QStringLiteral("dbus-daemon"), {u"--config-file="_qs + config.fileName(),
                                                   u"--print-address=1"_qs, u"--nofork"_qs});
    if (!_proceso.waitForStarted(5000))
        return false;
    // Waits in steps of 100 ms, up to 5 s, for a whole line; if none comes, the address is empty
    // and the start counts as failed.
    const QDeadlineTimer plazo(5000);
    while (!_proceso.canReadLine() && !plazo.hasExpired())
        _proceso.waitForReadyRead(100);
    _direccion = QString::fromUtf8(_proceso.readLine()).trimmed();
    return !_direccion.isEmpty();
}

void BusPrivado::para() {
    _proceso.terminate();
    _proceso.waitForFinished(5000);
}

// The file's existence is the whole message. It is read only when a server starts, so removing it
// does not stop one already running.
void BusPrivado::permiteArranque(bool permitido) {
    QFile permiso(_dir.filePath(QStringLiteral("permitido")));
    if (permitido)
        permiso.open(QIODevice::WriteOnly);
    else
        permiso.remove();
}

int sirveNotificaciones(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    // Leaving before the name is registered makes the bus's attempt to start the service fail.
    if (argc < 2 || !QFile::exists(QString::fromLocal8Bit(argv[1])))
        return 1;
    // The bus that started it, whatever the session's is.
    QDBusConnection bus =
        QDBusConnection::connectToBus(qEnvironmentVariable("DBUS_STARTER_ADDRESS"), u"bus"_qs);
    ServidorNotificaciones servidor;
    if (!bus.isConnected() ||
        !bus.registerObject(ruta, &servidor,
                            QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals) ||
        !bus.registerService(QStringLiteral("org.freedesktop.Notifications")))
        return 1;
    // Gone with the bus, should the test not end it.
    QTimer vigia;
    // The lambda holds the connection by reference, which is valid because both outlive the event
    // loop below.
    QObject::connect(&vigia, &QTimer::timeout, &app, [&bus] {
        if (!bus.isConnected())
            QCoreApplication::exit(0);
    });
    vigia.start(500);
    return app.exec();
}
