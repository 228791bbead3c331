#include "app/aplicacionbus.h"

#include "core/ajustes.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVariant>

namespace {

const QString interfaz = QStringLiteral("org.freedesktop.Application");
// A first instance that does not answer in this time is taken as hung: this one ends anyway.
constexpr int esperaActivacionMs = 10 * 1000;

// The token from the platform data: Wayland's, or X11's startup id.
QString tokenDe(const QVariantMap &datos) {
    for (const char *clave : {"activation-token", "desktop-startup-id"}) {
        const QVariant v = datos.value(QLatin1String(clave));
        if (v.metaType() == QMetaType::fromType<QString>() && !v.toString().isEmpty())
            return v.toString();
    }
    return {};
}

// The token this process was started with, for the first instance to use.
QVariantMap datosPropios() {
    QVariantMap datos;
    const QString wayland = qEnvironmentVariable("XDG_ACTIVATION_TOKEN");
    const QString x11 = qEnvironmentVariable("DESKTOP_STARTUP_ID");
    if (!wayland.isEmpty())
        datos.insert(QStringLiteral("activation-token"), wayland);
    if (!x11.isEmpty())
        datos.insert(QStringLiteral("desktop-startup-id"), x11);
    return datos;
}

} // namespace

AplicacionBus::AplicacionBus(QObject *parent) : QObject(parent) {}

AplicacionBus::Arranque AplicacionBus::reclama(QDBusConnection bus) {
    if (!bus.isConnected())
        return Arranque::SinBus;
    // Exported before the name is ours, so that no call finds the name without the object.
    if (!bus.registerObject(ajustes::rutaBusAplicacion(), this, QDBusConnection::ExportAllSlots))
        return Arranque::SinBus;
    const QString nombre = ajustes::idAplicacion();
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> r =
        bus.interface()->registerService(nombre, QDBusConnectionInterface::DontQueueService,
                                         QDBusConnectionInterface::DontAllowReplacement);
    if (r.isValid() && r.value() == QDBusConnectionInterface::ServiceRegistered)
        return Arranque::Primera;
    bus.unregisterObject(ajustes::rutaBusAplicacion());
    if (!bus.interface()->isServiceRegistered(nombre).value())
        return Arranque::SinBus;
    QDBusMessage llamada = QDBusMessage::createMethodCall(nombre, ajustes::rutaBusAplicacion(),
                                                          interfaz, QStringLiteral("Activate"));
    llamada << datosPropios();
    const QDBusMessage respuesta = bus.call(llamada, QDBus::Block, esperaActivacionMs);
    if (respuesta.type() != QDBusMessage::ReplyMessage)
        qWarning("La otra ventana de la aplicación no responde: %s",
                 qUtf8Printable(respuesta.errorMessage()));
    return Arranque::Segunda;
}

void AplicacionBus::Activate(const QVariantMap &datosPlataforma) {
    Q_EMIT activada(tokenDe(datosPlataforma));
}

void AplicacionBus::Open(const QStringList &, const QVariantMap &datosPlataforma) {
    // The app opens no files: it comes to the front.
    Q_EMIT activada(tokenDe(datosPlataforma));
}

void AplicacionBus::ActivateAction(const QString &accion, const QVariantList &parametro,
                                   const QVariantMap &datosPlataforma) {
    Q_EMIT activada(tokenDe(datosPlataforma));
    if (accion == u"ver-agenda") {
        Q_EMIT verAgenda();
        return;
    }
    if (accion != u"ver-partido" || parametro.size() != 1)
        return;
    QVariant valor = parametro.constFirst();
    if (valor.metaType() == QMetaType::fromType<QDBusVariant>())
        valor = valor.value<QDBusVariant>().variant();
    // Only a text of digits can name a match; anything else is no request at all.
    if (valor.metaType() != QMetaType::fromType<QString>())
        return;
    const QString id = valor.toString();
    if (id.isEmpty())
        return;
    Q_EMIT verPartido(id);
}

#include "moc_aplicacionbus.cpp"
