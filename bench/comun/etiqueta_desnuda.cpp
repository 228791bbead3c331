// The floor of start-up and memory: a bare Qt Widgets window with one label, the size the app's
// window opens at, that quits once its first frame is painted and prints its peak memory.
#include "medicion.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>

#include <cstdio>

namespace {

// Quits after the label's first paint; the frame is flushed before the queued quit runs.
class TrasPrimerCuadro final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override {
        if (evento->type() == QEvent::Paint && !_visto) {
            _visto = true;
            QTimer::singleShot(0, qApp, [] {
                std::printf("VmHWM %lld\n", qlonglong(medicion::picoRssKb()));
                std::fflush(stdout);
                QCoreApplication::quit();
            });
        }
        return QObject::eventFilter(objeto, evento);
    }

private:
    bool _visto = false;
};

} // namespace

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    QLabel etiqueta(QStringLiteral("Burnaleda CF"));
    etiqueta.setAlignment(Qt::AlignCenter);
    etiqueta.resize(1000, 800);
    TrasPrimerCuadro filtro;
    etiqueta.installEventFilter(&filtro);
    etiqueta.show();
    return app.exec();
}
