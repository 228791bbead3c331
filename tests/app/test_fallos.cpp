// Every request of the app against every fault a service or a network can give it, end to end:
// the page that makes the request is open, the test server answers that request with the fault
// and every other one as the services would (the replies in respuestas/), and the page must end
// as the table says, with no progress indicator left turning and the stored favourites as they
// were.
#include "app/navegacion.h"
#include "club/club.h"
#include "club/paginaclub.h"
#include "core/ajustes.h"
#include "core/preferencias.h"
#include "core/reloj.h"
#include "espera.h"
#include "match/paginapartido.h"
#include "match/partido.h"
#include "people/dialogojugador.h"
#include "service/almacen.h"
#include "service/peticion.h"
#include "servidorprueba.h"
#include "team/equipo.h"
#include "team/paginaequipo.h"
#include "widgets/avisodatos.h"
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
#include <QListView>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include <memory>

namespace {

enum class Fallo {
    Ninguno,
    Estado500,
    Estado404,
    Rechazada,  // nobody listens at the address
    Reiniciada, // connection reset half-way through the body
    Callada,    // no answer past the transfer time-out
    Charset,    // bytes that are not UTF-8 under "charset=utf-8"
    NoJson,     // a PHP warning where the JSON should be
    Enorme,     // 20 MB
    Redireccion,
    Tipo,   // one member of the wrong JSON type
    Portal, // a Wi-Fi login page, sent with status 200
};

const Fallo columnas[] = {Fallo::Ninguno,    Fallo::Estado500,  Fallo::Estado404, Fallo::Rechazada,
                          Fallo::Reiniciada, Fallo::Callada,    Fallo::Charset,   Fallo::NoJson,
                          Fallo::Enorme,     Fallo::Redireccion};

const char *nombreFallo(Fallo f) {
    switch (f) {
    case Fallo::Ninguno:
        return "no fault";
    case Fallo::Estado500:
        return "status 500";
    case Fallo::Estado404:
        return "status 404";
    case Fallo::Rechazada:
        return "connection refused";
    case Fallo::Reiniciada:
        return "reset mid-body";
    case Fallo::Callada:
        return "no answer";
    case Fallo::Charset:
        return "invalid UTF-8";
    case Fallo::NoJson:
        return "not JSON";
    case Fallo::Enorme:
        return "20 MB";
    case Fallo::Redireccion:
        return "302";
    case Fallo::Portal:
        return "login page";
    case Fallo::Tipo:
        break;
    }
    return "wrong type";
}

// Which page makes the request.
enum class Pagina { Club, Equipo, Jornada, Partido, Persona };

struct Peticion {
    const char *nombre;
    const char *endpoint; // "club" for the club server's script
    int vez;              // which request to that endpoint, counting from the page's opening
    Pagina pagina;
    const char *anterior; // the request answered just before it; none for a page's first
    int pestana;          // the team page's tab that shows its reply; -1: every tab
};

// The team page loads team .. scorers; picking a matchday then asks for results again.
const Peticion peticiones[] = {
    {"club", "club", 1, Pagina::Club, "", -1},
    {"team", "team", 1, Pagina::Equipo, "", 0},
    {"teamTrajectory", "teamTrajectory", 1, Pagina::Equipo, "team", 1},
    {"teamClassification", "teamClassification", 1, Pagina::Equipo, "teamTrajectory", 3},
    {"classification", "classification", 1, Pagina::Equipo, "teamClassification", 3},
    {"lastMatchDay", "lastMatchDay", 1, Pagina::Equipo, "classification", -1},
    {"results", "results", 1, Pagina::Equipo, "lastMatchDay", 2},
    {"matchDayDates", "matchDayDates", 1, Pagina::Equipo, "results", 2},
    {"scorers", "scorers", 1, Pagina::Equipo, "matchDayDates", 3},
    {"results (matchday picked)", "results", 2, Pagina::Jornada, "scorers", 2},
    {"preview", "preview", 1, Pagina::Partido, "", -1},
    {"lineUp", "lineUp", 1, Pagina::Partido, "preview", -1},
    {"matchRecord", "matchRecord", 1, Pagina::Partido, "lineUp", -1},
    {"player2", "player2", 1, Pagina::Persona, "", -1},
};

// What a page ends showing:
//   "lista", "tarjeta N"            club page: the team lists, the error card with number N
//   "datos N"                       team page: its tabs, the record's estado N
//   "acta", "acta vacía"            match page with its sections, with or without entries
//   "cabecera", "no disponible"     match page: header and pitch only; "todavía no está disponible"
//   "ficha", "sin datos"            person dialog: the card; the name and "No hay datos"
//   "error T"                       the error text T in place of the content; "error *": any
const QString red = QStringLiteral("error *");
const QString tiempo = QStringLiteral("error El servidor no responde a tiempo");
const QString formato =
    QStringLiteral("error Error de formato: la respuesta no es texto UTF-8 válido");
const QString grande = QStringLiteral("error La respuesta del servidor es demasiado grande");
const QString sinNombre = QStringLiteral("error Error de tipo: falta el texto nombre_equipo");
const QString sinServidor =
    QStringLiteral("error Exception: Servidor de datos del equipo no disponible");
const QString nd = QStringLiteral("no disponible");

// One row per request, one column per fault of `columnas`. A match record that does not come
// leaves the match without sections rather than with empty ones.
// clang-format off
const QString matriz[][10] = {
//   no fault    500           404           refused     reset       no answer   bad UTF-8   not JSON      20 MB       302
    {"lista",   "tarjeta 2",  "tarjeta 2",  red,        red,        tiempo,     formato,    "tarjeta 1",  grande,     "tarjeta 2"},   // club
    {"datos 0", "datos 7",    "datos 7",    red,        red,        tiempo,     formato,    sinNombre,    grande,     "datos 7"},     // team
    {"datos 0", "datos 0",    "datos 0",    red,        red,        tiempo,     formato,    "datos 0",    grande,     "datos 0"},     // teamTrajectory
    {"datos 0", "datos 5",    "datos 5",    red,        red,        tiempo,     formato,    "datos 0",    grande,     "datos 5"},     // teamClassification
    {"datos 0", "datos 4",    "datos 4",    red,        red,        tiempo,     formato,    "datos 0",    grande,     "datos 4"},     // classification
    {"datos 0", "datos 3",    "datos 3",    red,        red,        tiempo,     formato,    "datos 0",    grande,     "datos 3"},     // lastMatchDay
    {"datos 0", "datos 2",    "datos 2",    red,        red,        tiempo,     formato,    "datos 0",    grande,     "datos 2"},     // results
    {"datos 0", "datos 1",    "datos 1",    red,        red,        tiempo,     formato,    "datos 0",    grande,     "datos 1"},     // matchDayDates
    {"datos 0", "datos 11",   "datos 11",   red,        red,        tiempo,     formato,    "datos 0",    grande,     "datos 11"},    // scorers
    {"datos 0", sinServidor, sinServidor, red,        red,        tiempo,     formato,    "datos 0",    grande,     sinServidor},  // results (picked)
    {"acta",    nd,           nd,           red,        red,        tiempo,     nd,         nd,           grande,     nd},            // preview
    {"acta",    "cabecera",   "cabecera",   red,        red,        tiempo,     "cabecera", "cabecera",   grande,     "cabecera"},    // lineUp
    {"acta",    "cabecera",   "cabecera",   "cabecera", "cabecera", "cabecera", "cabecera", "cabecera",   "cabecera", "cabecera"},    // matchRecord
    {"ficha",   sinServidor, sinServidor, red,        red,        tiempo,     formato,    "sin datos",  grande,     sinServidor},  // player2
};
// clang-format on

// Each member the app reads, in the reply of `peticiones[i]`, replaced in turn by a number, null,
// a list and an object: the outcome is `general` unless the member (or "member kind") is listed.
struct Tipos {
    QString general;
    QHash<QString, QString> excepciones;
};

const Tipos tipos[] = {
    // club: a team whose id is no text is shown without a star; the favourites stay stored.
    {"lista", {}},
    {"datos 0",
     {{"datos", sinNombre},
      {"datos[0].nombre_equipo", sinNombre},
      {"datos[0].plantilla", sinNombre},
      {"datos[0].plantilla[0].nombre_jugador", sinNombre}}},
    {"datos 0", {}},
    {"datos 0", {}},
    {"datos 0", {}},
    {"datos 0", {}},
    {"datos 0", {}},
    {"datos 0", {}},
    {"datos 0", {}},
    {"datos 0", {}},
    {"acta",
     {{"datos", nd},
      {"datos[0].nombre_local", nd},
      {"datos[0].nombre_visitante", nd},
      {"datos[0].id_local", "cabecera"},
      {"datos[0].estado_partido", "cabecera"}}},
    // A card or substitution whose player is no longer found there keeps the match record.
    {"acta", {{"datos", "cabecera"}, {"datos[0].nombre_jugador", "cabecera"}}},
    {"acta",
     {{"datos", "cabecera"},
      {"datos[0].goles", "cabecera"},
      {"datos[0].amonestaciones", "cabecera"},
      {"datos[0].sustituciones", "cabecera"},
      {"datos[0].goles[0].nombre_jugador", "cabecera"},
      {"datos[0].amonestaciones[0].nombre_jugador", "cabecera"},
      {"datos[0].sustituciones[0].nombre_entrante", "cabecera"},
      {"datos[0].sustituciones[0].nombre_saliente", "cabecera"}}},
    {"ficha",
     {{"datos", "sin datos"},
      {"datos.nombre", "sin datos"},
      {"datos.fecha_nacimiento", "sin datos"},
      {"datos.estadisticas", "sin datos"},
      // A list of something else is still a list: one row of empty values.
      {"datos.estadisticas lista", "ficha"}}},
};

const QStringList clases = {QStringLiteral("número"), QStringLiteral("null"),
                            QStringLiteral("lista"), QStringLiteral("objeto")};

QJsonValue valorDeClase(const QString &clase) {
    if (clase == u"número")
        return 7;
    if (clase == u"null")
        return QJsonValue::Null;
    if (clase == u"lista")
        return QJsonArray{1};
    return QJsonObject{{QStringLiteral("x"), QStringLiteral("1")}};
}

QByteArray fixture(const QString &endpoint) {
    QFile f(QStringLiteral(RESPUESTAS_DIR "/") + endpoint + QStringLiteral(".json"));
    if (!f.open(QIODevice::ReadOnly))
        qFatal("falta la respuesta %s", qPrintable(endpoint));
    return f.readAll();
}

QJsonValue documento(const QByteArray &bytes) {
    const QJsonDocument d = QJsonDocument::fromJson(bytes);
    return d.isArray() ? QJsonValue(d.array()) : QJsonValue(d.object());
}

QByteArray bytesDe(const QJsonValue &v) {
    return v.isArray() ? QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact)
                       : QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact);
}

// Every member path of a reply: "datos", "datos[0].plantilla[0].nombre_jugador"; of a list
// only its first element is walked.
void rutas(const QJsonValue &v, const QString &prefijo, QStringList &salida) {
    if (v.isObject()) {
        const QJsonObject o = v.toObject();
        for (auto it = o.begin(); it != o.end(); ++it) {
            const QString ruta = prefijo.isEmpty() ? it.key() : prefijo + u'.' + it.key();
            salida << ruta;
            rutas(it.value(), ruta, salida);
        }
    } else if (v.isArray() && !v.toArray().isEmpty()) {
        rutas(v.toArray().first(), prefijo + QStringLiteral("[0]"), salida);
    }
}

// `raiz` with the member at `ruta` replaced by `nuevo`.
QJsonValue sustituye(const QJsonValue &raiz, QStringView ruta, const QJsonValue &nuevo) {
    if (ruta.isEmpty())
        return nuevo;
    if (ruta.startsWith(u"[0]")) {
        QJsonArray a = raiz.toArray();
        QStringView resto = ruta.mid(3);
        if (resto.startsWith(u'.'))
            resto = resto.mid(1);
        a[0] = sustituye(a.first(), resto, nuevo);
        return a;
    }
    qsizetype fin = 0;
    while (fin < ruta.size() && ruta[fin] != u'.' && ruta[fin] != u'[')
        ++fin;
    QStringView resto = ruta.mid(fin);
    if (resto.startsWith(u'.'))
        resto = resto.mid(1);
    QJsonObject o = raiz.toObject();
    const QString clave = ruta.left(fin).toString();
    o[clave] = sustituye(o.value(clave), resto, nuevo);
    return o;
}

// 20 MB of valid JSON, made once.
const QByteArray &cuerpoEnorme() {
    static const QByteArray cuerpo = "{\"datos\":[" + QByteArray(20 * 1024 * 1024, ' ') + "]}";
    return cuerpo;
}

QByteArray pngPequeno() {
    QImage imagen(8, 8, QImage::Format_RGB32);
    imagen.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    imagen.save(&b, "PNG");
    return bytes;
}

template <typename T> T *visible(const QWidget *raiz, const QString &nombre) {
    for (T *w : raiz->findChildren<T *>(nombre))
        if (w->isVisible())
            return w;
    return nullptr;
}

bool indicadorVisible(const QWidget *raiz) {
    const auto indicadores = raiz->findChildren<IndicadorProgreso *>();
    return std::any_of(indicadores.begin(), indicadores.end(),
                       [](const IndicadorProgreso *i) { return i->isVisible(); });
}

// The line that says how old the data is, as a reader finds it; empty when none is shown.
QString avisoVisible(const QWidget *raiz) {
    for (const AvisoDatos *a : raiz->findChildren<AvisoDatos *>())
        if (a->isVisible() && a->accessibleName() == a->text())
            return a->text();
    return {};
}

bool coincide(const QString &visto, const QString &esperado) {
    if (esperado == red)
        return visto.startsWith(u"error ") && visto.size() > 6;
    return visto == esperado;
}

} // namespace

class TestFallos : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void everyRequestUnderEveryFault_endsAsStated_data();
    void everyRequestUnderEveryFault_endsAsStated();
    void everyRequestFailingAfterAStoredReply_showsTheStoredData_data();
    void everyRequestFailingAfterAStoredReply_showsTheStoredData();
    void loginPageWith200_neverReplacesTheStoredReply_data();
    void loginPageWith200_neverReplacesTheStoredReply();

private:
    QString muestra();
    void llenaAlmacen();
    void nuevaVisita(Fallo fallo, const QDateTime &momento);
    Guion responde(const PeticionRecibida &p);
    Guion conFallo(const PeticionRecibida &p, QByteArray cuerpo) const;
    QByteArray respuesta(const QString &endpoint) const;
    QString rechazo() const;
    void desvia(const QString &endpoint);

    QString club();
    QString equipo(bool eligeJornada);
    QString partido();
    QString persona();

    std::unique_ptr<ServidorPrueba> _servidor;
    std::unique_ptr<QTemporaryDir> _dir;
    QByteArray _png;

    // The cell under test.
    const Peticion *_peticion = nullptr;
    Fallo _fallo = Fallo::Ninguno;
    QString _miembro;
    QString _clase;
    QHash<QString, int> _vistas;
    // The second pass: the store holds the replies of a run without faults, and a refused
    // request finds the same address closed.
    bool _conAlmacen = false;
    // What the page's data line said once it had loaded.
    QString _aviso;
};

void TestFallos::initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    aplicaTema(*qApp);
    _png = pngPequeno();
}

void TestFallos::init() {
    _dir = std::make_unique<QTemporaryDir>();
    preferencias::fijaRuta(_dir->filePath(QStringLiteral("p.ini")));
    // A store of its own, empty at the start of every row.
    almacen::fijaRuta(_dir->filePath(QStringLiteral("respuestas.sqlite")));
    _conAlmacen = false;
    velmor = Club();
    preferencias::escribe(velmor.claveFavoritos(), QStringList{u"11"_qs, u"10"_qs});
    tuEquipo = std::make_shared<Equipo>();
    tuPartido() = std::make_shared<Partido>(QJsonObject{{u"id_partido"_qs, QString()}});
    _servidor = std::make_unique<ServidorPrueba>();
    _servidor->responde([this](const PeticionRecibida &p) { return responde(p); });
    fijaDireccionClub(_servidor->url(u"/velmor/velmor.php"_qs));
    fijaDireccionDatos(_servidor->url(u"/federacion"_qs));
    _vistas.clear();
}

void TestFallos::cleanup() {
    fijaTiempoMaximoMs(ajustes::tiempoMaximoMs);
    _servidor.reset();
    almacen::fijaRuta(QString());
    almacen::esperaEscrituras();
    // Pages and dialogs closed by the test go once the event loop has run.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    _dir.reset();
}

QByteArray TestFallos::respuesta(const QString &endpoint) const {
    QByteArray cuerpo = fixture(endpoint);
    return cuerpo.replace("{servidor}", _servidor->url().toUtf8());
}

QString TestFallos::rechazo() const {
    // A port that was free a moment ago: nothing listens there.
    QTcpServer libre;
    libre.listen(QHostAddress::LocalHost, 0);
    return u"http://127.0.0.1:"_qs + QString::number(libre.serverPort());
}

void TestFallos::desvia(const QString &endpoint) {
    if (endpoint == u"club")
        fijaDireccionClub(rechazo() + u"/velmor/velmor.php"_qs);
    else
        fijaDireccionDatos(rechazo() + u"/federacion"_qs);
}

Guion TestFallos::responde(const PeticionRecibida &p) {
    if (p.ruta.startsWith("/img/")) {
        Guion g = Guion::json(_png);
        g.contentType = "image/png";
        return g;
    }
    const QString endpoint = p.ruta == "/velmor/velmor.php"
                                 ? u"club"_qs
                                 : QString::fromUtf8(p.ruta.mid(p.ruta.lastIndexOf('/') + 1));
    const int vez = ++_vistas[endpoint];
    QByteArray cuerpo = respuesta(endpoint);
    if (_fallo == Fallo::Rechazada && endpoint == QLatin1String(_peticion->anterior) && vez == 1) {
        if (_conAlmacen)
            _servidor->dejaDeEscuchar();
        else
            desvia(QLatin1String(_peticion->endpoint));
    }
    // Every later attempt too: Qt tries a request again when its connection broke early.
    if (endpoint != QLatin1String(_peticion->endpoint) || vez < _peticion->vez)
        return Guion::json(cuerpo);
    return conFallo(p, std::move(cuerpo));
}

Guion TestFallos::conFallo(const PeticionRecibida &p, QByteArray cuerpo) const {
    Guion g = Guion::json(cuerpo);
    switch (_fallo) {
    case Fallo::Ninguno:
    case Fallo::Rechazada:
        break;
    case Fallo::Estado500:
        g.estado = 500;
        break;
    case Fallo::Estado404:
        g.estado = 404;
        break;
    case Fallo::Reiniciada:
        g.accion = Guion::Accion::Reiniciar;
        break;
    case Fallo::Callada:
        g.accion = Guion::Accion::Callar;
        break;
    case Fallo::Charset:
        g.cuerpo.insert(g.cuerpo.size() / 2, "\xC3\x28");
        break;
    case Fallo::NoJson:
        g.cuerpo = "<br />\n<b>Warning</b>:  mysqli_connect(): (HY000/2002): Connection refused in "
                   "<b>/var/www/velmor/velmor.php</b> on line <b>3</b><br />\n";
        break;
    case Fallo::Enorme:
        g.cuerpo = cuerpoEnorme();
        break;
    case Fallo::Redireccion:
        g.estado = 302;
        g.cabecerasExtra.append({"Location", _servidor->url().toUtf8() + p.ruta});
        break;
    case Fallo::Tipo:
        g.cuerpo = bytesDe(sustituye(documento(cuerpo), _miembro, valorDeClase(_clase)));
        break;
    case Fallo::Portal:
        g.contentType = "text/html; charset=utf-8";
        g.cuerpo = "<!DOCTYPE html><html><head><title>Acceso Wi-Fi</title></head><body>"
                   "<form method=\"post\"><input name=\"codigo\"></form></body></html>";
        break;
    }
    return g;
}

void TestFallos::everyRequestUnderEveryFault_endsAsStated_data() {
    QTest::addColumn<int>("peticion");
    QTest::addColumn<int>("fallo");
    QTest::addColumn<QString>("miembro");
    QTest::addColumn<QString>("clase");
    QTest::addColumn<QString>("esperado");
    for (int i = 0; i < int(std::size(peticiones)); ++i) {
        const Peticion &p = peticiones[i];
        for (int c = 0; c < int(std::size(columnas)); ++c)
            QTest::addRow("%s, %s", p.nombre, nombreFallo(columnas[c]))
                << i << int(columnas[c]) << QString() << QString() << matriz[i][c];
        QStringList miembros;
        rutas(documento(fixture(QLatin1String(p.endpoint))), {}, miembros);
        for (const QString &miembro : std::as_const(miembros)) {
            for (const QString &clase : clases) {
                const QString esperado = tipos[i].excepciones.value(
                    miembro + u' ' + clase, tipos[i].excepciones.value(miembro, tipos[i].general));
                QTest::addRow("%s, %s as %s", p.nombre, qPrintable(miembro), qPrintable(clase))
                    << i << int(Fallo::Tipo) << miembro << clase << esperado;
            }
        }
    }
}

void TestFallos::everyRequestUnderEveryFault_endsAsStated() {
    QFETCH(int, peticion);
    QFETCH(int, fallo);
    QFETCH(QString, miembro);
    QFETCH(QString, clase);
    QFETCH(QString, esperado);
    _peticion = &peticiones[peticion];
    _fallo = Fallo(fallo);
    _miembro = miembro;
    _clase = clase;
    if (_fallo == Fallo::Rechazada && !*_peticion->anterior)
        desvia(QLatin1String(_peticion->endpoint));
    if (_fallo == Fallo::Callada)
        fijaTiempoMaximoMs(300);
    const QStringList favoritos = preferencias::lista(velmor.claveFavoritos());

    const QString visto = muestra();
    QVERIFY2(coincide(visto, esperado),
             qPrintable(u"shows \""_qs + visto + u"\", expected \""_qs + esperado + u'"'));
    // The request met its fault: the test server saw it, or, refused, never did.
    const bool llego = _vistas.value(QLatin1String(_peticion->endpoint)) >= _peticion->vez;
    QCOMPARE(llego, _fallo != Fallo::Rechazada);
    QCOMPARE(preferencias::lista(velmor.claveFavoritos()), favoritos);
}

QString TestFallos::muestra() {
    switch (_peticion->pagina) {
    case Pagina::Club:
        return club();
    case Pagina::Equipo:
        return equipo(false);
    case Pagina::Jornada:
        return equipo(true);
    case Pagina::Partido:
        return partido();
    case Pagina::Persona:
        return persona();
    }
    return {};
}

const QDateTime domingo(QDate(2026, 12, 14), QTime(18, 42), Qt::UTC);

// The faults after which a stored reply stands in for the one that did not come; a 404 is an
// answer, and stands.
const Fallo caidas[] = {Fallo::Estado500, Fallo::Rechazada, Fallo::Reiniciada, Fallo::Callada,
                        Fallo::Estado404};

void TestFallos::everyRequestFailingAfterAStoredReply_showsTheStoredData_data() {
    QTest::addColumn<int>("peticion");
    QTest::addColumn<int>("fallo");
    for (int i = 0; i < int(std::size(peticiones)); ++i)
        for (Fallo f : caidas)
            QTest::addRow("%s, %s", peticiones[i].nombre, nombreFallo(f)) << i << int(f);
}

void TestFallos::everyRequestFailingAfterAStoredReply_showsTheStoredData() {
    QFETCH(int, peticion);
    QFETCH(int, fallo);
    _peticion = &peticiones[peticion];
    const QString sinFallo = matriz[peticion][0];
    llenaAlmacen();
    if (QTest::currentTestFailed())
        return;
    // The same pages with the fault, as in a new run of the app.
    nuevaVisita(Fallo(fallo), domingo.addSecs(3 * 3600));
    if (_fallo == Fallo::Rechazada && !*_peticion->anterior)
        _servidor->dejaDeEscuchar();
    if (_fallo == Fallo::Callada)
        fijaTiempoMaximoMs(300);
    const QString visto = muestra();
    reloj::fija({});
    if (_fallo == Fallo::Estado404) {
        QCOMPARE(visto, matriz[peticion][2]);
        QVERIFY2(!_aviso.startsWith(u"Sin conexión"), qPrintable(_aviso));
        return;
    }
    QCOMPARE(visto, sinFallo);
    // The banner says why: the service failed at its end, or did not answer.
    QCOMPARE(_aviso, (_fallo == Fallo::Estado500 ? u"El servicio de la federación no responde"_qs
                                                 : u"Sin conexión"_qs) +
                         u" · datos del 14/12 a las 18:42"_qs);
    const bool llego = _vistas.value(QLatin1String(_peticion->endpoint)) >= _peticion->vez;
    QCOMPARE(llego, _fallo != Fallo::Rechazada);
}

// A run without faults, on Sunday the 14th at 18:42, fills the store.
void TestFallos::llenaAlmacen() {
    reloj::fija(domingo, QTimeZone::utc());
    _fallo = Fallo::Ninguno;
    QCOMPARE(muestra(), matriz[_peticion - peticiones][0]);
    QCOMPARE(_aviso, u"Actualizado a las 18:42"_qs);
    almacen::esperaEscrituras();
}

// New records, as in a new run of the app, whose requests meet `fallo`.
void TestFallos::nuevaVisita(Fallo fallo, const QDateTime &momento) {
    reloj::fija(momento, QTimeZone::utc());
    velmor = Club();
    tuEquipo = std::make_shared<Equipo>();
    tuPartido() = std::make_shared<Partido>(QJsonObject{{u"id_partido"_qs, QString()}});
    _vistas.clear();
    _conAlmacen = true;
    _fallo = fallo;
}

void TestFallos::loginPageWith200_neverReplacesTheStoredReply_data() {
    QTest::addColumn<int>("peticion");
    for (int i = 0; i < int(std::size(peticiones)); ++i)
        QTest::addRow("%s", peticiones[i].nombre) << i;
}

// A 200 whose body is not the service's data ends as a body that is not JSON does, and the
// good reply stays in the store: the next failure shows it, not the login page.
void TestFallos::loginPageWith200_neverReplacesTheStoredReply() {
    QFETCH(int, peticion);
    _peticion = &peticiones[peticion];
    llenaAlmacen();
    if (QTest::currentTestFailed())
        return;
    nuevaVisita(Fallo::Portal, domingo.addSecs(3600));
    const qsizetype noJson =
        std::find(std::begin(columnas), std::end(columnas), Fallo::NoJson) - std::begin(columnas);
    QCOMPARE(muestra(), matriz[peticion][noJson]);
    almacen::esperaEscrituras();

    nuevaVisita(Fallo::Estado500, domingo.addSecs(2 * 3600));
    const QString visto = muestra();
    reloj::fija({});
    QCOMPARE(visto, matriz[peticion][0]);
    QCOMPARE(_aviso, u"El servicio de la federación no responde · datos del 14/12 a las 18:42"_qs);
}

QString TestFallos::club() {
    Navegacion navegacion;
    navegacion.ventana().resize(800, 700);
    navegacion.ventana().show();
    PaginaClub *pagina = navegacion.paginaClub();
    if (!esperaHasta([&] { return !indicadorVisible(pagina); }))
        return u"still loading"_qs;
    _aviso = avisoVisible(pagina);
    if (auto *tarjeta = visible<QLabel>(pagina, u"mensajeError"_qs)) {
        static const QRegularExpression numero(u"^Se ha producido el error (-?\\d+) al "_qs);
        return u"tarjeta "_qs + numero.match(tarjeta->text()).captured(1);
    }
    if (visible<QWidget>(pagina, u"listaEquipos"_qs)) {
        pagina->grab();
        return u"lista"_qs;
    }
    if (auto *error = visible<QLabel>(pagina, u"textoError"_qs))
        return u"error "_qs + error->text();
    return u"nothing known"_qs;
}

QString TestFallos::equipo(bool eligeJornada) {
    velmor.setEquipos(QString::fromUtf8(respuesta(u"club"_qs)));
    velmor.setEqp(u"10"_qs, u"100"_qs);
    auto pagina = std::make_unique<PaginaEquipo>();
    pagina->resize(800, 700);
    pagina->show();
    if (!esperaHasta([&] { return !indicadorVisible(pagina.get()); }))
        return u"still loading"_qs;

    _aviso = avisoVisible(pagina.get());
    if (eligeJornada) {
        auto *selector = pagina->findChild<QComboBox *>(u"selectorJornada"_qs);
        auto *lista = pagina->findChild<QListView *>(u"listaResultados"_qs);
        if (!selector || !lista || selector->count() == 0)
            return u"no matchday to pick"_qs;
        QSignalSpy redibujos(lista->model(), &QAbstractItemModel::modelReset);
        // The first redraw comes at once, the second once the load has completed.
        Q_EMIT selector->activated(0);
        if (!esperaHasta([&] {
                return redibujos.size() >= 2 || visible<QLabel>(pagina.get(), u"mensajeError"_qs);
            }))
            return u"matchday still loading"_qs;
        _aviso = avisoVisible(pagina.get());
    }

    if (auto *error = visible<QLabel>(pagina.get(), u"mensajeError"_qs))
        return u"error "_qs + error->text();
    auto *pestanas = visible<QTabWidget>(pagina.get(), u"pestanas"_qs);
    if (!pestanas)
        return u"nothing known"_qs;
    // Every tab drawn with whatever the record holds; for a member of the wrong type, the tab
    // that shows its reply.
    for (int i = 0; i < pestanas->count(); ++i) {
        if (_fallo == Fallo::Tipo && _peticion->pestana >= 0 && i != _peticion->pestana)
            continue;
        pestanas->setCurrentIndex(i);
        pestanas->currentWidget()->grab();
    }
    return u"datos "_qs + QString::number(tuEquipo->estado);
}

QString TestFallos::partido() {
    const QJsonObject entrada =
        documento(respuesta(u"teamTrajectory"_qs))[u"datos"_qs][0].toObject();
    tuEquipo->partido = entrada;
    tuEquipo->idPartido = entrada.value(u"id_partido"_qs).toString();
    auto pagina = std::make_unique<PaginaPartido>();
    pagina->resize(800, 700);
    pagina->show();
    if (!esperaHasta([&] { return !indicadorVisible(pagina.get()); }))
        return u"still loading"_qs;
    pagina->grab();
    _aviso = avisoVisible(pagina.get());
    if (auto *error = visible<QLabel>(pagina.get(), u"textoError"_qs))
        return u"error "_qs + error->text();
    if (visible<QLabel>(pagina.get(), u"sinInformacion"_qs))
        return nd;
    if (auto *goles = visible<QWidget>(pagina.get(), u"goles"_qs)) {
        QWidget *hoja = goles->parentWidget();
        return hoja->findChildren<TarjetaPulsable *>().isEmpty() ? u"acta vacía"_qs : u"acta"_qs;
    }
    if (visible<QWidget>(pagina.get(), u"cabecera"_qs))
        return u"cabecera"_qs;
    return u"nothing known"_qs;
}

QString TestFallos::persona() {
    QWidget pagina;
    pagina.resize(800, 700);
    pagina.show();
    showStaff(&pagina, u"5"_qs, true);
    auto *dialogo = pagina.findChild<Dialogo *>();
    if (!dialogo)
        return u"no dialog"_qs;
    if (!esperaHasta([&] { return !indicadorVisible(dialogo); }))
        return u"still loading"_qs;
    pagina.grab();
    _aviso = avisoVisible(dialogo);
    QString visto = u"nothing known"_qs;
    if (auto *error = visible<QLabel>(dialogo, u"textoError"_qs))
        visto = u"error "_qs + error->text();
    else if (visible<QLabel>(dialogo, u"sinDatos"_qs))
        visto = u"sin datos"_qs;
    else if (visible<QWidget>(dialogo, u"tarjetaJugador"_qs))
        visto = u"ficha"_qs;
    QTest::mouseClick(dialogo->botonOk(), Qt::LeftButton);
    return visto;
}

QTEST_MAIN(TestFallos)
#include "test_fallos.moc"
