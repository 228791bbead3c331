#include "avisos/notificador.h"

#include "core/ajustes.h"
#include "core/reloj.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>
#include <QPointer>
#include <QVariantMap>

#include <QCoroDBusPendingCall>

#include <vector>

namespace {

const QString servicio = QStringLiteral("org.freedesktop.Notifications");
const QString ruta = QStringLiteral("/org/freedesktop/Notifications");
const QString interfaz = QStringLiteral("org.freedesktop.Notifications");
// A slow service still shows the notice and gives its id late: wait for it well beyond the
// bus's usual answer, but not for ever.
constexpr int esperaMaximaMs = 30 * 1000;
// Changes that one reply brings, or that several replies in a row bring, go out together.
constexpr int reunionMs = 300;
// The same name as the menu entry's.
const QString nombreAplicacion = QStringLiteral("Burnaleda CF");

// A correction replaces the notice of the same match and kind.
QString grupoDe(const CambioPartido &c) {
    switch (c.tipo) {
    case CambioPartido::Tipo::Resultado:
        return u"resultado|" + c.fila.idPartido;
    case CambioPartido::Tipo::Horario:
        return u"horario|" + c.fila.idPartido;
    case CambioPartido::Tipo::Campo:
        return u"campo|" + c.fila.idPartido;
    case CambioPartido::Tipo::Recordatorio:
        break;
    }
    return {};
}

QString categoriaDe(CambioPartido::Tipo tipo) {
    switch (tipo) {
    case CambioPartido::Tipo::Resultado:
        return QStringLiteral("x-burnaleda.resultado");
    case CambioPartido::Tipo::Recordatorio:
        return QStringLiteral("x-burnaleda.recordatorio");
    case CambioPartido::Tipo::Horario:
    case CambioPartido::Tipo::Campo:
        break;
    }
    return QStringLiteral("x-burnaleda.horario");
}

// The id of a reply to Notify; none for an error or a reply of another shape.
std::optional<uint> idDe(const QDBusMessage &respuesta) {
    if (respuesta.type() != QDBusMessage::ReplyMessage || respuesta.arguments().isEmpty())
        return std::nullopt;
    const QVariant id = respuesta.arguments().constFirst();
    if (id.metaType() != QMetaType::fromType<uint>() || id.toUInt() == 0)
        return std::nullopt;
    return id.toUInt();
}

} // namespace

Notificador::Notificador(QObject *parent) : Notificador(QDBusConnection::sessionBus(), parent) {}

Notificador::Notificador(const QDBusConnection &bus, QObject *parent) : QObject(parent), _bus(bus) {
    _reunion.setSingleShot(true);
    _reunion.setInterval(reunionMs);
    connect(&_reunion, &QTimer::timeout, this, &Notificador::enviaPendientes);
    if (!_bus.isConnected())
        return;
    // Any sender reaches the slots, which keep only the current owner's: the owner changes when
    // the service restarts, and its unique name is what tells another program from it.
    _bus.connect(QString(), ruta, interfaz, QStringLiteral("ActionInvoked"), this,
                 SLOT(accionInvocada(uint, QString, QDBusMessage)));
    _bus.connect(QString(), ruta, interfaz, QStringLiteral("NotificationClosed"), this,
                 SLOT(cerrada(uint, uint, QDBusMessage)));
    auto *vigia =
        new QDBusServiceWatcher(servicio, _bus, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(vigia, &QDBusServiceWatcher::serviceOwnerChanged, this,
            &Notificador::propietarioCambiado);
    auto *dueno = new QDBusPendingCallWatcher(
        _bus.interface()->asyncCall(QStringLiteral("GetNameOwner"), servicio), this);
    connect(dueno, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *w) {
        const QDBusMessage r = w->reply();
        // A change seen meanwhile is newer than this answer.
        if (_propietario.isEmpty() && r.type() == QDBusMessage::ReplyMessage &&
            !r.arguments().isEmpty())
            _propietario = r.arguments().constFirst().toString();
        w->deleteLater();
    });
}

void Notificador::notifica(const CambioPartido &cambio) {
    _porEnviar << Pendiente{cambio, 0};
    if (!_reunion.isActive())
        _reunion.start();
}

void Notificador::reintenta() {
    if (_fallidos.isEmpty())
        return;
    _porEnviar << std::exchange(_fallidos, {});
    if (!_reunion.isActive())
        _reunion.start();
}

void Notificador::enviaPendientes() {
    QList<Pendiente> pendientes = std::exchange(_porEnviar, {});
    if (pendientes.isEmpty())
        return;
    QList<Aviso> avisos;
    if (pendientes.size() >= avisosParaAgrupar) {
        avisos << Aviso{pendientes};
    } else {
        for (const Pendiente &p : std::as_const(pendientes))
            avisos << Aviso{{p}};
    }
    envia(std::move(avisos));
}

QCoro::Task<bool> Notificador::admiteMarcado() {
    if (_marcado)
        co_return *_marcado;
    const QPointer<Notificador> yo(this);
    const QDBusMessage pregunta =
        QDBusMessage::createMethodCall(servicio, ruta, interfaz, QStringLiteral("GetCapabilities"));
    const QDBusPendingCall llamada = _bus.asyncCall(pregunta, esperaMaximaMs);
    const QDBusMessage respuesta = co_await llamada;
    // Not known: plain text, and asked again with the next notice. Notify itself tells whether
    // there is a service.
    if (!yo || respuesta.type() != QDBusMessage::ReplyMessage)
        co_return false;
    const QStringList capacidades = respuesta.arguments().value(0).toStringList();
    const bool marcado = capacidades.contains(QStringLiteral("body-markup"));
    // An owner that changed meanwhile is asked again.
    if (respuesta.service() == _propietario || _propietario.isEmpty())
        _marcado = marcado;
    co_return marcado;
}

QDBusMessage Notificador::llamadaNotify(const Aviso &aviso, bool marcado) {
    const CambioPartido &primero = aviso.partes.constFirst().cambio;
    bool resultados = true;
    for (const Pendiente &p : aviso.partes)
        resultados = resultados && p.cambio.tipo == CambioPartido::Tipo::Resultado;

    QString resumen;
    QString cuerpo;
    QStringList acciones;
    uint reemplaza = 0;
    if (aviso.agrupado()) {
        const QString n = QString::number(aviso.partes.size());
        resumen = n + (resultados ? QStringLiteral(" resultados nuevos de tus favoritos")
                                  : QStringLiteral(" avisos nuevos de tus favoritos"));
        QStringList lineas;
        for (const Pendiente &p : aviso.partes)
            lineas << p.cambio.texto;
        cuerpo = lineas.join(u'\n');
        acciones = QStringList{QStringLiteral("default"), QStringLiteral("Ver agenda")};
    } else {
        resumen = primero.texto;
        cuerpo = primero.fila.competicion;
        acciones = QStringList{QStringLiteral("default"), QStringLiteral("Ver partido")};
        // Only an id of the server that shows it now means our notice.
        const std::optional<almacen::AvisoDado> dado = dadoDe(grupoDe(primero));
        if (dado && !_propietario.isEmpty() && dado->servidor == _propietario)
            reemplaza = dado->id;
    }
    // The service's own names are text: "&" and "<" in them are no markup.
    if (marcado)
        cuerpo = cuerpo.toHtmlEscaped();

    const CambioPartido::Tipo tipo =
        resultados ? CambioPartido::Tipo::Resultado
                   : (aviso.agrupado() ? CambioPartido::Tipo::Horario : primero.tipo);
    const QVariantMap pistas{{QStringLiteral("desktop-entry"), ajustes::idAplicacion()},
                             {QStringLiteral("urgency"), QVariant::fromValue(uchar(1))},
                             {QStringLiteral("category"), categoriaDe(tipo)}};
    // A result stays until it is seen; the rest as the desktop decides.
    const int expira = tipo == CambioPartido::Tipo::Resultado ? 0 : -1;

    QDBusMessage llamada =
        QDBusMessage::createMethodCall(servicio, ruta, interfaz, QStringLiteral("Notify"));
    llamada << nombreAplicacion << reemplaza << ajustes::idAplicacion() << resumen << cuerpo
            << acciones << pistas << expira;
    return llamada;
}

QCoro::Task<> Notificador::envia(QList<Aviso> avisos) {
    if (!_bus.isConnected()) {
        for (const Aviso &a : std::as_const(avisos)) {
            fallido(a);
            Q_EMIT enviada(false);
        }
        co_return;
    }
    const QPointer<Notificador> yo(this);
    const bool marcado = co_await admiteMarcado();
    if (!yo)
        co_return;
    // All asked at once: a slow service keeps none waiting behind another.
    std::vector<QDBusPendingCall> llamadas;
    for (const Aviso &a : std::as_const(avisos))
        llamadas.push_back(_bus.asyncCall(llamadaNotify(a, marcado), esperaMaximaMs));
    for (qsizetype i = 0; i < avisos.size(); ++i) {
        const QDBusMessage respuesta = co_await llamadas[size_t(i)];
        const Aviso &aviso = avisos.at(i);
        const std::optional<uint> id = idDe(respuesta);
        // Shown is shown: kept as told even when the notifier is gone meanwhile.
        if (!yo) {
            if (id)
                anotaEnAlmacen(aviso, {respuesta.service(), *id});
            continue;
        }
        if (!id) {
            fallido(aviso);
            Q_EMIT enviada(false);
            continue;
        }
        const QString servidor = respuesta.service();
        if (_propietario.isEmpty())
            _propietario = servidor;
        // From an owner gone meanwhile: shown, but its id means nothing now.
        if (servidor == _propietario)
            _abiertas.insert(*id, aviso);
        anotaDado(aviso, {servidor, *id});
        Q_EMIT enviada(true);
    }
}

void Notificador::fallido(const Aviso &aviso) {
    for (Pendiente p : aviso.partes) {
        if (++p.intentos > reintentosMaximos) {
            qWarning("Aviso no entregado tras %d intentos: %s", p.intentos,
                     qUtf8Printable(p.cambio.texto));
            continue;
        }
        _fallidos << p;
    }
}

void Notificador::anotaEnAlmacen(const Aviso &aviso, const almacen::AvisoDado &dado) {
    const QDateTime ahora = reloj::ahora();
    // A notice that tells several is replaced by none of their corrections.
    const almacen::AvisoDado propio = aviso.agrupado() ? almacen::AvisoDado{} : dado;
    for (const Pendiente &p : aviso.partes)
        almacen::anotaAviso(p.cambio.clave, ahora, grupoDe(p.cambio), propio);
}

void Notificador::anotaDado(const Aviso &aviso, const almacen::AvisoDado &dado) {
    for (const Pendiente &p : aviso.partes) {
        const QString grupo = grupoDe(p.cambio);
        if (grupo.isEmpty())
            continue;
        if (aviso.agrupado())
            _dados.remove(grupo);
        else
            _dados.insert(grupo, dado);
    }
    anotaEnAlmacen(aviso, dado);
}

std::optional<almacen::AvisoDado> Notificador::dadoDe(const QString &grupo) const {
    if (grupo.isEmpty())
        return std::nullopt;
    const auto it = _dados.constFind(grupo);
    if (it != _dados.cend())
        return *it;
    return almacen::avisoDado(grupo);
}

void Notificador::accionInvocada(uint id, const QString &accion, const QDBusMessage &senal) {
    if (senal.service() != _propietario || accion != u"default")
        return;
    const auto it = _abiertas.constFind(id);
    if (it == _abiertas.cend())
        return;
    if (it->agrupado())
        Q_EMIT verAgenda();
    else
        Q_EMIT verPartido(it->partes.constFirst().cambio);
}

void Notificador::cerrada(uint id, uint, const QDBusMessage &senal) {
    if (senal.service() == _propietario && _abiertas.remove(id) && _abiertas.isEmpty())
        Q_EMIT todasCerradas();
}

void Notificador::propietarioCambiado(const QString &, const QString &, const QString &ahora) {
    // A new server starts its ids again: the old ones would name another program's notices.
    _propietario = ahora;
    _marcado.reset();
    const bool habia = !_abiertas.isEmpty();
    _abiertas.clear();
    if (habia)
        Q_EMIT todasCerradas();
}

#include "moc_notificador.cpp"
