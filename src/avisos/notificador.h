#pragma once

#include "avisos/cambios.h"
#include "service/almacen.h"

#include <QDBusConnection>
#include <QHash>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <QCoroTask>

#include <optional>

class QDBusMessage;

// Desktop notifications through the session bus's org.freedesktop.Notifications. The bus may
// start the service on demand. A notice counts as given, and goes into the store, only once the
// service returned its id; one whose call failed waits for reintenta(). Without a bus or a
// service nothing is shown and nothing blocks: every call is asynchronous.
class Notificador final : public QObject {
    Q_OBJECT
public:
    // Four or more notices due together become one.
    static constexpr int avisosParaAgrupar = 4;
    // A notice whose call fails is tried again this many times, then dropped.
    static constexpr int reintentosMaximos = 3;

    explicit Notificador(QObject *parent = nullptr);
    explicit Notificador(const QDBusConnection &bus, QObject *parent = nullptr);

    // The notice of `cambio`: a result, a new kick-off or pitch, or a match day's reminder. Sent
    // with the others that come due in the same moment.
    void notifica(const CambioPartido &cambio);
    // Sends again the notices whose call failed: the watcher calls it at each of its checks.
    void reintenta();
    // Whether a notice of this run is still on the desktop.
    bool hayAbiertas() const { return !_abiertas.isEmpty(); }

Q_SIGNALS:
    // The user chose "Ver partido" on the notice of `cambio`.
    void verPartido(const CambioPartido &cambio);
    // The user chose the action of a notice that told several at once.
    void verAgenda();
    // A call to the notification service ended: the notice shown, or the call failed.
    void enviada(bool mostrada);
    // The last notice of this run on the desktop was closed.
    void todasCerradas();

private Q_SLOTS:
    void accionInvocada(uint id, const QString &accion, const QDBusMessage &senal);
    void cerrada(uint id, uint razon, const QDBusMessage &senal);
    void propietarioCambiado(const QString &nombre, const QString &antes, const QString &ahora);

private:
    struct Pendiente {
        CambioPartido cambio;
        int intentos = 0;
    };
    // One notice on the desktop: one change, or several told together.
    struct Aviso {
        QList<Pendiente> partes;
        bool agrupado() const { return partes.size() > 1; }
    };

    void enviaPendientes();
    QCoro::Task<> envia(QList<Aviso> avisos);
    QCoro::Task<bool> admiteMarcado();
    QDBusMessage llamadaNotify(const Aviso &aviso, bool marcado);
    void fallido(const Aviso &aviso);
    void anotaDado(const Aviso &aviso, const almacen::AvisoDado &dado);
    static void anotaEnAlmacen(const Aviso &aviso, const almacen::AvisoDado &dado);
    std::optional<almacen::AvisoDado> dadoDe(const QString &grupo) const;

    QDBusConnection _bus;
    QTimer _reunion;
    QList<Pendiente> _porEnviar;
    QList<Pendiente> _fallidos;
    // The unique name of the service's current owner: only its signals count, and only the ids
    // it gave mean our notices.
    QString _propietario;
    // Whether that owner reads the body as markup; unknown until it says.
    std::optional<bool> _marcado;
    QHash<uint, Aviso> _abiertas;
    // The latest notice given of each group in this run, for the one that replaces it.
    QHash<QString, almacen::AvisoDado> _dados;
};
