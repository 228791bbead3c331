#include "club/club.h"
#include "club/paginaclub.h"
#include "core/autoarranque.h"
#include "core/preferencias.h"
#include "equiposclub.h"
#include "service/peticion.h"
#include "servidorprueba.h"
#include "widgets/vistafutura.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// "También con la aplicación cerrada", under the notices' switch: the autostart entry it writes
// and removes.
class TestInterruptorCerrada final : public QObject {
    Q_OBJECT

    QTemporaryDir _config;
    std::unique_ptr<QTemporaryDir> _dir;
    std::unique_ptr<ServidorPrueba> _servidor;
    std::unique_ptr<PaginaClub> _pagina;

    QCheckBox *casilla(const char *nombre) const {
        return _pagina->findChild<QCheckBox *>(QLatin1String(nombre));
    }

    void abre() {
        _servidor->guion("/velmor/velmor.php", Guion::json(equiposJson));
        _pagina = std::make_unique<PaginaClub>();
        _pagina->resize(800, 700);
        _pagina->show();
        auto *vista = _pagina->findChild<VistaFutura *>();
        QTRY_VERIFY(vista->currentIndex() != 0);
        QVERIFY(casilla("interruptorAutoarranque"));
    }

private Q_SLOTS:
    // A configuration folder of the test's own: the user's autostart folder is never touched.
    void initTestCase() {
        QVERIFY(_config.isValid());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(_config.path()));
    }

    void init() {
        _dir = std::make_unique<QTemporaryDir>();
        preferencias::fijaRuta(_dir->filePath(QStringLiteral("p.ini")));
        _servidor = std::make_unique<ServidorPrueba>();
        fijaDireccionClub(_servidor->url(QStringLiteral("/velmor/velmor.php")));
        velmor = Club();
    }

    void cleanup() {
        _pagina.reset();
        _servidor.reset();
        QDir(_config.path()).removeRecursively();
        QDir().mkpath(_config.path());
    }

    // Off by default; by key it writes the entry, and again removes it.
    void porTeclado_escribeYQuitaLaEntrada() {
        abre();
        QCheckBox *cerrada = casilla("interruptorAutoarranque");
        QCOMPARE(cerrada->text(), u"También con la aplicación cerrada"_qs);
        QCOMPARE(cerrada->accessibleName(), cerrada->text());
        QVERIFY(cerrada->focusPolicy() & Qt::TabFocus);
        QVERIFY(cerrada->isEnabled());
        QVERIFY(!cerrada->isChecked());
        QVERIFY(!QFile::exists(autoarranque::ruta()));

        cerrada->setFocus();
        QTest::keyClick(cerrada, Qt::Key_Space);
        QVERIFY(cerrada->isChecked());
        QFile entrada(autoarranque::ruta());
        QVERIFY(entrada.open(QIODevice::ReadOnly));
        QVERIFY(entrada.readAll().contains("burnaleda-avisos\"\n"));

        // A new page reads the entry as it is.
        abre();
        QVERIFY(casilla("interruptorAutoarranque")->isChecked());
        QTest::keyClick(casilla("interruptorAutoarranque"), Qt::Key_Space);
        QVERIFY(!QFile::exists(autoarranque::ruta()));
        QVERIFY(!casilla("interruptorAutoarranque")->isChecked());
    }

    // Only with the notices on: the watch without a window is the same watch.
    void avisosApagados_deshabilitada() {
        abre();
        QCheckBox *avisos = casilla("interruptorAvisos");
        QTest::keyClick(avisos, Qt::Key_Space);
        QVERIFY(!avisos->isChecked());
        QVERIFY(!casilla("interruptorAutoarranque")->isEnabled());
        QTest::keyClick(avisos, Qt::Key_Space);
        QVERIFY(casilla("interruptorAutoarranque")->isEnabled());
    }

    // A folder that cannot be written: the box stays as the file is.
    void carpetaSinPermiso_quedaSinMarcar() {
        QFile tapon(_config.path() + u"/autostart"_qs);
        QVERIFY(tapon.open(QIODevice::WriteOnly));
        tapon.close();
        abre();
        QTest::keyClick(casilla("interruptorAutoarranque"), Qt::Key_Space);
        QVERIFY(!casilla("interruptorAutoarranque")->isChecked());
    }
};

QTEST_MAIN(TestInterruptorCerrada)
#include "test_interruptorcerrada.moc"
