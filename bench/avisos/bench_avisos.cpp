// burnaleda-avisos idle. Memory: its resident set once settled on the bus after its first look,
// a favourite's stored list read (its matches are on other days), against nucleo-desnudo's, the two
// started in turns on a private bus; the voluntary context switches of each over the same idle
// seconds are printed beside it. Wake-ups: the watch in this process, on a Tuesday without a
// favourite's match by a clock the benchmark sets, after its first look: the timer events this
// process receives over the idle seconds, and whether its next look falls within ten minutes of
// that clock.
#include "app/guardia.h"
#include "avisos/vigilante.h"
#include "club/club.h"
#include "core/ajustes.h"
#include "core/autoarranque.h"
#include "core/preferencias.h"
#include "core/reloj.h"
#include "loquedejalaapp.h"
#include "medicion.h"
#include "service/almacen.h"
#include "service/peticion.h"
#include "servidoravisos.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>

namespace {

constexpr int reposoMs = 5000;
constexpr qint64 diezMinutosMs = 10 * 60 * 1000;

struct Estado {
    qint64 rssKb = -1;
    qint64 cambiosVoluntarios = -1;
    // What the process alone holds: its resident pages not shared with another process.
    qint64 privadaKb = -1;
};

Estado estadoDe(qint64 pid) {
    Estado e;
    QFile f(u"/proc/"_qs + QString::number(pid) + u"/status"_qs);
    if (!f.open(QIODevice::ReadOnly))
        return e;
    for (const QByteArray &linea : f.readAll().split('\n')) {
        const QByteArray valor = linea.mid(linea.indexOf(':') + 1).trimmed().split(' ').value(0);
        if (linea.startsWith("VmRSS:"))
            e.rssKb = valor.toLongLong();
        else if (linea.startsWith("voluntary_ctxt_switches:"))
            e.cambiosVoluntarios = valor.toLongLong();
    }
    QFile resumen(u"/proc/"_qs + QString::number(pid) + u"/smaps_rollup"_qs);
    if (resumen.open(QIODevice::ReadOnly)) {
        e.privadaKb = 0;
        for (const QByteArray &linea : resumen.readAll().split('\n'))
            if (linea.startsWith("Private_"))
                e.privadaKb +=
                    linea.mid(linea.indexOf(':') + 1).trimmed().split(' ').value(0).toLongLong();
    }
    return e;
}

// What the app leaves for the watch: the club's teams, team 10 a favourite, and its list as it
// arrived at `llegada`, with matches two and five days later only.
void dejaTemporada(const QString &rutaAlmacen, const QString &rutaPreferencias,
                   const QDateTime &llegada) {
    almacen::fijaRuta(rutaAlmacen);
    preferencias::fijaRuta(rutaPreferencias);
    const QDate dia = llegada.date();
    dejaLoDeLaApp(
        QJsonArray{partidoPrueba(u"7"_qs, dia.addDays(2).toString(Qt::ISODate) + u" 17:00:00"_qs),
                   partidoPrueba(u"8"_qs, dia.addDays(5).toString(Qt::ISODate) + u" 12:00:00"_qs)},
        llegada);
}

void procesaDurante(int ms) {
    const QDeadlineTimer plazo(ms);
    while (!plazo.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, int(plazo.remainingTime()));
}

// One process idle on the bus, in folders of its own: its resident set after it settled, and the
// switches it made over the idle seconds; `nombre` is the bus name it takes once ready (empty:
// none).
struct Medida {
    double rssMb = -1;
    qint64 cambios = -1;
    double privadaMb = -1;
};
Medida mide(const QString &programa, const QString &direccion, const QString &nombre) {
    QTemporaryDir dir;
    QProcess p;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert(u"DBUS_SESSION_BUS_ADDRESS"_qs, direccion);
    e.insert(u"XDG_CONFIG_HOME"_qs, dir.filePath(u"config"_qs));
    e.insert(u"XDG_CACHE_HOME"_qs, dir.filePath(u"cache"_qs));
    p.setProcessEnvironment(e);
    // As after the switch was ticked: without its entry the watch has no reason to stay.
    QDir().mkpath(dir.filePath(u"config/autostart"_qs));
    QFile entrada(dir.filePath(u"config/autostart/"_qs) + ajustes::idAplicacion() +
                  u".Avisos.desktop"_qs);
    if (!entrada.open(QIODevice::WriteOnly))
        return {};
    entrada.write(autoarranque::entrada(programa).toUtf8());
    entrada.close();
    // A favourite whose matches are on other days than today, read at the watch's first look.
    dejaTemporada(dir.filePath(u"cache/burnaleda/burnaleda/respuestas.sqlite"_qs),
                  dir.filePath(u"config/burnaleda/burnaleda/preferencias.ini"_qs),
                  QDateTime::currentDateTime());
    almacen::fijaRuta({});
    p.start(programa, {});
    if (!p.waitForStarted())
        return {};
    QDBusConnection bus = QDBusConnection::connectToBus(direccion, u"medida"_qs);
    const QDeadlineTimer listo(10000);
    while (!nombre.isEmpty() && !bus.interface()->isServiceRegistered(nombre).value() &&
           !listo.hasExpired())
        QThread::msleep(20);
    QDBusConnection::disconnectFromBus(u"medida"_qs);
    QThread::msleep(1000);
    const Estado antes = estadoDe(p.processId());
    QThread::msleep(reposoMs);
    const Estado despues = estadoDe(p.processId());
    p.terminate();
    p.waitForFinished(5000);
    if (antes.rssKb < 0 || despues.rssKb < 0) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(programa),
                     p.readAllStandardError().constData());
        return {};
    }
    return {double(despues.rssKb) / 1024.0, despues.cambiosVoluntarios - antes.cambiosVoluntarios,
            double(despues.privadaKb) / 1024.0};
}

class CuentaTemporizadores final : public QObject {
public:
    int eventos = 0;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override {
        if (evento->type() == QEvent::Timer)
            ++eventos;
        return QObject::eventFilter(objeto, evento);
    }
};

} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    const int rondas = medicion::rondas(argc, argv, 5);
    BusPrivado bus;
    if (!bus.arranca({})) {
        std::fprintf(stderr, "dbus-daemon (package dbus) is needed\n");
        return 1;
    }

    QList<double> avisos, nucleo;
    QList<double> cambiosAvisos, cambiosNucleo;
    QList<double> privadaAvisos, privadaNucleo;
    for (int i = 0; i < rondas; ++i) {
        const bool avisosPrimero = i % 2 == 0;
        for (int lado = 0; lado < 2; ++lado) {
            const bool esAvisos = (lado == 0) == avisosPrimero;
            const Medida m = esAvisos
                                 ? mide(QStringLiteral(BENCH_AVISOS), bus.direccion(),
                                        ajustes::idAplicacion() + u".Avisos"_qs)
                                 : mide(QStringLiteral(BENCH_NUCLEO), bus.direccion(), QString());
            if (m.rssMb < 0) {
                std::fprintf(stderr, "a process failed to start or to report\n");
                return 1;
            }
            (esAvisos ? avisos : nucleo) << m.rssMb;
            (esAvisos ? cambiosAvisos : cambiosNucleo) << double(m.cambios);
            (esAvisos ? privadaAvisos : privadaNucleo) << m.privadaMb;
        }
    }
    const double a = medicion::mediana(avisos), n = medicion::mediana(nucleo);
    std::printf("avisos-memory ratio=%.3f avisos-median=%.1fMB bare-median=%.1fMB runs=%d "
                "private avisos=%.1fMB bare=%.1fMB idle-switches-in-%ds avisos=%.0f bare=%.0f "
                "target<=1.5 load=%s\n",
                a / n, a, n, rondas, medicion::mediana(privadaAvisos),
                medicion::mediana(privadaNucleo), reposoMs / 1000, medicion::mediana(cambiosAvisos),
                medicion::mediana(cambiosNucleo), qPrintable(medicion::cargaMedia()));

    // The watch in this process, by the benchmark's clock: Tuesday 15 December 2026, 10:00 in
    // Madrid; team 10, a favourite, plays on Thursday and Sunday.
    QTemporaryDir dir;
    const QTimeZone madrid("Europe/Madrid");
    const QDateTime ahora(QDate(2026, 12, 15), QTime(10, 0), madrid);
    reloj::fija(ahora, madrid);
    fijaDireccionDatos(u"http://127.0.0.1:9/federacion"_qs);
    fijaDireccionClub(u"http://127.0.0.1:9/velmor/velmor.php"_qs);
    dejaTemporada(dir.filePath(u"respuestas.sqlite"_qs), dir.filePath(u"preferencias.ini"_qs),
                  ahora);

    Guardia guardia(QDBusConnection::connectToBus(bus.direccion(), u"guardia"_qs));
    guardia.empieza();
    const QDeadlineTimer plazo(10000);
    while (!guardia.vigilando() && !plazo.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    if (!guardia.vigilando()) {
        std::fprintf(stderr, "the watch did not take over\n");
        return 1;
    }
    procesaDurante(500);
    CuentaTemporizadores cuenta;
    app.installEventFilter(&cuenta);
    procesaDurante(reposoMs);
    app.removeEventFilter(&cuenta);
    const qint64 espera = guardia.vigilante()->esperaMs();
    const int despiertaEnDiezMinutos = espera >= 0 && espera <= diezMinutosMs ? 1 : 0;
    std::printf("avisos-wakeups timer-events-in-%ds=%d looks-in-10min=%d next-look-in=%.1fh "
                "target=0 load=%s\n",
                reposoMs / 1000, cuenta.eventos, despiertaEnDiezMinutos, double(espera) / 3.6e6,
                qPrintable(medicion::cargaMedia()));
    bus.para();
    return 0;
}
