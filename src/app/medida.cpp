#include "app/medida.h"

#include "app/navegacion.h"
#include "service/peticion.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <QTimer>

#include <cstdio>

namespace medida {

namespace {

qint64 picoRssKb() {
    // /proc files have no size: read them whole rather than to atEnd().
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &linea : f.readAll().split('\n'))
        if (linea.startsWith("VmHWM:"))
            return linea.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// Quits once something inside the home list has been painted: the list exists only once the
// club has loaded, and the frame is flushed before the queued quit runs.
class TrasLista final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override {
        if (evento->type() == QEvent::Paint && !_vista && dentroDeLista(objeto)) {
            _vista = true;
            QTimer::singleShot(0, qApp, [] {
                std::printf("VmHWM %lld\n", qlonglong(picoRssKb()));
                std::fflush(stdout);
                QCoreApplication::quit();
            });
        }
        return QObject::eventFilter(objeto, evento);
    }

private:
    static bool dentroDeLista(const QObject *o) {
        for (; o; o = o->parent())
            if (o->objectName() == QLatin1String("listaEquipos"))
                return true;
        return false;
    }

    bool _vista = false;
};

} // namespace

bool prepara(Navegacion &navegacion) {
    const QStringList argumentos = QCoreApplication::arguments();
    const qsizetype i = argumentos.indexOf(QStringLiteral("--servicio"));
    if (i < 0 || i + 1 >= argumentos.size()) {
        std::fprintf(stderr, "burnaleda-medida --servicio http://127.0.0.1:<puerto>\n");
        return false;
    }
    const QString base = argumentos.at(i + 1);
    fijaDireccionClub(base + QStringLiteral("/velmor/velmor.php"));
    fijaDireccionDatos(base + QStringLiteral("/federacion"));
    qApp->installEventFilter(new TrasLista(&navegacion));
    // A home page that never shows its list (error card, no service) must not hang the run.
    QTimer::singleShot(60000, qApp, [] {
        std::fprintf(stderr, "burnaleda-medida: the home list did not show\n");
        QCoreApplication::exit(3);
    });
    return true;
}

} // namespace medida
