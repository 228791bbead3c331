#pragma once

#include "avisos/cambios.h"

#include <QDBusConnection>
#include <QHash>
#include <QObject>

// Desktop notifications through the session bus's org.freedesktop.Notifications. Without a bus
// or a notification service nothing is shown and nothing fails: every call is asynchronous and
// gives up after a few seconds.
class Notificador final : public QObject {
    Q_OBJECT
public:
    explicit Notificador(QObject *parent = nullptr);
    explicit Notificador(const QDBusConnection &bus, QObject *parent = nullptr);

    void notifica(const CambioPartido &cambio);

Q_SIGNALS:
    // The user chose "Ver partido" on the notice of `cambio`.
    void verPartido(const CambioPartido &cambio);
    // The notification service answered, or the call failed or timed out (`mostrada` false).
    void enviada(bool mostrada);

private Q_SLOTS:
    void accionInvocada(uint id, const QString &accion);
    void cerrada(uint id, uint razon);

private:
    QDBusConnection _bus;
    QHash<uint, CambioPartido> _abiertas;
};
