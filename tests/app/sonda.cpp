#include "sonda.h"

#include "app/navegacion.h"
#include "service/peticion.h"
#include "team/equipo.h"

#include <QApplication>
#include <QDBusConnection>
#include <QLabel>
#include <QObject>
#include <QTimer>

namespace {

class Sonda final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "es.burnaleda.Prueba")
public:
    explicit Sonda(Navegacion &navegacion) : QObject(&navegacion), _navegacion(navegacion) {}

public Q_SLOTS:
    // The class of the page on top and the match chosen last.
    QString Pagina() const {
        QWidget *w = _navegacion.ventana().paginaActual();
        return w ? QString::fromLatin1(w->metaObject()->className()) : QString();
    }
    QString Partido() const { return tuEquipo ? tuEquipo->idPartido : QString(); }
    bool DialogoSinDetalles() const {
        for (QWidget *w : QApplication::allWidgets())
            if (w->objectName() == u"textoNoPartido" && w->isVisible())
                return true;
        return false;
    }
    void Termina() {
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    }

private:
    Navegacion &_navegacion;
};

} // namespace

namespace sonda {

void prepara(Navegacion &navegacion) {
    // A port where nothing listens: the pages' loads fail at once.
    fijaDireccionClub(QStringLiteral("http://127.0.0.1:9/velmor/velmor.php"));
    fijaDireccionDatos(QStringLiteral("http://127.0.0.1:9/federacion"));
    QDBusConnection::sessionBus().registerObject(QStringLiteral("/prueba"), new Sonda(navegacion),
                                                 QDBusConnection::ExportAllSlots);
    // Gone with the test's bus, should a failing test not end it.
    auto *vigia = new QTimer(&navegacion);
    QObject::connect(vigia, &QTimer::timeout, qApp, [] {
        if (!QDBusConnection::sessionBus().isConnected())
            QCoreApplication::exit(0);
    });
    vigia->start(500);
}

} // namespace sonda

#include "sonda.moc"
