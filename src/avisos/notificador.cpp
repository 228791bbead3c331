#include "avisos/notificador.h"

#include "core/ajustes.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

namespace {

const QString servicio = QStringLiteral("org.freedesktop.Notifications");
const QString ruta = QStringLiteral("/org/freedesktop/Notifications");
const QString interfaz = QStringLiteral("org.freedesktop.Notifications");
// A notification service that does not answer must not keep notices waiting for ever.
constexpr int esperaMaximaMs = 5000;
// The same name as the menu entry's.
const QString nombreAplicacion = QStringLiteral("Burnaleda CF");

} // namespace

Notificador::Notificador(QObject *parent) : Notificador(QDBusConnection::sessionBus(), parent) {}

Notificador::Notificador(const QDBusConnection &bus, QObject *parent) : QObject(parent), _bus(bus) {
    if (!_bus.isConnected())
        return;
    // Any sender: the service may start after us, and ids only match our own notices.
    _bus.connect(QString(), ruta, interfaz, QStringLiteral("ActionInvoked"), this,
                 SLOT(accionInvocada(uint, QString)));
    _bus.connect(QString(), ruta, interfaz, QStringLiteral("NotificationClosed"), this,
                 SLOT(cerrada(uint, uint)));
}

void Notificador::notifica(const CambioPartido &cambio) {
    if (!_bus.isConnected()) {
        Q_EMIT enviada(false);
        return;
    }
    QDBusMessage llamada =
        QDBusMessage::createMethodCall(servicio, ruta, interfaz, QStringLiteral("Notify"));
    const QVariantMap pistas{{QStringLiteral("desktop-entry"), ajustes::idAplicacion()}};
    llamada << nombreAplicacion << uint(0) << ajustes::idAplicacion() << cambio.texto
            << cambio.fila.competicion
            << QStringList{QStringLiteral("default"), QStringLiteral("Ver partido")} << pistas
            << int(-1);
    // Not started by the bus on our behalf: no service, no notice.
    llamada.setAutoStartService(false);
    auto *espera = new QDBusPendingCallWatcher(_bus.asyncCall(llamada, esperaMaximaMs), this);
    connect(espera, &QDBusPendingCallWatcher::finished, this,
            [this, cambio](QDBusPendingCallWatcher *w) {
                const QDBusPendingReply<uint> respuesta = *w;
                if (!respuesta.isError())
                    _abiertas.insert(respuesta.value(), cambio);
                w->deleteLater();
                Q_EMIT enviada(!respuesta.isError());
            });
}

void Notificador::accionInvocada(uint id, const QString &accion) {
    const auto it = _abiertas.constFind(id);
    if (it == _abiertas.cend() || accion != u"default")
        return;
    Q_EMIT verPartido(*it);
}

void Notificador::cerrada(uint id, uint) {
    _abiertas.remove(id);
}

#include "moc_notificador.cpp"
