/*
 * Checks the basics that the pages build on: turning an exception into text, reading JSON whose
 * shape can't be relied on, keeping preferences in a file, and a clock that can be stopped at an
 * instant and moved to a zone. The preferences path and the clock are shared by the whole process.
 * Each preferences test therefore sets a path inside its own temporary folder before its first
 * access, and cleanup sets the clock running again after every test and row.
 */
#include "core/errores.h"
#include "core/json.h"
#include "core/preferencias.h"
#include "core/reloj.h"
#include "zonaprueba.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

class TestCore : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanup();

    void textoError_rendersByKind_data();
    void textoError_rendersByKind();
    void listaDatos_acceptsOnlyObjectWithList_data();
    void listaDatos_acceptsOnlyObjectWithList();
    void textos_missingOrOtherKind();
    void textoOEntero_wholeNumbersReadAsDecimalText_data();
    void textoOEntero_wholeNumbersReadAsDecimalText();
    void preferencias_roundTripAndLiteralKeys();
    void preferencias_brokenStore_failsAndKeepsFile_data();
    void preferencias_brokenStore_failsAndKeepsFile();
    void preferencias_unwritableFolder_writeFails();
    void escribeSinEsperar_landsInOrderBeforeLaterCalls();
    void preferencias_sameValue_leavesFileAlone_data();
    void preferencias_sameValue_leavesFileAlone();

    void reloj_fixed_readsTheInstantInItsZone_data();
    void reloj_fixed_readsTheInstantInItsZone();
    void reloj_running_followsTheSystem();
};

void TestCore::initTestCase() {
    EXIGE_ZONA_VIGENTE();
}

// An empty instant sets the clock running on the system's zone. reloj_running_followsTheSystem
// relies on this, as it comes after rows that fix the clock in other zones.
void TestCore::cleanup() {
    reloj::fija({});
}

void TestCore::textoError_rendersByKind_data() {
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("esperado");
    // The parameter is taken by its exact type, so make_exception_ptr stores the class that the
    // row names and not a base of it. The text is produced while the table is filled; the test
    // only compares strings.
    auto texto = [](auto error) { return textoError(std::make_exception_ptr(error)); };
    // Of the three kinds, only Excepcion gets the "Exception: " prefix; the other two give their
    // bare message.
    QTest::newRow("raised with a message")
        << texto(Excepcion(QStringLiteral("Servidor de datos del equipo no disponible")))
        << "Exception: Servidor de datos del equipo no disponible";
    QTest::newRow("transport error reads as itself")
        << texto(ErrorRed(QStringLiteral("Connection refused"))) << "Connection refused";
    QTest::newRow("standard exception") << texto(std::runtime_error("roto")) << "roto";
}

void TestCore::textoError_rendersByKind() {
    QFETCH(QString, texto);
    QFETCH(QString, esperado);
    QCOMPARE(texto, esperado);
}

// An empty list is a valid answer and gives 0. A body that isn't an object with a list under datos
// is refused, even a list whose first item would qualify.
void TestCore::listaDatos_acceptsOnlyObjectWithList_data() {
    QTest::addColumn<QString>("cuerpo");
    QTest::addColumn<int>("elementos"); // -1: refused
    QTest::newRow("list") << R"({"datos":[{"a":"1"},{"a":"2"}]})" << 2;
    QTest::newRow("empty list") << R"({"datos":[]})" << 0;
    QTest::newRow("datos is text") << R"({"datos":"0"})" << -1;
    QTest::newRow("datos missing") << R"({"otro":[]})" << -1;
    QTest::newRow("top-level list") << R"([{"datos":[]}])" << -1;
    QTest::newRow("not JSON") << "<html>Warning</html>" << -1;
    QTest::newRow("empty body") << "" << -1;
    QTest::newRow("truncated") << R"({"datos":[{"a":)" << -1;
}

void TestCore::listaDatos_acceptsOnlyObjectWithList() {
    QFETCH(QString, cuerpo);
    QFETCH(int, elementos);
    // Stays at -1 when listaDatos throws, so a refusal can't be confused with an accepted empty
    // list. Only FormaInvalida counts as a refusal; an exception of another type isn't caught
    // here.
    int obtenidos = -1;
    try {
        obtenidos = static_cast<int>(json::listaDatos(cuerpo).size());
    } catch (const json::FormaInvalida &) {
    }
    QCOMPARE(obtenidos, elementos);
}

void TestCore::textos_missingOrOtherKind() {
    // texto treats a number, a null and a missing key alike and gives an empty string, so the
    // number 12 is not turned into "12". textoRequerido throws for the same number and names the
    // key.
    const QJsonObject o{{"texto", "12"}, {"numero", 12}, {"nulo", QJsonValue::Null}};
    QCOMPARE(json::texto(o, QLatin1String("texto")), u"12"_qs);
    QVERIFY(json::texto(o, QLatin1String("numero")).isEmpty());
    QVERIFY(json::texto(o, QLatin1String("nulo")).isEmpty());
    QVERIFY(json::texto(o, QLatin1String("falta")).isEmpty());
    QCOMPARE(json::textoRequerido(o, QLatin1String("texto")), u"12"_qs);
    // Written out by hand because QVERIFY_THROWS_EXCEPTION checks the type of an exception but not
    // its message.
    try {
        json::textoRequerido(o, QLatin1String("numero"));
        QFAIL("a number is no text");
    } catch (const ErrorTipo &e) {
        QCOMPARE(e.texto(), u"Error de tipo: falta el texto numero"_qs);
    }
    // An item that isn't an object makes objetoEn throw; it doesn't pass as an empty object.
    QVERIFY_THROWS_EXCEPTION(json::FormaInvalida,
                             json::objetoEn(QJsonArray{QStringLiteral("x")}, 0));
}

// Text passes unchanged, leading zeros included. A number is accepted by its value and not its
// spelling: 7.0 reads as 7 and 1e3 as 1000, while 7.5 gives an empty string. 4294967296 is 2^32
// and needs a 64-bit integer; 1e30 doesn't fit even there and gives an empty string too.
void TestCore::textoOEntero_wholeNumbersReadAsDecimalText_data() {
    QTest::addColumn<QByteArray>("valor");
    QTest::addColumn<QString>("texto");
    QTest::newRow("text as it comes") << QByteArray(R"("007")") << "007";
    QTest::newRow("whole number") << QByteArray("55001") << "55001";
    QTest::newRow("zero") << QByteArray("0") << "0";
    QTest::newRow("negative") << QByteArray("-1") << "-1";
    QTest::newRow("written with a fraction of zero") << QByteArray("7.0") << "7";
    QTest::newRow("exponent") << QByteArray("1e3") << "1000";
    QTest::newRow("beyond 32 bits") << QByteArray("4294967296") << "4294967296";
    QTest::newRow("a fraction") << QByteArray("7.5") << "";
    QTest::newRow("beyond 64 bits") << QByteArray("1e30") << "";
    QTest::newRow("true") << QByteArray("true") << "";
    QTest::newRow("null") << QByteArray("null") << "";
    QTest::newRow("list") << QByteArray("[7]") << "";
}

void TestCore::textoOEntero_wholeNumbersReadAsDecimalText() {
    QFETCH(QByteArray, valor);
    QFETCH(QString, texto);
    // The value is spliced into the JSON source so that the parser meets it exactly as spelled.
    const QJsonObject o = QJsonDocument::fromJson("{\"v\":" + valor + "}").object();
    // Broken JSON would give an empty object, and the rows that expect an empty string would then
    // pass for the wrong reason.
    QVERIFY(o.contains(u"v"));
    QCOMPARE(json::textoOEntero(o, QLatin1String("v")), texto);
    QVERIFY(json::textoOEntero(o, QLatin1String("falta")).isEmpty());
}

void TestCore::preferencias_roundTripAndLiteralKeys() {
    QTemporaryDir dir;
    preferencias::fijaRuta(dir.filePath(QStringLiteral("p.ini")));
    // A file that doesn't exist yet reads as empty values and not as an error.
    QVERIFY(preferencias::lista(u"favoritos1057"_qs).isEmpty());
    QVERIFY(preferencias::texto(u"lasteqp1057"_qs).isEmpty());
    preferencias::escribe(u"favoritos1057"_qs, QStringList{u"10"_qs, u"11"_qs});
    preferencias::escribe(u"lasteqp1057"_qs, u"11"_qs);
    QCOMPARE(preferencias::lista(u"favoritos1057"_qs), (QStringList{u"10"_qs, u"11"_qs}));
    QCOMPARE(preferencias::texto(u"lasteqp1057"_qs), u"11"_qs);
    // A single favourite stays a list.
    preferencias::escribe(u"favoritos1057"_qs, QStringList{u"12"_qs});
    // An INI file writes a list of one item just like a text, so the reader has to make it a list
    // again.
    QCOMPARE(preferencias::lista(u"favoritos1057"_qs), QStringList{u"12"_qs});
}

// What the user has stored is never rewritten from a store that could not be read whole.
void TestCore::preferencias_brokenStore_failsAndKeepsFile_data() {
    QTest::addColumn<QByteArray>("contenido");
    QTest::addColumn<bool>("esCarpeta");
    // The favourites line comes before the garbage and is readable by itself. A store that went on
    // with what it had parsed would lose the rest at its next write.
    QTest::newRow("corrupt file")
        << QByteArray("[General]\nfavoritos1057=10, 11\n\x01\xff [[[\n=x\n[Otro\n") << false;
    QTest::newRow("a folder where the file should be") << QByteArray() << true;
}

void TestCore::preferencias_brokenStore_failsAndKeepsFile() {
    QFETCH(QByteArray, contenido);
    QFETCH(bool, esCarpeta);
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("p.ini"));
    preferencias::fijaRuta(ruta);
    if (esCarpeta) {
        QVERIFY(QDir().mkpath(ruta));
    } else {
        // The block closes the file at its end, so the bytes are on disk before the store reads
        // them.
        QFile f(ruta);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(contenido);
    }
    // Reading must throw too: an empty list would look like a user without favourites.
    QVERIFY_THROWS_EXCEPTION(ErrorPreferencias, preferencias::lista(u"favoritos1057"_qs));
    QVERIFY_THROWS_EXCEPTION(ErrorPreferencias,
                             preferencias::escribe(u"favoritos1057"_qs, QStringList()));
    // Another key is refused as well, since writing it would mean writing the whole file again.
    QVERIFY_THROWS_EXCEPTION(ErrorPreferencias, preferencias::escribe(u"lasteqp1057"_qs, u"12"_qs));
    if (esCarpeta) {
        QVERIFY(QFileInfo(ruta).isDir());
    } else {
        QFile f(ruta);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), contenido);
    }
}

void TestCore::preferencias_unwritableFolder_writeFails() {
    QTemporaryDir dir;
    // Its folder is a plain file: nothing can be created there, whoever runs the test.
    QFile tapon(dir.filePath(QStringLiteral("config")));
    QVERIFY(tapon.open(QIODevice::WriteOnly));
    tapon.close();
    preferencias::fijaRuta(dir.filePath(QStringLiteral("config/p.ini")));
    // Here nothing is stored, so reading gives an empty list, unlike the broken store above; only
    // the write throws.
    QVERIFY(preferencias::lista(u"favoritos1057"_qs).isEmpty());
    QVERIFY_THROWS_EXCEPTION(ErrorPreferencias,
                             preferencias::escribe(u"favoritos1057"_qs, QStringList{u"10"_qs}));
    QVERIFY(QFileInfo(tapon.fileName()).isFile());
}

void TestCore::escribeSinEsperar_landsInOrderBeforeLaterCalls() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // A file where the store's folder should be: the first write fails, quietly, and the ones
    // after it still land.
    QFile archivo(dir.filePath(u"archivo"_qs));
    QVERIFY(archivo.open(QIODevice::WriteOnly));
    archivo.close();
    preferencias::fijaRuta(archivo.fileName() + u"/p.ini"_qs);
    preferencias::escribeSinEsperar(u"k"_qs, u"perdido"_qs);

    preferencias::fijaRuta(dir.filePath(u"p.ini"_qs));
    for (int i = 1; i <= 30; ++i)
        preferencias::escribeSinEsperar(u"k"_qs, QString::number(i));
    // The read must wait for the queued writes and find them applied in order. If it overtook
    // them, or if two swapped places at the end, a number other than 30 would come back.
    QCOMPARE(preferencias::texto(u"k"_qs), u"30"_qs);

    // A write waited for comes after the queued ones, whatever the pool thread is doing.
    for (int i = 1; i <= 30; ++i)
        preferencias::escribeSinEsperar(u"k"_qs, QString::number(i));
    preferencias::escribe(u"k"_qs, u"ultimo"_qs);
    QCOMPARE(preferencias::texto(u"k"_qs), u"ultimo"_qs);
}

void TestCore::reloj_fixed_readsTheInstantInItsZone_data() {
    QTest::addColumn<QDateTime>("instante");
    QTest::addColumn<QByteArray>("zona");
    QTest::addColumn<QDateTime>("visto"); // date and time on the zone's clock
    QTest::addColumn<int>("desfase");
    // Both helpers take day, month and year in that order, and QDate the reverse. This one gives
    // an instant in UTC; the other carries only a clock reading, whose own zone is ignored by the
    // test.
    const auto utc = [](int d, int m, int a, int h, int min, int s) {
        return QDateTime(QDate(a, m, d), QTime(h, min, s), QTimeZone::utc());
    };
    const auto reloj = [](int d, int m, int a, int h, int min, int s) {
        return QDateTime(QDate(a, m, d), QTime(h, min, s));
    };
    // Madrid's clock jumps from 02:00 to 03:00 at 01:00 UTC on 31 March 2024, and goes back
    // from 03:00 to 02:00 at 01:00 UTC on 27 October 2024.
    QTest::newRow("before the spring change")
        << utc(31, 3, 2024, 0, 59, 59) << QByteArray("Europe/Madrid")
        << reloj(31, 3, 2024, 1, 59, 59) << 3600;
    QTest::newRow("after the spring change")
        << utc(31, 3, 2024, 1, 0, 0) << QByteArray("Europe/Madrid") << reloj(31, 3, 2024, 3, 0, 0)
        << 7200;
    QTest::newRow("before the autumn change")
        << utc(27, 10, 2024, 0, 59, 59) << QByteArray("Europe/Madrid")
        << reloj(27, 10, 2024, 2, 59, 59) << 7200;
    // Times from 02:00 to 03:00 occur twice that night. 00:59:59 UTC plus 7200 seconds reads
    // 02:59:59, and one second later 01:00:00 UTC plus 3600 reads 02:00:00, so the offset has to
    // be checked along with the time.
    QTest::newRow("after the autumn change")
        << utc(27, 10, 2024, 1, 0, 0) << QByteArray("Europe/Madrid") << reloj(27, 10, 2024, 2, 0, 0)
        << 3600;
    // Half an hour into a Sunday in Madrid is still Saturday in UTC.
    QTest::newRow("past midnight in Madrid only")
        << utc(13, 1, 2024, 23, 30, 0) << QByteArray("Europe/Madrid")
        << reloj(14, 1, 2024, 0, 30, 0) << 3600;
    QTest::newRow("Canarias, an hour behind")
        << utc(13, 1, 2024, 23, 30, 0) << QByteArray("Atlantic/Canary")
        << reloj(13, 1, 2024, 23, 30, 0) << 0;
    QTest::newRow("UTC") << utc(13, 1, 2024, 23, 30, 0) << QByteArray("UTC")
                         << reloj(13, 1, 2024, 23, 30, 0) << 0;
}

void TestCore::reloj_fixed_readsTheInstantInItsZone() {
    QFETCH(QDateTime, instante);
    QFETCH(QByteArray, zona);
    QFETCH(QDateTime, visto);
    QFETCH(int, desfase);
    reloj::fija(instante, QTimeZone(zona));
    QCOMPARE(reloj::zona().id(), zona);
    const QDateTime ahora = reloj::ahora();
    // QDateTime compares instants whatever their zones, so this would pass with the wrong zone;
    // the date, time and offset below settle that.
    QCOMPARE(ahora, instante);
    QCOMPARE(ahora.date(), visto.date());
    QCOMPARE(ahora.time(), visto.time());
    QCOMPARE(ahora.offsetFromUtc(), desfase);
    // Fixed means fixed.
    QTest::qSleep(20);
    // A running clock would have moved on during the 20 milliseconds.
    QCOMPARE(reloj::ahora(), instante);
}

void TestCore::reloj_running_followsTheSystem() {
    // The system's zone is the one TZ names: this test also runs under Madrid's.
    QCOMPARE(reloj::zona(), QTimeZone::systemTimeZone());
    // The reading is bracketed by two of the system's own, since no exact value can be expected.
    const QDateTime antes = QDateTime::currentDateTime();
    const QDateTime ahora = reloj::ahora();
    const QDateTime despues = QDateTime::currentDateTime();
    QVERIFY(antes <= ahora && ahora <= despues);
    QCOMPARE(ahora.offsetFromUtc(), antes.offsetFromUtc());
    QCOMPARE(ahora.date(), antes.date());
    // The clock counts in milliseconds, so two readings in a row could be equal; the pause makes
    // the strict comparison hold.
    QTest::qSleep(20);
    QVERIFY(reloj::ahora() > ahora);
    // A stopped clock runs again; a zone fixed alone keeps the running clock.
    reloj::fija(QDateTime(QDate(2024, 1, 1), QTime(0, 0), QTimeZone::utc()));
    // The empty instant means "running" even with a zone given. A clock still stopped at the start
    // of 2024 would fall short of despues. Tokyo has no summer time, so its offset is 9 hours all
    // year.
    reloj::fija({}, QTimeZone("Asia/Tokyo"));
    QVERIFY(reloj::ahora() >= despues);
    QCOMPARE(reloj::ahora().offsetFromUtc(), 9 * 3600);
}

void TestCore::preferencias_sameValue_leavesFileAlone_data() {
    QTest::addColumn<QVariant>("primero");
    QTest::addColumn<QVariant>("segundo");
    QTest::addColumn<bool>("reescrito");
    const QStringList dos{u"10"_qs, u"11"_qs};
    QTest::newRow("same two favourites") << QVariant(dos) << QVariant(dos) << false;
    QTest::newRow("same single favourite")
        << QVariant(QStringList{u"12"_qs}) << QVariant(QStringList{u"12"_qs}) << false;
    QTest::newRow("same empty list") << QVariant(QStringList()) << QVariant(QStringList()) << false;
    QTest::newRow("same text") << QVariant(u"11"_qs) << QVariant(u"11"_qs) << false;
    QTest::newRow("a favourite less") << QVariant(dos) << QVariant(QStringList{u"10"_qs}) << true;
    // The order of a list is part of its value, so the same two items swapped count as a change.
    QTest::newRow("order changed")
        << QVariant(dos) << QVariant(QStringList{u"11"_qs, u"10"_qs}) << true;
    QTest::newRow("emptied") << QVariant(dos) << QVariant(QStringList()) << true;
    QTest::newRow("other text") << QVariant(u"11"_qs) << QVariant(u"12"_qs) << true;
}

// A write replaces the file (a new file renamed over it); one that changes nothing leaves it.
void TestCore::preferencias_sameValue_leavesFileAlone() {
    QFETCH(QVariant, primero);
    QFETCH(QVariant, segundo);
    QFETCH(bool, reescrito);
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("p.ini"));
    preferencias::fijaRuta(ruta);
    // The table holds lists and texts in one column, so the stored type chooses between the two
    // forms of escribe.
    auto escribe = [](const QVariant &v) {
        if (v.metaType() == QMetaType::fromType<QStringList>())
            preferencias::escribe(u"clave"_qs, v.toStringList());
        else
            preferencias::escribe(u"clave"_qs, v.toString());
    };
    // Gives the file's inode number, or 0 when there is no file. A replaced file shows a new
    // number even if its content is the same, which a comparison of bytes would miss.
    auto inodo = [&ruta] {
        struct stat st {};
        return ::stat(QFile::encodeName(ruta).constData(), &st) == 0 ? st.st_ino : ino_t(0);
    };
    escribe(primero);
    const ino_t antes = inodo();
    // The first write must create the file in every row, even where the value is an empty list;
    // otherwise the comparison below would be between two zeros.
    QVERIFY(antes != 0);
    escribe(segundo);
    // The new file exists beside the old one until the rename, so the two can't share an inode
    // number, and an equal number means that nothing was replaced.
    QCOMPARE(inodo() != antes, reescrito);
    if (segundo.metaType() == QMetaType::fromType<QStringList>())
        QCOMPARE(preferencias::lista(u"clave"_qs), segundo.toStringList());
    else
        QCOMPARE(preferencias::texto(u"clave"_qs), segundo.toString());
}

// Runs without an application object, so the code called here has to work with no event loop of
// the main thread.
QTEST_APPLESS_MAIN(TestCore)
#include "test_core.moc"
