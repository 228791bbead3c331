/*
 * Checks that each listed image can be loaded from the Qt resources by the path imagenes::ruta
 * gives, with its exact size and four fully transparent corners.
 */
#include "imagenes.h"

#include <QImage>
#include <QTest>

// The images are compiled into the static assets library; linking it must be enough to reach
// them, with no Q_INIT_RESOURCE in the program.
class TstImagenes final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs the check once per row. Sizes are real pixels, which the number in a name need
    // not match: balon40.png measures 120 by 120.
    void image_loadsWithSizeAndTransparentBackground_data() {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QSize>("tamano");
        QTest::newRow("escudo") << QStringLiteral("escudo.png") << QSize(320, 384);
        QTest::newRow("escudo120") << QStringLiteral("escudo120.png") << QSize(120, 144);
        QTest::newRow("escudoInfo") << QStringLiteral("escudoInfo.png") << QSize(720, 860);
        QTest::newRow("escudoInfo480") << QStringLiteral("escudoInfo480.png") << QSize(480, 573);
        QTest::newRow("balon") << QStringLiteral("balon40.png") << QSize(120, 120);
        QTest::newRow("amarilla") << QStringLiteral("amarilla40.png") << QSize(120, 120);
        QTest::newRow("roja") << QStringLiteral("roja40.png") << QSize(120, 120);
        QTest::newRow("doble") << QStringLiteral("doble40.png") << QSize(120, 120);
        QTest::newRow("doble a") << QStringLiteral("doble40a.png") << QSize(120, 120);
    }

    void image_loadsWithSizeAndTransparentBackground() {
        QFETCH(QString, nombre);
        QFETCH(QSize, tamano);

        const QString ruta = imagenes::ruta(nombre);
        QCOMPARE(ruta, QStringLiteral(":/assets/images/") + nombre);
        const QImage imagen(ruta);
        QVERIFY2(!imagen.isNull(), qPrintable(ruta));
        QCOMPARE(imagen.size(), tamano);
        QVERIFY(imagen.hasAlphaChannel());
        // Coordinates end one below the size: for 320 by 384 the far corner is (319, 383), and 320
        // would lie outside the image.
        const int x = imagen.width() - 1, y = imagen.height() - 1;
        // An alpha channel alone may still be opaque, so the pixels themselves are read.
        for (const QPoint esquina : {QPoint(0, 0), QPoint(x, 0), QPoint(0, y), QPoint(x, y)})
            QCOMPARE(qAlpha(imagen.pixel(esquina)), 0);
    }
};

// QImage needs no window system, so no GUI application is created.
QTEST_GUILESS_MAIN(TstImagenes)
#include "test_imagenes.moc"
