#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

// org.freedesktop.Application on the session bus, under the application id: what the desktop, a
// second start and the windowless watch ask the running app. It only says what was asked; the
// navigation decides.
class AplicacionBus final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")
public:
    enum class Arranque {
        // The name is ours: this process is the app.
        Primera,
        // Another process holds it and was asked to come to the front: this one ends.
        Segunda,
        // No session bus, or the name cannot be had: the app runs on its own, as without a bus.
        SinBus,
    };

    explicit AplicacionBus(QObject *parent = nullptr);

    // Exports this object and claims the name on `bus`. When the name is taken, calls Activate on
    // its owner, passing the activation token this process was started with.
    Arranque reclama(QDBusConnection bus);

public Q_SLOTS:
    void Activate(const QVariantMap &datosPlataforma);
    void Open(const QStringList &uris, const QVariantMap &datosPlataforma);
    void ActivateAction(const QString &accion, const QVariantList &parametro,
                        const QVariantMap &datosPlataforma);

Q_SIGNALS:
    // Come to the front; `token` is the activation token given, if any.
    void activada(const QString &token);
    // Action "ver-partido" with a text: the match with that identifier, which may be unknown.
    void verPartido(const QString &idPartido);
    // Action "ver-agenda": the week's agenda.
    void verAgenda();
};
