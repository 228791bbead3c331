// The floor of the windowless watch's memory: a QCoreApplication connected to the session bus,
// waiting.
#include <QCoreApplication>
#include <QDBusConnection>

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    if (!QDBusConnection::sessionBus().isConnected())
        return 1;
    return app.exec();
}
