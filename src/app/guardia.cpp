#include "app/guardia.h"

#include "avisos/notificador.h"
#include "avisos/vigilante.h"
#include "club/club.h"
#include "core/ajustes.h"
#include "core/autoarranque.h"
#include "core/errores.h"
#include "core/interruptor.h"
#include "core/preferencias.h"
#include "service/almacen.h"
#include "service/peticion.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>

#ifdef __GLIBC__
#include <malloc.h>
#endif

Guardia::Guardia(const QDBusConnection &bus, QObject *parent)
    : QObject(parent), _bus(bus), _vigilante(new Vigilante(this)),
      _notificador(new Notificador(bus, this)) {
    _vigilante->activa(false);
    _vigilante->soloDiasDePartido(true);
    connect(_vigilante, &Vigilante::cambio, this, [this](const CambioPartido &c, bool avisar) {
        if (avisar)
            _notificador->notifica(c);
    });
    connect(_vigilante, &Vigilante::recordatorio, _notificador, &Notificador::notifica);
    connect(_vigilante, &Vigilante::revision, _notificador, &Notificador::reintenta);
    connect(_vigilante, &Vigilante::dormido, this, &Guardia::descansa);
    connect(_notificador, &Notificador::verPartido, this, [this](const CambioPartido &c) {
        pideAApp(QStringLiteral("ver-partido"), {c.fila.idPartido});
    });
    connect(_notificador, &Notificador::verAgenda, this,
            [this] { pideAApp(QStringLiteral("ver-agenda"), {}); });
    connect(_notificador, &Notificador::todasCerradas, this, &Guardia::compruebaFin);

    auto *vigia = new QDBusServiceWatcher(ajustes::idAplicacion(), _bus,
                                          QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(vigia, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString &, const QString &, const QString &ahora) {
                appPresente(!ahora.isEmpty());
            });
    // Back from sleep the clock has moved on: a look at once, not at the end of a timer that did
    // not run meanwhile.
    QDBusConnection::systemBus().connect(
        QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
        QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"), this,
        SLOT(suspension(bool)));
}

void Guardia::empieza() {
    auto *pregunta = new QDBusPendingCallWatcher(
        _bus.interface()->asyncCall(QStringLiteral("NameHasOwner"), ajustes::idAplicacion()), this);
    connect(pregunta, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *w) {
        w->deleteLater();
        // A change seen meanwhile is newer than this answer.
        if (_sabido)
            return;
        const QDBusMessage r = w->reply();
        appPresente(r.type() == QDBusMessage::ReplyMessage && r.arguments().value(0).toBool());
    });
}

void Guardia::appPresente(bool presente) {
    _sabido = true;
    _appPresente = presente;
    // The app may have changed the switch, the favourites and the teams meanwhile.
    avisos::relee();
    const bool vigilar = !presente && avisos::activos();
    if (vigilar)
        leeClub();
    if (vigilar != _vigilando) {
        _vigilando = vigilar;
        _vigilante->activa(vigilar);
        // The favourites are already read: the first look need not wait, as the app's does, for
        // a page to load them.
        if (vigilar)
            _vigilante->revisa();
        Q_EMIT relevo(vigilar);
    }
    if (!vigilar)
        descansa();
    compruebaFin();
}

void Guardia::descansa() {
    // Hours may pass before the next use of the store: its file closed and its thread ended
    // meanwhile, opened again by that use.
    almacen::reposa();
#ifdef __GLIBC__
    // glibc keeps what was freed for the next allocations; the pages go back to the system.
    malloc_trim(0);
#endif
}

void Guardia::leeClub() {
    try {
        velmor.favoritos = preferencias::lista(velmor.claveFavoritos());
    } catch (const ErrorPreferencias &) {
        velmor.favoritos.clear();
    }
    // The club's teams as the app last received them: no request on a day without matches. The
    // store named at start may still be opening: no window waits here.
    almacen::esperaEscrituras();
    const std::optional<almacen::Guardada> guardada =
        almacen::lee(direccionServidorClub() + QStringLiteral("?club=") + velmor.idClub, QString());
    if (!guardada)
        return;
    try {
        velmor.setEquipos(decodificaCuerpo(guardada->cuerpo, guardada->contentType));
    } catch (const ErrorCarga &) {
    }
}

void Guardia::pideAApp(const QString &accion, const QVariantList &parametro) {
    // To the app's name: the bus starts the app when it is not running.
    QDBusMessage llamada = QDBusMessage::createMethodCall(
        ajustes::idAplicacion(), ajustes::rutaBusAplicacion(),
        QStringLiteral("org.freedesktop.Application"), QStringLiteral("ActivateAction"));
    llamada << accion << parametro << QVariantMap();
    _bus.asyncCall(llamada);
}

void Guardia::compruebaFin() {
    if (!_appPresente && _sabido && !autoarranque::activo() && !_notificador->hayAbiertas())
        Q_EMIT terminada();
}

void Guardia::suspension(bool antes) {
    if (!antes && _vigilando)
        _vigilante->revisa();
}

#include "moc_guardia.cpp"
