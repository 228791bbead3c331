// What the app costs in memory: peak resident memory (VmHWM) of the app after the club page,
// a team page with each of its tabs, a finished match and a person dialog with its photo,
// divided by that of a bare Qt Widgets window showing one label. Each is a process of its own:
// this program starts itself with "--app" for the app's walk (the app's own window, navigation
// and pages, driven as a user would) and the bare label program; medians of interleaved runs.
#include "medicion.h"

#include "app/navegacion.h"
#include "club/club.h"
#include "match/partido.h"
#include "service/peticion.h"
#include "service/texto.h"
#include "team/equipo.h"
#include "team/modelosequipo.h"
#include "widgets/tarjetapulsable.h"
#include "widgets/tema.h"
#include "widgets/traduccion.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QListView>
#include <QLocale>
#include <QProcess>
#include <QScrollArea>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>

namespace {

// What the walk opens, chosen by the driver so that the app process holds no season of its own.
struct Recorrido {
    QString base;
    QString partido;
    QString persona; // its name as the match page shows it
};

[[noreturn]] void falla(const char *paso) {
    std::fprintf(stderr, "bench_memoria --app: %s\n", paso);
    std::exit(3);
}

void espera(const std::function<bool()> &listo, const char *paso) {
    QElapsedTimer reloj;
    reloj.start();
    while (!listo()) {
        if (reloj.elapsed() > 30000)
            falla(paso);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
}

// The app as main starts it, then the walk; prints its peak memory at the end.
int recorre(int argc, char *argv[], const Recorrido &r) {
    tuEquipo = std::make_shared<Equipo>();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("burnaleda"));
    QApplication::setOrganizationName(QStringLiteral("burnaleda"));
    QApplication::setApplicationDisplayName(velmor.nombreClub);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    instalaTraduccionQt(&app);
    aplicaTema(app);
    fijaDireccionClub(r.base + u"/velmor/velmor.php");
    fijaDireccionDatos(r.base + u"/federacion");
    Navegacion navegacion;
    Ventana &ventana = navegacion.ventana();
    ventana.show();

    // The club page: the first team of the list (no favourites in a new store), first group.
    TarjetaPulsable *equipo = nullptr;
    espera(
        [&] {
            auto *lista = ventana.findChild<QScrollArea *>(u"listaEquipos"_qs);
            return lista && (equipo = lista->findChild<TarjetaPulsable *>(u"equipo"_qs));
        },
        "the home list did not show");
    equipo->activa();

    // The team page, every tab drawn.
    QTabWidget *pestanas = nullptr;
    espera(
        [&] {
            pestanas = ventana.paginaActual()->findChild<QTabWidget *>(u"pestanas"_qs);
            return pestanas && tuEquipo->estado == 0;
        },
        "the team page did not load");
    for (int i = 0; i < pestanas->count(); ++i) {
        pestanas->setCurrentIndex(i);
        ventana.repaint();
    }

    // The finished match, tapped in the "Partidos" tab.
    pestanas->setCurrentIndex(1);
    auto *lista = pestanas->findChild<QListView *>(u"listaPartidos"_qs);
    auto *modelo = lista ? qobject_cast<ModeloPartidos *>(lista->model()) : nullptr;
    int fila = -1;
    for (int i = 0; modelo && i < modelo->rowCount() && fila < 0; ++i)
        if (modelo->fila(i).idPartido == r.partido)
            fila = i;
    if (fila < 0)
        falla("the finished match is not in the list");
    const QModelIndex indice = modelo->index(fila);
    lista->scrollTo(indice);
    ventana.repaint();
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, lista->visualRect(indice).center());
    espera(
        [&] {
            return ventana.paginaActual()->objectName() == u"paginaPartido" && tuPartido() &&
                   tuPartido()->estado == 0 &&
                   ventana.paginaActual()->findChild<QWidget *>(u"contenidoPartido"_qs);
        },
        "the match page did not load");
    ventana.repaint();

    // The person's card, tapped on the match page, until its photo shows.
    TarjetaPulsable *persona = nullptr;
    for (auto *t : ventana.paginaActual()->findChildren<TarjetaPulsable *>(u"persona"_qs))
        if (!persona && t->accessibleName().contains(r.persona))
            persona = t;
    if (!persona)
        falla("the person is not on the match page");
    persona->activa();
    espera(
        [&] {
            auto *foto = ventana.findChild<QLabel *>(u"fotoJugador"_qs);
            return foto && !foto->pixmap().isNull();
        },
        "the person's photo did not show");
    ventana.repaint();
    QCoreApplication::processEvents();

    std::printf("VmHWM %lld\n", qlonglong(medicion::picoRssKb()));
    return 0;
}

// The walk's team, a finished match of its main group with a full record and a known kick-off,
// and an adult player of that match with a photo.
std::optional<Recorrido> eligeRecorrido(const muestra::Temporada &t, const QString &base) {
    const muestra::Equipo *equipo = t.equipo(t.equiposDelClub.first());
    const QString grupo = equipo->grupos.first();
    for (const muestra::Partido *p : t.trayectoria(equipo->id)) {
        if (!p->finalizado() || p->acta != muestra::Acta::Completa || p->grupo != grupo ||
            !p->hora.isValid())
            continue;
        for (const muestra::Alineado &a : p->alineacion) {
            const muestra::Persona *persona = t.persona(a.persona);
            if (persona && persona->esJugador && persona->foto.presente() &&
                persona->fechaNacimiento.isValid() &&
                persona->fechaNacimiento.addYears(19) < QDate::currentDate())
                return Recorrido{base, p->id, fixName(persona->nombre)};
        }
    }
    return std::nullopt;
}

// Peak memory in kB of one whole process, or -1.
qint64 pico(const QString &programa, const QStringList &argumentos,
            const QProcessEnvironment &entorno) {
    QProcess proceso;
    proceso.setProcessEnvironment(entorno);
    proceso.start(programa, argumentos);
    if (!proceso.waitForFinished(120000)) {
        proceso.kill();
        proceso.waitForFinished();
    }
    const QByteArray salida = proceso.readAllStandardOutput();
    if (proceso.exitStatus() != QProcess::NormalExit || proceso.exitCode() != 0 ||
        !salida.startsWith("VmHWM ")) {
        std::fprintf(stderr, "%s ended with code %d:\n%s\n", qPrintable(programa),
                     proceso.exitCode(), proceso.readAllStandardError().constData());
        return -1;
    }
    return salida.mid(6).trimmed().toLongLong();
}

} // namespace

int main(int argc, char *argv[]) {
    if (argc == 5 && QByteArray(argv[1]) == "--app")
        return recorre(argc, argv,
                       {QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                        QString::fromLocal8Bit(argv[4])});

    QCoreApplication app(argc, argv);
    const int veces = medicion::rondas(argc, argv, 5);
    medicion::HiloServicio servicio(24630, 0);
    const std::optional<QString> base = servicio.arranca();
    if (!base) {
        std::fprintf(stderr, "no free port from 24630 on 127.0.0.1\n");
        return 1;
    }
    const std::optional<Recorrido> recorrido = eligeRecorrido(servicio.temporada(), *base);
    if (!recorrido) {
        std::fprintf(stderr, "the sample season has no finished match with a photo to open\n");
        return 1;
    }
    // A new preferences store for every run of the app, never the user's.
    QTemporaryDir hogar;
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(u"QT_QPA_PLATFORM"_qs, u"offscreen"_qs);
    entorno.insert(u"XDG_RUNTIME_DIR"_qs, hogar.path());
    int ejecucion = 0;
    auto picoApp = [&] {
        const QString propio = hogar.filePath(QString::number(++ejecucion));
        QProcessEnvironment e = entorno;
        e.insert(u"XDG_CONFIG_HOME"_qs, propio + u"/config"_qs);
        e.insert(u"XDG_DATA_HOME"_qs, propio + u"/data"_qs);
        e.insert(u"XDG_CACHE_HOME"_qs, propio + u"/cache"_qs);
        return pico(QCoreApplication::applicationFilePath(),
                    {u"--app"_qs, recorrido->base, recorrido->partido, recorrido->persona}, e);
    };
    auto picoDesnudo = [&] { return pico(QStringLiteral(BENCH_ETIQUETA), {}, entorno); };

    QList<double> picosApp, picosDesnudos;
    for (int i = 0; i < veces; ++i) {
        const bool appPrimero = i % 2 == 0;
        const qint64 a1 = appPrimero ? picoApp() : picoDesnudo();
        const qint64 a2 = appPrimero ? picoDesnudo() : picoApp();
        if (a1 < 0 || a2 < 0)
            return 1;
        picosApp << double(appPrimero ? a1 : a2);
        picosDesnudos << double(appPrimero ? a2 : a1);
    }
    const double mApp = medicion::mediana(picosApp), mDesnudo = medicion::mediana(picosDesnudos);
    std::printf("P3 memory ratio=%.3f app-peak=%.1fMB bare-peak=%.1fMB runs=%d target<=2.0 "
                "load=%s\n",
                mApp / mDesnudo, mApp / 1024, mDesnudo / 1024, veces,
                qPrintable(medicion::cargaMedia()));
    return 0;
}
