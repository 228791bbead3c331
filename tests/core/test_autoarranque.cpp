#include "core/autoarranque.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The program an entry's Exec key names, read back as a launcher reads it: the string value's
// escapes first, then the quoted argument's, then "%%".
QString programaDe(const QString &entrada) {
    QString valor;
    for (const QString &linea : entrada.split(u'\n'))
        if (linea.startsWith(u"Exec="))
            valor = linea.mid(5);
    QString texto;
    for (qsizetype i = 0; i < valor.size(); ++i) {
        if (valor[i] == u'\\' && i + 1 < valor.size()) {
            const QChar c = valor[++i];
            texto += c == u's' ? u' ' : c == u'n' ? u'\n' : c == u't' ? u'\t' : c;
        } else {
            texto += valor[i];
        }
    }
    if (!texto.startsWith(u'"') || !texto.endsWith(u'"'))
        return {};
    QString programa;
    for (qsizetype i = 1; i + 1 < texto.size(); ++i) {
        if (texto[i] == u'\\')
            ++i;
        else if (texto[i] == u'%')
            ++i;
        programa += texto[i];
    }
    return programa;
}

} // namespace

class TestAutoarranque final : public QObject {
    Q_OBJECT

    QTemporaryDir _config;

private Q_SLOTS:
    // A configuration folder of the test's own: the user's autostart folder is never touched.
    void initTestCase() {
        QVERIFY(_config.isValid());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(_config.path()));
        QCOMPARE(autoarranque::ruta(),
                 _config.path() + u"/autostart/es.burnaleda.Burnaleda.Avisos.desktop"_qs);
    }
    void cleanup() { autoarranque::fija(false, {}); }

    void entrada_data() {
        QTest::addColumn<QString>("programa");
        QTest::addColumn<bool>("valida");
        QTest::newRow("instalado") << u"/usr/bin/burnaleda-avisos"_qs << true;
        QTest::newRow("con espacios") << u"/home/ana/mis programas/burnaleda-avisos"_qs << true;
        QTest::newRow("con comillas y dólar")
            << u"/home/ana/\"prueba\" $HOME `id`/burnaleda-avisos"_qs << true;
        QTest::newRow("con barra inversa y %") << u"/opt/a\\b/100%/burnaleda-avisos"_qs << true;
        QTest::newRow("con acentos") << u"/home/josé/año/burnaleda-avisos"_qs << true;
        QTest::newRow("relativo") << u"bin/burnaleda-avisos"_qs << false;
        QTest::newRow("con salto de línea") << u"/tmp/a\nExec=/bin/sh"_qs << false;
        QTest::newRow("vacío") << QString() << false;
    }

    // Any folder the program is installed in: the entry is valid and names exactly that file,
    // never a second key or a second argument.
    void entrada() {
        QFETCH(QString, programa);
        QFETCH(bool, valida);
        QCOMPARE(autoarranque::fija(true, programa), valida);
        QCOMPARE(autoarranque::activo(), valida);
        if (!valida) {
            QVERIFY(autoarranque::entrada(programa).isEmpty());
            return;
        }
        QFile archivo(autoarranque::ruta());
        QVERIFY(archivo.open(QIODevice::ReadOnly));
        const QString texto = QString::fromUtf8(archivo.readAll());
        QCOMPARE(texto.count(u"\nExec="), 1);
        QCOMPARE(programaDe(texto), programa);
        QProcess validador;
        validador.start(u"desktop-file-validate"_qs, {autoarranque::ruta()});
        QVERIFY2(validador.waitForFinished(), "desktop-file-validate (package desktop-file-utils)");
        const QByteArray salida = validador.readAllStandardOutput();
        QVERIFY2(validador.exitCode() == 0 && !salida.contains("error"), salida.constData());

        QVERIFY(autoarranque::fija(false, programa));
        QVERIFY(!autoarranque::activo());
        // Removing what is not there is no failure.
        QVERIFY(autoarranque::fija(false, programa));
    }

    void carpetaSinPermiso_falla() {
        // A file where the autostart folder should be: nothing can be written under it.
        const QString config = _config.path();
        QVERIFY(QDir(config + u"/autostart"_qs).removeRecursively());
        QFile tapon(config + u"/autostart"_qs);
        QVERIFY(tapon.open(QIODevice::WriteOnly));
        tapon.close();
        QVERIFY(!autoarranque::fija(true, u"/usr/bin/burnaleda-avisos"_qs));
        QVERIFY(!autoarranque::activo());
        QFile::remove(config + u"/autostart"_qs);
    }
};

QTEST_GUILESS_MAIN(TestAutoarranque)
#include "test_autoarranque.moc"
