#include "app/guardia.h"
#include "core/ajustes.h"
#include "service/almacen.h"

#include <QCoreApplication>
#include <QDBusConnection>

#ifdef __GLIBC__
#include <malloc.h>
#endif

// burnaleda-avisos: the watch of the favourites' match days with the app's window closed.
int main(int argc, char *argv[]) {
#ifdef __GLIBC__
    // One heap for the bus's thread and the store's: an arena of their own each would keep its
    // own slack for the hours this program sleeps.
    mallopt(M_ARENA_MAX, 1);
#endif
    QCoreApplication app(argc, argv);
    // The app's names: the same preferences and the same reply store.
    QCoreApplication::setApplicationName(QStringLiteral("burnaleda"));
    QCoreApplication::setOrganizationName(QStringLiteral("burnaleda"));
    almacen::fijaRuta(almacen::rutaPorDefecto());

    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        qWarning("burnaleda-avisos: sin bus de sesión no hay avisos");
        return 1;
    }
    // One watch per session.
    if (!bus.registerService(ajustes::idAplicacion() + QStringLiteral(".Avisos")))
        return 0;
    Guardia guardia(bus);
    QObject::connect(&guardia, &Guardia::terminada, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    guardia.empieza();
    return app.exec();
}
