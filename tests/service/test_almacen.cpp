#include "abiertos.h"
#include "otrainstancia.h"
#include "service/almacen.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <future>
#include <memory>
#include <thread>
#include <vector>

namespace {

const QString direccionPrueba = QStringLiteral("http://127.0.0.1:1/federacion/team");

QString peticionNumero(const QString &prefijo, int i) {
    return QStringLiteral("id_equipo=%1&n=%2").arg(prefijo).arg(i);
}

almacen::Guardada respuestaNumero(int i, int relleno = 0) {
    return {QByteArray("{\"datos\":[") + QByteArray::number(i) + QByteArray(relleno, ' ') + "]}",
            "application/json; charset=utf-8",
            QDateTime::fromMSecsSinceEpoch(1'700'000'000'000 + i, Qt::UTC)};
}

// A child process: writes replies `prefijo`0, 1, ... to the store at `ruta` and prints the
// number of each once it is on disk. With "--juntos" it says "listo" and names the store only
// when a byte arrives on its input, so that several children open it in the same moment.
int escribeComoHijo(int argc, char **argv) {
    if (argc < 5)
        return 2;
    QCoreApplication app(argc, argv);
    const QString ruta = QString::fromLocal8Bit(argv[2]);
    const QString prefijo = QString::fromLocal8Bit(argv[3]);
    const int cuantas = QByteArray(argv[4]).toInt();
    if (argc > 5 && qstrcmp(argv[5], "--juntos") == 0) {
        std::printf("listo\n");
        std::fflush(stdout);
        char senal = 0;
        if (std::fread(&senal, 1, 1, stdin) != 1)
            return 3;
    }
    almacen::fijaRuta(ruta);
    for (int i = 0; i < cuantas; ++i) {
        almacen::guarda(direccionPrueba, peticionNumero(prefijo, i), respuestaNumero(i, 2000));
        almacen::esperaEscrituras();
        std::printf("%d\n", i);
        std::fflush(stdout);
    }
    return 0;
}

// The files set aside; their journals go with them, and are not counted.
QStringList apartados(const QString &dir) {
    QStringList archivos = QDir(dir).entryList({QStringLiteral("*.apartado-*")}, QDir::Files);
    archivos.removeIf([](const QString &a) { return a.endsWith(u"-wal") || a.endsWith(u"-shm"); });
    return archivos;
}

} // namespace

class TestAlmacen : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void storedReply_comesBackAfterReopening();
    void unreadableFile_isSetAsideAndANewOneWorks_data();
    void unreadableFile_isSetAsideAndANewOneWorks();
    void damagedInTheMiddle_neverAWrongReplyAndTheStoreGoesOn();
    void killedWhileWriting_keepsEveryReplyWrittenBefore();
    void tenThousandReplies_stayUnderTheCap();
    void hugeReply_notKept_theRestStays();
    void twoProcessesWritingAtOnce_bothReadable();
    void instancesStartingTogether_loseNothing();
    void anotherInstanceMakingTheLayout_aPageReadGoesOn_aComparisonWaitsAndFindsAll_data();
    void anotherInstanceMakingTheLayout_aPageReadGoesOn_aComparisonWaitsAndFindsAll();
    void olderFile_keepsItsData_takesNoticesGivenAndNegativeEntries();
    void rest_closesTheFile_theNextUseOpensItAgain_data();
    void rest_closesTheFile_theNextUseOpensItAgain();

private:
    QString hijo(const QString &prefijo, int cuantas, QProcess &proceso, bool juntos = false) const;

    std::unique_ptr<QTemporaryDir> _dir;
    QString _ruta;
};

void TestAlmacen::initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
}

void TestAlmacen::init() {
    _dir = std::make_unique<QTemporaryDir>();
    _ruta = _dir->filePath(QStringLiteral("cache/respuestas.sqlite"));
    almacen::fijaRuta(_ruta);
}

void TestAlmacen::cleanup() {
    almacen::fijaRuta(QString());
    almacen::esperaEscrituras();
    almacen::fijaTamanoMaximo(20 * 1024 * 1024);
    _dir.reset();
}

void TestAlmacen::storedReply_comesBackAfterReopening() {
    const QString cuerpo = QStringLiteral("id_equipo=10&id_grupo=100");
    QVERIFY(!almacen::lee(direccionPrueba, cuerpo));
    almacen::guarda(direccionPrueba, cuerpo, respuestaNumero(1));
    almacen::guarda(direccionPrueba, cuerpo, respuestaNumero(2));
    almacen::guarda(direccionPrueba, QStringLiteral("id_equipo=11&id_grupo=100"),
                    respuestaNumero(3));
    almacen::fijaRuta(QString());
    almacen::fijaRuta(_ruta);

    // The last reply of the same request, with what it takes to decode it and its arrival.
    const auto leida = almacen::lee(direccionPrueba, cuerpo, almacen::Espera::Apertura);
    QVERIFY(leida);
    QCOMPARE(leida->cuerpo, respuestaNumero(2).cuerpo);
    QCOMPARE(leida->contentType, QByteArray("application/json; charset=utf-8"));
    QCOMPARE(leida->llegada, respuestaNumero(2).llegada);
    // Address, endpoint and body each make the key.
    QCOMPARE(almacen::lee(direccionPrueba, QStringLiteral("id_equipo=11&id_grupo=100"))->cuerpo,
             respuestaNumero(3).cuerpo);
    QVERIFY(!almacen::lee(QStringLiteral("http://127.0.0.1:2/federacion/team"), cuerpo));
    QVERIFY(!almacen::lee(QStringLiteral("http://127.0.0.1:1/federacion/results"), cuerpo));
    // The club server's request has no body at all.
    almacen::guarda(direccionPrueba, QString(), respuestaNumero(4));
    QCOMPARE(almacen::lee(direccionPrueba, QString())->cuerpo, respuestaNumero(4).cuerpo);

    // Readable by the user alone, the journal too.
    almacen::esperaEscrituras();
    QVERIFY(QFile::exists(_ruta + u"-wal"_qs));
    for (const QString &archivo : QStringList{_ruta, _ruta + u"-wal"_qs}) {
        const QFileDevice::Permissions permisos = QFileInfo(archivo).permissions();
        QVERIFY(permisos.testFlags(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        QVERIFY(!(permisos & (QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                              QFileDevice::ReadOther | QFileDevice::WriteOther)));
    }
}

void TestAlmacen::unreadableFile_isSetAsideAndANewOneWorks_data() {
    QTest::addColumn<QString>("dano");
    QTest::newRow("random bytes") << "azar";
    QTest::newRow("truncated") << "truncado";
    QTest::newRow("newer schema") << "nuevo";
    QTest::newRow("empty file") << "vacio";
}

void TestAlmacen::unreadableFile_isSetAsideAndANewOneWorks() {
    QFETCH(QString, dano);
    const QString carpeta = QFileInfo(_ruta).absolutePath();
    // A store with content, closed, then damaged.
    for (int i = 0; i < 300; ++i)
        almacen::guarda(direccionPrueba, peticionNumero(u"a"_qs, i), respuestaNumero(i, 1000));
    almacen::fijaRuta(QString());
    almacen::esperaEscrituras();
    QVERIFY(QFileInfo(_ruta).size() > 100'000);
    {
        QFile f(_ruta);
        if (dano == u"azar") {
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            QByteArray azar(64 * 1024, '\0');
            for (int i = 0; i < azar.size(); ++i)
                azar[i] = char((i * 7919 + 13) % 251);
            f.write(azar);
        } else if (dano == u"truncado") {
            QVERIFY(f.resize(f.size() / 2));
        } else if (dano == u"vacio") {
            QVERIFY(f.resize(0));
        } else {
            QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_qs, u"prueba"_qs);
            db.setDatabaseName(_ruta);
            QVERIFY(db.open());
            QVERIFY(QSqlQuery(db).exec(u"PRAGMA user_version = 99"_qs));
            db.close();
        }
    }
    if (dano != u"azar" && dano != u"vacio")
        QSqlDatabase::removeDatabase(u"prueba"_qs);

    almacen::fijaRuta(_ruta);
    QVERIFY(!almacen::lee(direccionPrueba, peticionNumero(u"a"_qs, 299)));
    almacen::esperaEscrituras();
    QVERIFY(!almacen::lee(direccionPrueba, peticionNumero(u"a"_qs, 299)));
    // An empty file is a new store, nothing to keep; every other one is kept for a look.
    QCOMPARE(apartados(carpeta).size(), dano == u"vacio" ? 0 : 1);
    almacen::guarda(direccionPrueba, u"x=1"_qs, respuestaNumero(7));
    almacen::fijaRuta(QString());
    almacen::fijaRuta(_ruta);
    QVERIFY(almacen::lee(direccionPrueba, u"x=1"_qs, almacen::Espera::Apertura));
    QCOMPARE(apartados(carpeta).size(), dano == u"vacio" ? 0 : 1);
}

// A file whose header is sound but whose pages in the middle are garbage opens like a good one:
// the damage shows only when a query reaches it.
void TestAlmacen::damagedInTheMiddle_neverAWrongReplyAndTheStoreGoesOn() {
    const QString carpeta = QFileInfo(_ruta).absolutePath();
    const int cuantas = 300;
    for (int i = 0; i < cuantas; ++i)
        almacen::guarda(direccionPrueba, peticionNumero(u"a"_qs, i), respuestaNumero(i, 1000));
    almacen::fijaRuta(QString());
    almacen::esperaEscrituras();
    QVERIFY(!QFile::exists(_ruta + u"-wal"_qs) || QFileInfo(_ruta + u"-wal"_qs).size() == 0);
    {
        QFile f(_ruta);
        QVERIFY(f.open(QIODevice::ReadWrite));
        const qint64 mitad = f.size() / 2 / 4096 * 4096;
        QVERIFY(f.seek(mitad));
        QByteArray basura(32 * 1024, '\0');
        for (int i = 0; i < basura.size(); ++i)
            basura[i] = char((i * 31 + 7) % 253);
        QCOMPARE(f.write(basura), basura.size());
    }

    almacen::fijaRuta(_ruta);
    int perdidas = 0;
    for (int i = 0; i < cuantas; ++i) {
        const auto leida = almacen::lee(direccionPrueba, peticionNumero(u"a"_qs, i));
        if (!leida) {
            ++perdidas;
            continue;
        }
        QCOMPARE(leida->cuerpo, respuestaNumero(i, 1000).cuerpo);
        QCOMPARE(leida->llegada, respuestaNumero(i, 1000).llegada);
    }
    almacen::esperaEscrituras();
    // The damage was found, and the damaged file kept for a look.
    QVERIFY(perdidas > 0);
    QCOMPARE(apartados(carpeta).size(), 1);

    // A new store takes the following replies, and keeps them across a reopening.
    almacen::guarda(direccionPrueba, u"x=1"_qs, respuestaNumero(7));
    almacen::fijaRuta(QString());
    almacen::fijaRuta(_ruta);
    const auto nueva = almacen::lee(direccionPrueba, u"x=1"_qs, almacen::Espera::Apertura);
    QVERIFY(nueva);
    QCOMPARE(nueva->cuerpo, respuestaNumero(7).cuerpo);
}

QString TestAlmacen::hijo(const QString &prefijo, int cuantas, QProcess &proceso,
                          bool juntos) const {
    QStringList argumentos = {u"--hijo"_qs, _ruta, prefijo, QString::number(cuantas)};
    if (juntos)
        argumentos.append(u"--juntos"_qs);
    proceso.start(QCoreApplication::applicationFilePath(), argumentos);
    return proceso.waitForStarted() ? QString() : proceso.errorString();
}

void TestAlmacen::killedWhileWriting_keepsEveryReplyWrittenBefore() {
    almacen::fijaRuta(QString());
    almacen::esperaEscrituras();
    QProcess proceso;
    QVERIFY2(hijo(u"k"_qs, 1'000'000, proceso).isEmpty(), "child did not start");
    QByteArray salida;
    // Killed while it writes, past a few hundred replies.
    while (salida.count('\n') < 300 && proceso.state() == QProcess::Running) {
        proceso.waitForReadyRead(5000);
        salida += proceso.readAllStandardOutput();
    }
    ::kill(pid_t(proceso.processId()), SIGKILL);
    QVERIFY(proceso.waitForFinished(5000));
    QCOMPARE(proceso.exitStatus(), QProcess::CrashExit);
    salida += proceso.readAllStandardOutput();
    const QList<QByteArray> lineas = salida.split('\n');
    int escritas = 0;
    for (const QByteArray &l : lineas)
        if (!l.isEmpty())
            escritas = l.toInt() + 1;
    QVERIFY(escritas >= 300);

    almacen::fijaRuta(_ruta);
    for (int i = 0; i < escritas; ++i) {
        const auto leida =
            almacen::lee(direccionPrueba, peticionNumero(u"k"_qs, i), almacen::Espera::Apertura);
        QVERIFY2(leida, qPrintable(u"reply %1 lost"_qs.arg(i)));
        QCOMPARE(leida->cuerpo, respuestaNumero(i, 2000).cuerpo);
    }
    QVERIFY(apartados(QFileInfo(_ruta).absolutePath()).isEmpty());
}

void TestAlmacen::tenThousandReplies_stayUnderTheCap() {
    const qint64 maximo = almacen::tamanoMaximo();
    QCOMPARE(maximo, 20 * 1024 * 1024);
    // 10,000 replies of 3 KB: half as much again as fits.
    for (int i = 0; i < 10'000; ++i)
        almacen::guarda(direccionPrueba, peticionNumero(u"c"_qs, i), respuestaNumero(i, 3000));
    almacen::esperaEscrituras();
    QVERIFY(almacen::lee(direccionPrueba, peticionNumero(u"c"_qs, 9'999)));
    QVERIFY(!almacen::lee(direccionPrueba, peticionNumero(u"c"_qs, 0)));
    // The oldest left first: what remains is the newest run of replies.
    int primera = 0;
    while (!almacen::lee(direccionPrueba, peticionNumero(u"c"_qs, primera)))
        ++primera;
    QVERIFY(primera > 2'000);
    QVERIFY(almacen::lee(direccionPrueba, peticionNumero(u"c"_qs, (primera + 9'999) / 2)));
    almacen::fijaRuta(QString());
    almacen::esperaEscrituras();
    const qint64 enDisco = QFileInfo(_ruta).size() + QFileInfo(_ruta + u"-wal"_qs).size();
    QVERIFY2(enDisco <= maximo * 11 / 10, qPrintable(QString::number(enDisco)));
}

// A 10 MB reply against the 20 MB cap would push out everything older: it is not kept, and
// neither the others nor the earlier reply of the same request go.
void TestAlmacen::hugeReply_notKept_theRestStays() {
    for (int i = 0; i < 100; ++i)
        almacen::guarda(direccionPrueba, peticionNumero(u"c"_qs, i), respuestaNumero(i, 3000));
    almacen::guarda(direccionPrueba, u"grande"_qs, respuestaNumero(1, 1000));
    almacen::guarda(direccionPrueba, u"grande"_qs, respuestaNumero(2, 10 * 1024 * 1024));
    // Up to a twentieth of the cap is kept.
    almacen::guarda(direccionPrueba, u"mediana"_qs, respuestaNumero(3, 1000 * 1000));
    almacen::esperaEscrituras();
    for (int i = 0; i < 100; ++i)
        QVERIFY2(almacen::lee(direccionPrueba, peticionNumero(u"c"_qs, i)),
                 qPrintable(QString::number(i)));
    QCOMPARE(almacen::lee(direccionPrueba, u"grande"_qs)->cuerpo, respuestaNumero(1, 1000).cuerpo);
    QVERIFY(almacen::lee(direccionPrueba, u"mediana"_qs));
}

void TestAlmacen::twoProcessesWritingAtOnce_bothReadable() {
    almacen::fijaRuta(QString());
    almacen::esperaEscrituras();
    QProcess uno;
    QProcess otro;
    QVERIFY(hijo(u"uno"_qs, 400, uno).isEmpty());
    QVERIFY(hijo(u"otro"_qs, 400, otro).isEmpty());
    QVERIFY(uno.waitForFinished(60'000));
    QVERIFY(otro.waitForFinished(60'000));
    QCOMPARE(uno.exitCode(), 0);
    QCOMPARE(otro.exitCode(), 0);
    QCOMPARE(uno.readAllStandardOutput().count('\n'), 400);
    QCOMPARE(otro.readAllStandardOutput().count('\n'), 400);

    almacen::fijaRuta(_ruta);
    for (const QString &prefijo : {u"uno"_qs, u"otro"_qs})
        for (int i = 0; i < 400; ++i)
            QVERIFY2(almacen::lee(direccionPrueba, peticionNumero(prefijo, i),
                                  almacen::Espera::Apertura),
                     qPrintable(prefijo + QString::number(i)));
    QVERIFY(apartados(QFileInfo(_ruta).absolutePath()).isEmpty());
}

// Instances started together on a new file: none truncates the file another one is creating,
// gives up on its lock, or takes it for damaged while another one closes it. The check reads as
// a comparison does: a page's read answers "none" while the store is still opening.
void TestAlmacen::instancesStartingTogether_loseNothing() {
    almacen::fijaRuta(QString());
    almacen::esperaEscrituras();
    const QStringList prefijos = {u"a"_qs, u"b"_qs, u"c"_qs, u"d"_qs, u"e"_qs, u"f"_qs};
    const int cuantas = 3;
    for (int vuelta = 0; vuelta < 40; ++vuelta) {
        _ruta = _dir->filePath(u"vuelta%1/respuestas.sqlite"_qs.arg(vuelta));
        std::vector<std::unique_ptr<QProcess>> procesos;
        for (const QString &prefijo : prefijos) {
            procesos.push_back(std::make_unique<QProcess>());
            QVERIFY(hijo(prefijo, cuantas, *procesos.back(), true).isEmpty());
        }
        // Each is up and waiting before any of them names the file.
        for (const auto &proceso : procesos)
            while (!proceso->canReadLine())
                QVERIFY(proceso->waitForReadyRead(60'000));
        for (const auto &proceso : procesos) {
            proceso->write("1");
            QVERIFY(proceso->waitForBytesWritten(60'000));
        }
        for (const auto &proceso : procesos) {
            QVERIFY(proceso->waitForFinished(60'000));
            QCOMPARE(proceso->exitCode(), 0);
        }
        almacen::fijaRuta(_ruta);
        for (const QString &prefijo : prefijos)
            for (int i = 0; i < cuantas; ++i)
                QVERIFY2(almacen::lee(direccionPrueba, peticionNumero(prefijo, i),
                                      almacen::Espera::Apertura),
                         qPrintable(u"round %1: %2%3"_qs.arg(vuelta).arg(prefijo).arg(i)));
        QVERIFY(apartados(QFileInfo(_ruta).absolutePath()).isEmpty());
        almacen::fijaRuta(QString());
        almacen::esperaEscrituras();
    }
}

void TestAlmacen::
    anotherInstanceMakingTheLayout_aPageReadGoesOn_aComparisonWaitsAndFindsAll_data() {
    QTest::addColumn<bool>("anterior");
    QTest::newRow("new file") << false;
    // Both instances upgrade it: the second finds the column the first added.
    QTest::newRow("older layout") << true;
}

// The store is named while another instance holds the file to make its layout: the opening waits
// for it. Meanwhile a page's read answers at once, and a read that must find what is stored
// waits; once both are done nothing is lost, nothing set aside.
void TestAlmacen::anotherInstanceMakingTheLayout_aPageReadGoesOn_aComparisonWaitsAndFindsAll() {
    QFETCH(bool, anterior);
    almacen::fijaRuta(QString());
    almacen::esperaEscrituras();
    for (const QString &extra : {u""_qs, u"-wal"_qs, u"-shm"_qs})
        QFile::remove(_ruta + extra);
    QStringList ordenes;
    if (anterior) {
        QVERIFY(archivoVersion3(_ruta, direccionPrueba, u"id=1"_qs, "[1]"));
        ordenes = ordenesVersion4;
    }
    OtraInstancia otra(_ruta, ordenes);
    QVERIFY(otra.dentro());

    almacen::fijaRuta(_ruta);
    almacen::guarda(direccionPrueba, u"id=2"_qs, respuestaNumero(2));
    // Well before the opening gives up on the lock: what is written waits in the queue.
    QElapsedTimer reloj;
    reloj.start();
    QVERIFY(!almacen::lee(direccionPrueba, u"id=1"_qs));
    const auto enCola = almacen::lee(direccionPrueba, u"id=2"_qs);
    QVERIFY2(reloj.elapsed() < 2500, qPrintable(QString::number(reloj.elapsed())));
    QVERIFY(enCola);
    QCOMPARE(enCola->cuerpo, respuestaNumero(2).cuerpo);

    otra.suelta();
    QCOMPARE(almacen::lee(direccionPrueba, u"id=1"_qs, almacen::Espera::Apertura).has_value(),
             anterior);
    almacen::guarda(direccionPrueba, u"id=3"_qs, {{}, {}, QDateTime::currentDateTimeUtc(), 404});
    almacen::fijaRuta(QString());
    almacen::fijaRuta(_ruta);
    const auto escrita = almacen::lee(direccionPrueba, u"id=2"_qs, almacen::Espera::Apertura);
    QVERIFY(escrita);
    QCOMPARE(escrita->cuerpo, respuestaNumero(2).cuerpo);
    QCOMPARE(almacen::lee(direccionPrueba, u"id=1"_qs).has_value(), anterior);
    const auto negativa = almacen::lee(direccionPrueba, u"id=3"_qs, almacen::Espera::Fotograma,
                                       almacen::Entradas::ConNegativas);
    QVERIFY(negativa);
    QCOMPARE(negativa->estado, 404);
    QVERIFY(apartados(QFileInfo(_ruta).absolutePath()).isEmpty());
}

// The desktop's notice that told a notice is kept beside it, latest of its group first; a
// negative entry is read only by who asks for those. A file written before either was kept keeps
// its replies and notices and takes the new ones.
void TestAlmacen::olderFile_keepsItsData_takesNoticesGivenAndNegativeEntries() {
    // The store opens its file when named: that one goes, for one of the older layout.
    almacen::fijaRuta(QString());
    almacen::esperaEscrituras();
    for (const QString &extra : {u""_qs, u"-wal"_qs, u"-shm"_qs})
        QFile::remove(_ruta + extra);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_qs, u"version2"_qs);
        db.setDatabaseName(_ruta);
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY(q.exec(u"CREATE TABLE respuestas(id INTEGER PRIMARY KEY, direccion TEXT NOT NULL, "
                       "peticion TEXT NOT NULL, tipo BLOB NOT NULL, cuerpo BLOB NOT NULL, "
                       "llegada INTEGER NOT NULL, tamano INTEGER NOT NULL, "
                       "UNIQUE(direccion, peticion))"_qs));
        QVERIFY(
            q.exec(u"CREATE TABLE avisos(clave TEXT PRIMARY KEY, momento INTEGER NOT NULL)"_qs));
        QVERIFY(q.exec(u"INSERT INTO avisos VALUES('resultado|7|1-0', %1)"_qs.arg(
            QDateTime::currentMSecsSinceEpoch())));
        QVERIFY(q.exec(u"INSERT INTO respuestas(direccion, peticion, tipo, cuerpo, llegada, "
                       "tamano) VALUES('%1', 'id=1', 'application/json', '[1]', 5, 100)"_qs.arg(
                           direccionPrueba)));
        QVERIFY(q.exec(u"PRAGMA user_version = 2"_qs));
    }
    QSqlDatabase::removeDatabase(u"version2"_qs);

    almacen::fijaRuta(_ruta);
    const auto antigua = almacen::lee(direccionPrueba, u"id=1"_qs, almacen::Espera::Apertura);
    QVERIFY(antigua);
    QCOMPARE(antigua->estado, 200);
    QCOMPARE(antigua->cuerpo, QByteArray("[1]"));
    almacen::guarda(direccionPrueba, u"id=2"_qs, {{}, {}, QDateTime::currentDateTimeUtc(), 404});
    QVERIFY(almacen::avisado(u"resultado|7|1-0"_qs));
    QVERIFY(!almacen::avisoDado(u"resultado|7"_qs));
    const QDateTime ahora = QDateTime::currentDateTimeUtc();
    almacen::anotaAviso(u"resultado|7|2-0"_qs, ahora, u"resultado|7"_qs, {u":1.5"_qs, 41});
    almacen::anotaAviso(u"resultado|8|0-0"_qs, ahora, u"resultado|8"_qs, {u":1.5"_qs, 42});
    almacen::anotaAviso(u"resultado|7|3-0"_qs, ahora, u"resultado|7"_qs, {u":1.9"_qs, 43});
    // Told among several at once: no notice of its own to replace.
    almacen::anotaAviso(u"resultado|9|1-1"_qs, ahora, u"resultado|9"_qs);
    almacen::fijaRuta(QString());
    almacen::fijaRuta(_ruta);
    const std::optional<almacen::AvisoDado> dado = almacen::avisoDado(u"resultado|7"_qs);
    QVERIFY(dado);
    QCOMPARE(dado->servidor, u":1.9"_qs);
    QCOMPARE(dado->id, 43u);
    QCOMPARE(almacen::avisoDado(u"resultado|8"_qs)->id, 42u);
    QVERIFY(!almacen::avisoDado(u"resultado|9"_qs));
    QVERIFY(almacen::avisado(u"resultado|7|2-0"_qs));
    QVERIFY(almacen::avisado(u"resultado|7|1-0"_qs));
    QVERIFY(!almacen::lee(direccionPrueba, u"id=2"_qs));
    const auto negativa = almacen::lee(direccionPrueba, u"id=2"_qs, almacen::Espera::Fotograma,
                                       almacen::Entradas::ConNegativas);
    QVERIFY(negativa);
    QCOMPARE(negativa->estado, 404);
    QVERIFY(negativa->cuerpo.isEmpty());
    // Replaced by a reply, as any stored reply is; a reply is never replaced by one, waiting to
    // be written or written.
    almacen::guarda(direccionPrueba, u"id=2"_qs, respuestaNumero(2));
    almacen::guarda(direccionPrueba, u"id=2"_qs, {{}, {}, QDateTime::currentDateTimeUtc(), 404});
    for (int vuelta = 0; vuelta < 2; ++vuelta) {
        const auto leida = almacen::lee(direccionPrueba, u"id=2"_qs, almacen::Espera::Apertura,
                                        almacen::Entradas::ConNegativas);
        QVERIFY(leida);
        QCOMPARE(leida->estado, 200);
        QCOMPARE(leida->cuerpo, respuestaNumero(2).cuerpo);
        almacen::esperaEscrituras();
    }
}

void TestAlmacen::rest_closesTheFile_theNextUseOpensItAgain_data() {
    QTest::addColumn<QString>("uso");
    QTest::newRow("read on the main thread") << u"lectura"_qs;
    QTest::newRow("write") << u"escritura"_qs;
    QTest::newRow("notice") << u"aviso"_qs;
}

// Whatever was asked before the rest is on disk; whatever comes after opens the file again.
void TestAlmacen::rest_closesTheFile_theNextUseOpensItAgain() {
    QFETCH(QString, uso);
    const QString cuerpo = u"id_equipo=10"_qs;
    almacen::guarda(direccionPrueba, cuerpo, respuestaNumero(1));
    almacen::anotaAviso(u"resultado|7|1-0"_qs, QDateTime::currentDateTimeUtc());
    almacen::esperaEscrituras();
    // The main thread's reader open beside the store's thread's connection.
    QVERIFY(almacen::lee(direccionPrueba, cuerpo));
    QVERIFY(abiertosEn(_ruta) > 0);
    almacen::reposa();
    QCOMPARE(abiertosEn(_ruta), 0);

    if (uso == u"lectura") {
        const std::optional<almacen::Guardada> leida =
            almacen::lee(direccionPrueba, cuerpo, almacen::Espera::Apertura);
        QVERIFY(leida);
        QCOMPARE(leida->cuerpo, respuestaNumero(1).cuerpo);
    } else if (uso == u"escritura") {
        almacen::guarda(direccionPrueba, u"id_equipo=11"_qs, respuestaNumero(2));
        almacen::esperaEscrituras();
    } else {
        QVERIFY(almacen::avisado(u"resultado|7|1-0"_qs));
    }
    QVERIFY(abiertosEn(_ruta) > 0);
    // Every later read on the main thread finds the file open, without waiting.
    QCOMPARE(almacen::lee(direccionPrueba, cuerpo)->cuerpo, respuestaNumero(1).cuerpo);
    QVERIFY(almacen::avisado(u"resultado|7|1-0"_qs));
    QCOMPARE(almacen::lee(direccionPrueba, u"id_equipo=11"_qs).has_value(), uso == u"escritura");

    // A rest with the store already at rest changes nothing.
    almacen::reposa();
    almacen::reposa();
    QVERIFY(almacen::lee(direccionPrueba, cuerpo, almacen::Espera::Apertura));
}

int main(int argc, char **argv) {
    if (argc >= 2 && qstrcmp(argv[1], "--hijo") == 0)
        return escribeComoHijo(argc, argv);
    QCoreApplication app(argc, argv);
    TestAlmacen prueba;
    return QTest::qExec(&prueba, argc, argv);
}

#include "test_almacen.moc"
