// Endurance, against a test server that answers every request after a small random delay:
// rapid competition and matchday changes on one team page while its loads are still running, and
// a hundred rounds of opening a team page, one of its matches and a person of that match and
// closing them again. Nothing may crash, the team page must always end showing what its newest
// load brought, and the process must not keep growing. BURNALEDA_RESISTENCIA_CAMBIOS and
// BURNALEDA_RESISTENCIA_RONDAS run more changes or rounds than the 200 and 100 it promises.
#include "app/navegacion.h"
#include "app/ventana.h"
#include "club/club.h"
#include "club/paginaclub.h"
#include "core/preferencias.h"
#include "espera.h"
#include "match/partido.h"
#include "service/peticion.h"
#include "servidorprueba.h"
#include "team/equipo.h"
#include "team/modelosequipo.h"
#include "team/paginaequipo.h"
#include "team/vistasequipo.h"
#include "widgets/barratitulo.h"
#include "widgets/dialogo.h"
#include "widgets/indicadorprogreso.h"
#include "widgets/tarjetapulsable.h"
#include "widgets/tema.h"

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPixmapCache>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QUrlQuery>

#include <malloc.h>
#include <memory>
#include <random>

namespace {

// How often each part runs: the promised number unless the environment names another.
int veces(const char *variable, int porDefecto) {
    const int n = qEnvironmentVariableIntValue(variable);
    return n > 0 ? n : porDefecto;
}

QByteArray fixture(const QString &endpoint) {
    QFile f(QStringLiteral(RESPUESTAS_DIR "/") + endpoint + QStringLiteral(".json"));
    if (!f.open(QIODevice::ReadOnly))
        qFatal("falta la respuesta %s", qPrintable(endpoint));
    return f.readAll();
}

QByteArray conDatos(const QJsonValue &datos) {
    return QJsonDocument(QJsonObject{{QStringLiteral("datos"), datos}})
        .toJson(QJsonDocument::Compact);
}

// The group's last matchday, and its five matchdays.
QString ultimaJornada(const QString &grupo) {
    return grupo == u"100" ? QStringLiteral("2") : QStringLiteral("4");
}

// What the page shows of a group and one of its matchdays, as the service below sends it.
QString idResultado(const QString &grupo, const QString &jornada) {
    return grupo + u'-' + jornada;
}
QString nombreClasificado(const QString &grupo) {
    return QStringLiteral("Equipo ") + grupo;
}

// The heap's free pages are handed back first, so that what is left is what the process holds.
qint64 memoriaResidenteKb() {
    malloc_trim(0);
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &linea : f.readAll().split('\n'))
        if (linea.startsWith("VmRSS:"))
            return linea.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// Lets the event loop run for `ms`.
void pausa(int ms) {
    esperaHasta([] { return false; }, ms);
}

bool indicadorVisible(const QWidget *raiz) {
    const auto indicadores = raiz->findChildren<IndicadorProgreso *>();
    return std::any_of(indicadores.begin(), indicadores.end(),
                       [](const IndicadorProgreso *i) { return i->isVisible(); });
}

template <typename T> T *visible(const QWidget *raiz, const QString &nombre) {
    for (T *w : raiz->findChildren<T *>(nombre))
        if (w->isVisible())
            return w;
    return nullptr;
}

} // namespace

class TestResistencia : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void competitionLoadEndingAfterMatchdayPick_pageShowsItsLists();
    void rapidChangesWhileLoading_pageEndsWithNewestLoad();
    void openingAndClosingPages_noGrowth();

private:
    Guion responde(const PeticionRecibida &p);
    QByteArray respuesta(const QString &endpoint, const QUrlQuery &q) const;
    // Opens the club's team in `grupo` from the club page; null when its data view never came.
    PaginaEquipo *abreEquipo(const QString &grupo);
    // Whether the team page shows group `grupo` at matchday `jornada`, as loaded last.
    QString diferencia(PaginaEquipo *pagina, const QString &grupo, const QString &jornada) const;

    std::unique_ptr<ServidorPrueba> _servidor;
    std::unique_ptr<QTemporaryDir> _dir;
    std::unique_ptr<Navegacion> _navegacion;
    std::mt19937 _azar{20261217};
    // The group whose standings are held until the test releases them, and their request.
    QString _retenerClasificacion;
    int _retenida = -1;
    QByteArray _png;
};

void TestResistencia::initTestCase() {
    aplicaTema(*qApp);
    QImage imagen(8, 8, QImage::Format_RGB32);
    imagen.fill(Qt::darkGreen);
    QBuffer b(&_png);
    b.open(QIODevice::WriteOnly);
    imagen.save(&b, "PNG");
}

void TestResistencia::init() {
    _retenerClasificacion.clear();
    _retenida = -1;
    _dir = std::make_unique<QTemporaryDir>();
    preferencias::fijaRuta(_dir->filePath(QStringLiteral("p.ini")));
    velmor = Club();
    tuEquipo = std::make_shared<Equipo>();
    tuPartido() = std::make_shared<Partido>(QJsonObject{{u"id_partido"_qs, QString()}});
    _servidor = std::make_unique<ServidorPrueba>();
    _servidor->responde([this](const PeticionRecibida &p) { return responde(p); });
    fijaDireccionClub(_servidor->url(u"/velmor/velmor.php"_qs));
    fijaDireccionDatos(_servidor->url(u"/federacion"_qs));
    _navegacion = std::make_unique<Navegacion>();
    _navegacion->ventana().resize(900, 700);
    _navegacion->ventana().show();
    QVERIFY(QTest::qWaitForWindowExposed(&_navegacion->ventana()));
    QVERIFY(esperaHasta([this] { return !indicadorVisible(_navegacion->paginaClub()); }));
}

void TestResistencia::cleanup() {
    _navegacion.reset();
    _servidor.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    _dir.reset();
}

Guion TestResistencia::responde(const PeticionRecibida &p) {
    Guion g;
    if (p.ruta.startsWith("/img/")) {
        g = Guion::json(_png);
        g.contentType = "image/png";
    } else if (p.ruta == "/velmor/velmor.php") {
        g = Guion::json(fixture(u"club"_qs));
    } else {
        const QString endpoint = QString::fromUtf8(p.ruta.mid(p.ruta.lastIndexOf('/') + 1));
        const QUrlQuery q(QString::fromUtf8(p.cuerpo));
        g = Guion::json(respuesta(endpoint, q));
        if (endpoint == u"classification" &&
            q.queryItemValue(u"param_id_grupo"_qs) == _retenerClasificacion) {
            g.retener = true;
            _retenida = int(_servidor->peticiones().size()) - 1;
        }
    }
    g.retrasoMs = int(_azar() % 16);
    return g;
}

QByteArray TestResistencia::respuesta(const QString &endpoint, const QUrlQuery &q) const {
    const QString grupo = q.queryItemValue(u"param_id_grupo"_qs);
    if (endpoint == u"teamClassification") {
        QJsonArray progreso;
        for (int j = 1; j <= ultimaJornada(grupo).toInt(); ++j)
            progreso.append(
                QJsonObject{{u"jornada"_qs, QString::number(j)},
                            {u"posicion"_qs, QString::number(1 + (j + grupo.size()) % 4)}});
        return conDatos(progreso);
    }
    if (endpoint == u"classification")
        return conDatos(QJsonArray{QJsonObject{{u"id_equipo"_qs, u"10"_qs},
                                               {u"posicion"_qs, u"1"_qs},
                                               {u"nombre_equipo"_qs, nombreClasificado(grupo)},
                                               {u"puntos"_qs, u"3"_qs}}});
    if (endpoint == u"lastMatchDay")
        return conDatos(ultimaJornada(grupo));
    if (endpoint == u"results") {
        const QString jornada = q.queryItemValue(u"param_jornada"_qs);
        return conDatos(QJsonArray{QJsonObject{{u"id_partido"_qs, idResultado(grupo, jornada)},
                                               {u"fecha"_qs, u"2024-09-21 12:00:00"_qs},
                                               {u"id_local"_qs, u"10"_qs},
                                               {u"nombre_local"_qs, u"Burnaleda A"_qs},
                                               {u"resultado_local"_qs, u"1"_qs},
                                               {u"id_visitante"_qs, u"20"_qs},
                                               {u"nombre_visitante"_qs, u"Sur CF"_qs},
                                               {u"resultado_visitante"_qs, u"0"_qs}}});
    }
    if (endpoint == u"matchDayDates") {
        QJsonArray fechas;
        for (int j = 1; j <= 5; ++j)
            fechas.append(
                QJsonObject{{u"jornada"_qs, QString::number(j)},
                            {u"fecha"_qs, QString(u"0"_qs + QString::number(j) + u"/10/2024"_qs)}});
        return conDatos(fechas);
    }
    QByteArray cuerpo = fixture(endpoint);
    return cuerpo.replace("{servidor}", _servidor->url().toUtf8());
}

PaginaEquipo *TestResistencia::abreEquipo(const QString &grupo) {
    // The team's competitions are cards of their own, in the club's order.
    QList<TarjetaPulsable *> competiciones;
    for (auto *c :
         _navegacion->paginaClub()->findChildren<TarjetaPulsable *>(u"tarjetaCompeticion"_qs))
        if (c->isVisible() && c->property("idEquipo").toString() == u"10")
            competiciones << c;
    if (competiciones.size() != 2)
        return nullptr;
    competiciones[grupo == u"100" ? 0 : 1]->activa();
    auto *pagina = qobject_cast<PaginaEquipo *>(_navegacion->ventana().paginaActual());
    if (!pagina ||
        !esperaHasta([&] { return visible<QWidget>(pagina, u"pestanas"_qs) != nullptr; }))
        return nullptr;
    return pagina;
}

QString TestResistencia::diferencia(PaginaEquipo *pagina, const QString &grupo,
                                    const QString &jornada) const {
    if (!tuEquipo || tuEquipo->idGrupo != grupo || tuEquipo->jornada != jornada)
        return u"record at "_qs +
               (tuEquipo ? tuEquipo->idGrupo + u'/' + tuEquipo->jornada : QString());
    if (visible<QLabel>(pagina, u"mensajeError"_qs))
        return u"an error view"_qs;
    auto *resultados = pagina->findChild<QListView *>(u"listaResultados"_qs);
    auto *modelo = resultados ? qobject_cast<ModeloPartidos *>(resultados->model()) : nullptr;
    if (!modelo || modelo->rowCount() != 1 ||
        modelo->fila(0).idPartido != idResultado(grupo, jornada))
        return u"other results: "_qs +
               (modelo && modelo->rowCount() > 0 ? modelo->fila(0).idPartido : u"none"_qs);
    auto *tabla = pagina->findChild<QTableView *>(u"tablaClasificacion"_qs);
    if (!tabla || tabla->model()->rowCount() != 1 ||
        tabla->model()->index(0, ModeloClasificacion::Nombre).data().toString() !=
            nombreClasificado(grupo))
        return u"other standings: "_qs +
               (tabla && tabla->model()->rowCount() > 0
                    ? tabla->model()->index(0, ModeloClasificacion::Nombre).data().toString()
                    : u"none"_qs) +
               u", record "_qs +
               (tuEquipo->clasificacion.isEmpty()
                    ? u"none"_qs
                    : tuEquipo->clasificacion.first()[u"nombre_equipo"_qs].toString()) +
               u", estado "_qs + QString::number(tuEquipo->estado);
    auto *selector = pagina->findChild<QComboBox *>(u"selectorJornada"_qs);
    if (!selector || selector->currentData().toString() != jornada)
        return u"matchday selector elsewhere"_qs;
    for (auto *cmp : pagina->findChildren<QComboBox *>(u"selectorCompeticion"_qs))
        if (cmp->currentData().toString() != grupo)
            return u"competition selector elsewhere"_qs;
    if (indicadorVisible(pagina))
        return u"a progress indicator"_qs;
    return {};
}

// A competition load goes on writing its other lists after a matchday picked meanwhile has
// taken over the results and completed: the page must show them once it ends.
void TestResistencia::competitionLoadEndingAfterMatchdayPick_pageShowsItsLists() {
    PaginaEquipo *pagina = abreEquipo(u"100"_qs);
    QVERIFY(pagina);
    _retenerClasificacion = u"101"_qs;
    auto *cmp = pagina->findChild<QComboBox *>(u"selectorCompeticion"_qs);
    QVERIFY(cmp);
    Q_EMIT cmp->activated(cmp->findData(u"101"_qs));
    QVERIFY(esperaHasta([this] { return _servidor->retenidas() == 1; }));

    auto *selector = pagina->findChild<QComboBox *>(u"selectorJornada"_qs);
    QVERIFY(selector);
    Q_EMIT selector->activated(selector->findData(u"3"_qs));
    QVERIFY(esperaHasta(
        [&] { return diferencia(pagina, u"101"_qs, u"3"_qs).startsWith(u"other standings"_qs); }));

    _servidor->libera(_retenida);
    esperaHasta([&] { return diferencia(pagina, u"101"_qs, u"3"_qs).isEmpty(); });
    QCOMPARE(diferencia(pagina, u"101"_qs, u"3"_qs), QString());
}

void TestResistencia::rapidChangesWhileLoading_pageEndsWithNewestLoad() {
    QString grupo = u"100"_qs;
    PaginaEquipo *pagina = abreEquipo(grupo);
    QVERIFY(pagina);
    QString jornada = ultimaJornada(grupo);
    QCOMPARE(diferencia(pagina, grupo, jornada), QString());

    const int cambios = veces("BURNALEDA_RESISTENCIA_CAMBIOS", 200);
    int hechos = 0;
    while (hechos < cambios) {
        // A burst of changes, each made while the loads of the ones before may still run.
        const int rafaga = 1 + int(_azar() % 8);
        for (int i = 0; i < rafaga && hechos < cambios; ++i, ++hechos) {
            if (_azar() % 3 == 0) {
                grupo = grupo == u"100" ? u"101"_qs : u"100"_qs;
                jornada = ultimaJornada(grupo);
                auto *cmp = pagina->findChild<QComboBox *>(u"selectorCompeticion"_qs);
                QVERIFY(cmp);
                Q_EMIT cmp->activated(cmp->findData(grupo));
            } else {
                auto *selector = pagina->findChild<QComboBox *>(u"selectorJornada"_qs);
                QVERIFY(selector && selector->count() == 5);
                const int elegida = int(_azar() % 5);
                jornada = selector->itemData(elegida).toString();
                Q_EMIT selector->activated(elegida);
            }
            pausa(int(_azar() % 12));
        }
        esperaHasta([&] { return diferencia(pagina, grupo, jornada).isEmpty(); });
        QCOMPARE(diferencia(pagina, grupo, jornada), QString());
        // Older loads whose replies come later change nothing.
        pausa(40);
        QCOMPARE(diferencia(pagina, grupo, jornada), QString());
    }
}

void TestResistencia::openingAndClosingPages_noGrowth() {
    const int rondas = veces("BURNALEDA_RESISTENCIA_RONDAS", 100);
    Ventana &ventana = _navegacion->ventana();
    qint64 tras1 = 0;
    for (int ronda = 1; ronda <= rondas; ++ronda) {
        // Another group and another match every round: each page loads anew.
        const QString grupo = ronda % 2 ? u"100"_qs : u"101"_qs;
        PaginaEquipo *equipo = abreEquipo(grupo);
        QVERIFY2(equipo, qPrintable(u"round "_qs + QString::number(ronda)));
        visible<QTabWidget>(equipo, u"pestanas"_qs)->setCurrentIndex(2);
        auto *lista = visible<ListaPulsable>(equipo, u"listaResultados"_qs);
        QVERIFY(lista && lista->model()->rowCount() == 1);
        Q_EMIT lista->pulsado(lista->model()->index(0, 0));
        QWidget *partido = ventana.paginaActual();
        QVERIFY(partido != equipo);
        QVERIFY(esperaHasta([&] { return visible<QWidget>(partido, u"goles"_qs) != nullptr; }));

        auto *persona = visible<TarjetaPulsable>(visible<QWidget>(partido, u"titulares"_qs), {});
        QVERIFY(persona);
        persona->activa();
        Dialogo *dialogo = nullptr;
        QVERIFY(esperaHasta([&] {
            dialogo = visible<Dialogo>(&ventana, u"dialogo"_qs);
            return dialogo && visible<QWidget>(dialogo, u"tarjetaJugador"_qs);
        }));
        QTest::mouseClick(dialogo->botonOk(), Qt::LeftButton);

        for (QWidget *pagina : {partido, static_cast<QWidget *>(equipo)}) {
            auto *barra = visible<BarraTitulo>(pagina, {});
            QVERIFY(barra && barra->botonAtras());
            QTest::mouseClick(barra->botonAtras(), Qt::LeftButton);
        }
        QCOMPARE(ventana.paginas(), 1);
        // Everything closed is gone before memory is read.
        pausa(5);
        // The test's own records of requests and the style's pixmap cache (bounded, 10 MB, and
        // refilled with every new widget's palette) are not the app's growth.
        _servidor->olvidaPeticiones();
        QPixmapCache::clear();
        if (ronda == 1)
            tras1 = memoriaResidenteKb();
    }
    const qint64 alFinal = memoriaResidenteKb();
    qInfo("VmRSS after the first round: %lld kB, after round %d: %lld kB", tras1, rondas, alFinal);
#if defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer holds freed memory back on purpose: only the plain build can tell growth.
    QSKIP("memory growth is measured in the build without sanitizers");
#else
    QVERIFY2(alFinal <= tras1 * 11 / 10,
             qPrintable(u"grew from "_qs + QString::number(tras1) + u" kB to "_qs +
                        QString::number(alFinal) + u" kB"_qs));
#endif
}

QTEST_MAIN(TestResistencia)
#include "test_resistencia.moc"
