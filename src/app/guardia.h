#pragma once

#include "avisos/cambios.h"

#include <QDBusConnection>
#include <QObject>
#include <QVariantList>

class Notificador;
class Vigilante;

// The match-day watch without a window: the same watcher and notices as the app's, over the same
// store and preferences, while the app is not running. While the app's name is on the session
// bus the app watches and this one only waits; when the name goes, it takes over at its next
// look. The user's choices on its notices go to the app through the bus, which starts it.
class Guardia final : public QObject {
    Q_OBJECT
public:
    explicit Guardia(const QDBusConnection &bus, QObject *parent = nullptr);

    // Asks whether the app runs, and watches when it does not.
    void empieza();
    bool vigilando() const { return _vigilando; }
    Vigilante *vigilante() const { return _vigilante; }

Q_SIGNALS:
    // The watch passed to this program (true) or back to the app, or stopped (false).
    void relevo(bool vigilando);
    // Its autostart entry is gone and none of its notices is open: the program may end.
    void terminada();

private Q_SLOTS:
    void suspension(bool antes);

private:
    void appPresente(bool presente);
    void leeClub();
    void pideAApp(const QString &accion, const QVariantList &parametro);
    void compruebaFin();
    void descansa();

    QDBusConnection _bus;
    Vigilante *_vigilante;
    Notificador *_notificador;
    bool _vigilando = false;
    bool _appPresente = false;
    bool _sabido = false;
};
