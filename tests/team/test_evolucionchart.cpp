#include "core/compartido.h"
#include "team/equipo.h"
#include "team/evolucionchart.h"

#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

namespace {

const QRgb amarillo = qRgb(0xFF, 0xEB, 0x3B);

QJsonArray progreso(const QList<int> &jornadas, const QList<int> &posiciones) {
    QJsonArray r;
    for (qsizetype k = 0; k < jornadas.size(); ++k)
        r.append(QJsonObject{{u"jornada"_qs, QString::number(jornadas[k])},
                             {u"posicion"_qs, QString::number(posiciones[k])}});
    return r;
}

} // namespace

class TestEvolucionChart : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void paint_pointsSolidAndFaint();
    void card_withoutData_showsNotice_data();
    void card_withoutData_showsNotice();
    void card_sizedFromRecordedWindowSize();
    void card_followsWindowResize_data();
    void card_followsWindowResize();
    void chart_readableAndReachableFromKeyboard();
};

void TestEvolucionChart::init() {
    tuEquipo = std::make_shared<Equipo>();
    screenWidth = 0;
    screenHeight = 0;
}

void TestEvolucionChart::cleanup() {
    screenWidth = 0;
    screenHeight = 0;
}

// 350 x 161: matchdays 1, 2, 3 at x 140, 240, 340; position p at y = 20 + p * 101 / 8, so
// position 7 at 108.375 and position 4 at 70.5, between two grid lines.
void TestEvolucionChart::paint_pointsSolidAndFaint() {
    EvolucionChart chart({Serie{{1, 2, 3}, {7, 4, 4}}}, u"2"_qs);
    chart.resize(350, 161);
    QImage imagen(chart.size(), QImage::Format_ARGB32_Premultiplied);
    imagen.fill(Qt::transparent);
    chart.render(&imagen, {}, {}, {});

    // Points of matchdays 1 and 2, opaque at their centres.
    QCOMPARE(imagen.pixel(140, 108), amarillo);
    QCOMPARE(imagen.pixel(240, 70), amarillo);

    // The faint segment from matchday 2 to 3 covers row 70 whole: yellow at alpha 100.
    const QColor tenue = imagen.pixelColor(290, 70);
    QVERIFY2(qAbs(tenue.alpha() - 100) <= 1, QByteArray::number(tenue.alpha()).constData());
    QVERIFY(qAbs(tenue.red() - 0xFF) <= 3);
    QVERIFY(qAbs(tenue.green() - 0xEB) <= 3);
    QVERIFY(qAbs(tenue.blue() - 0x3B) <= 3);
    // No point at matchday 3: still faint just inside where its dot would be.
    QVERIFY(qAbs(imagen.pixelColor(338, 70).alpha() - 100) <= 1);
    // Nothing drawn well away from the lines.
    QCOMPARE(qAlpha(imagen.pixel(290, 95)), 0);
}

void TestEvolucionChart::card_withoutData_showsNotice_data() {
    QTest::addColumn<QJsonArray>("lista");
    QTest::newRow("never loaded") << QJsonArray();
    QTest::newRow("all invalid") << QJsonDocument::fromJson(
                                        R"([{"jornada":"1"},{"jornada":"x","posicion":"2"},"3"])")
                                        .array();
}

void TestEvolucionChart::card_withoutData_showsNotice() {
    QFETCH(QJsonArray, lista);
    tuEquipo->progreso = lista;
    QWidget pagina;
    std::unique_ptr<QWidget> tarjeta(grafCalificacion(&pagina));
    auto *aviso = tarjeta->findChild<QLabel *>(QStringLiteral("sinDatosClasificacion"));
    QVERIFY(aviso);
    QCOMPARE(aviso->text(), u"No hay datos de la clasificación"_qs);
    QCOMPARE(aviso->textFormat(), Qt::PlainText);
    QVERIFY(!tarjeta->findChild<EvolucionChart *>());
}

// S = min(500 - 8, 0.8 * 1000) = 492: a box of 492 x 393.6, the chart 4 less each way.
void TestEvolucionChart::card_sizedFromRecordedWindowSize() {
    tuEquipo->progreso = progreso({1, 2}, {3, 1});
    screenWidth = 500;
    screenHeight = 1000;
    QWidget pagina;
    pagina.resize(200, 200);
    std::unique_ptr<QWidget> tarjeta(grafCalificacion(&pagina));
    auto *marco = tarjeta->findChild<QWidget *>(QStringLiteral("marcoEvolucion"));
    QVERIFY(marco);
    QCOMPARE(marco->size(), QSize(492, 393));
    tarjeta->show();
    QVERIFY(QTest::qWaitForWindowExposed(tarjeta.get()));
    QCOMPARE(tarjeta->findChild<EvolucionChart *>()->size(), QSize(488, 389));
}

void TestEvolucionChart::card_followsWindowResize_data() {
    QTest::addColumn<bool>("antesDeLaVentana");
    QTest::newRow("page in its window") << false;
    QTest::newRow("page built before it is put in a window") << true;
}

// Two matchdays, worst position 2: the last point at (W - 10, 20 + 2 * (H - 60) / 3).
void TestEvolucionChart::card_followsWindowResize() {
    QFETCH(bool, antesDeLaVentana);
    tuEquipo->progreso = progreso({1, 2}, {1, 2});
    tuEquipo->jornada = u"2"_qs;

    QWidget ventana;
    auto *columnaVentana = new QVBoxLayout(&ventana);
    // The page is smaller than its window: the card follows the window, not the page.
    columnaVentana->setContentsMargins(10, 10, 10, 10);
    auto *pagina = new QWidget(antesDeLaVentana ? nullptr : &ventana);
    ventana.resize(600, 500);
    auto *columna = new QVBoxLayout(pagina);
    columna->addWidget(grafCalificacion(pagina), 0, Qt::AlignCenter);
    columnaVentana->addWidget(pagina);
    ventana.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ventana));

    // S = min(592, 400) = 400: the chart is 396 x 316.
    auto *chart = ventana.findChild<EvolucionChart *>();
    QTRY_COMPARE(chart->size(), QSize(396, 316));
    QCOMPARE(chart->grab().toImage().pixel(386, 190), amarillo);

    // S = min(892, 800) = 800: the chart is 796 x 636, drawn again at that size.
    ventana.resize(900, 1000);
    QTRY_COMPARE(chart->size(), QSize(796, 636));
    const QImage grande = chart->grab().toImage();
    QCOMPARE(grande.pixel(786, 404), amarillo);
    QVERIFY(grande.pixel(386, 190) != amarillo);
}

void TestEvolucionChart::chart_readableAndReachableFromKeyboard() {
    tuEquipo->progreso = progreso({1, 2, 3}, {4, 2, 1});
    tuEquipo->jornada = u"2"_qs;
    QWidget pagina;
    pagina.resize(500, 500);
    auto *columna = new QVBoxLayout(&pagina);
    auto *antes = new QPushButton(u"Antes"_qs, &pagina);
    columna->addWidget(antes);
    columna->addWidget(grafCalificacion(&pagina));
    pagina.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pagina));

    auto *chart = pagina.findChild<EvolucionChart *>();
    QCOMPARE(chart->accessibleName(), u"Evolución del equipo"_qs);
    QCOMPARE(chart->accessibleDescription(),
             u"Posición 2 en la jornada 2. Mejor posición: 2, en la jornada 2. Peor posición: 4, "
             "en la jornada 1. La jornada 3 aparece atenuada."_qs);

    // The box's margin shows the focus ring.
    auto *marco = pagina.findChild<QWidget *>(QStringLiteral("marcoEvolucion"));
    QCOMPARE(marco->grab().toImage().pixel(0, 0), qRgb(0, 0, 0));
    antes->setFocus();
    QTest::keyClick(antes, Qt::Key_Tab);
    QVERIFY(chart->hasFocus());
    QTRY_COMPARE(marco->grab().toImage().pixel(0, 0), amarillo);
}

QTEST_MAIN(TestEvolucionChart)
#include "test_evolucionchart.moc"
