#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QHash>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantMap>

// The desktop's notification service as far as the app uses it, of the test's own: records
// every Notify, and answers as the test scripts it (late, with an error, with some capabilities).
class ServidorNotificaciones final : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    struct Llamada {
        QString aplicacion;
        uint reemplaza = 0;
        QString icono;
        QString resumen;
        QString cuerpo;
        QStringList acciones;
        QVariantMap pistas;
        int expira = -1;
        // The id answered; 0 for a call answered with an error.
        uint id = 0;
    };
    QList<Llamada> llamadas;
    int llamadasCapacidades = 0;

    QStringList capacidades{QStringLiteral("actions"), QStringLiteral("body")};
    // GetCapabilities answered with an error, as by a server that lacks it.
    bool capacidadesFallan = false;
    // The next this many calls to Notify are answered with an error.
    int fallos = 0;
    // Notify answers this late, without holding the test's event loop.
    int retrasoMs = 0;

    // Serves the service's object and name on `conexion`; false when either is taken.
    bool sirveEn(QDBusConnection conexion);

    // Sends a signal of the service's interface from `conexion`, whoever owns the name there.
    static void emite(const QDBusConnection &conexion, const QString &senal,
                      const QVariantList &argumentos);

public Q_SLOTS:
    uint Notify(const QString &aplicacion, uint reemplaza, const QString &icono,
                const QString &resumen, const QString &cuerpo, const QStringList &acciones,
                const QVariantMap &pistas, int expira);
    QStringList GetCapabilities();
    void CloseNotification(uint) {}
    // For the stand-in the bus starts: what it was asked, and its end.
    QStringList Resumenes() const;
    void Termina();

Q_SIGNALS:
    void ActionInvoked(uint id, const QString &accion);
    void NotificationClosed(uint id, uint razon);

private:
    uint _siguienteId = 100;
};

// A session bus of the test's own: the desktop's is never touched. Its service folder holds a
// service file for the notification service that starts the stand-in program, which serves only
// while the test allows it (permiteArranque()).
class BusPrivado {
public:
    // Starts dbus-daemon; `programaServidor` is the stand-in's path (empty: nothing to start).
    // `otros`: more names the bus starts on demand, each with its service file's Exec line.
    bool arranca(const QString &programaServidor, const QHash<QString, QString> &otros = {});
    void para();
    QString direccion() const { return _direccion; }
    void permiteArranque(bool permitido);

private:
    QTemporaryDir _dir;
    QProcess _proceso;
    QString _direccion;
};

// The stand-in's own main: serves org.freedesktop.Notifications on the bus that started it, when
// `permiso` exists; otherwise ends at once, as a service that fails to start.
int sirveNotificaciones(int argc, char *argv[]);
