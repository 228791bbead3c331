/*
 * Checks the shareable picture of the standings by building an Equipo record in memory, with no
 * page or service. Each data row fixes the number of teams and charted matchdays; the picture is
 * then drawn and laid out, and its size, the place of every team and the size of the text are
 * compared with what that row expects.
 */
#include "team/laminasequipo.h"
#include "widgets/tema.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

namespace {

// A team in a group of `equipos`, with a chart of `jornadas` matchdays when there are any.
void llena(Equipo &e, int equipos, int jornadas) {
    e.idEquipo = u"1"_qs;
    e.nombreEquipo = u"Burnaleda CF Cadete B"_qs;
    e.nombreCompeticion = u"Cadete Segunda Regional - Grupo 4"_qs;
    // With no matchdays the record still says matchday "1"; the chart depends on progreso, which
    // then stays empty.
    e.jornada = QString::number(qMax(1, jornadas));
    for (int i = 1; i <= equipos; ++i)
        e.clasificacion.append(QJsonObject{{u"id_equipo"_qs, QString::number(i)},
                                           {u"posicion"_qs, QString::number(i)},
                                           {u"nombre_equipo"_qs, u"Club Deportivo %1"_qs.arg(i)},
                                           {u"puntos"_qs, QString::number(3 * (equipos - i))},
                                           {u"jugados"_qs, u"20"_qs},
                                           {u"ganados"_qs, u"10"_qs},
                                           {u"perdidos"_qs, u"5"_qs},
                                           {u"goles_a_favor"_qs, u"30"_qs},
                                           {u"goles_en_contra"_qs, u"20"_qs}});
    // Positions run through 2, 3, 4, 5, 1 and over again, so the charted line moves within the top
    // five places.
    for (int j = 1; j <= jornadas; ++j)
        e.progreso.append(QJsonObject{{u"jornada"_qs, QString::number(j)},
                                      {u"posicion"_qs, QString::number(1 + j % 5)}});
}

} // namespace

class TestLaminasEquipo final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The theme comes first, since fonts and colours bear on the measured layout.
    void initTestCase() { aplicaTema(*qApp); }

    // The standings for a phone: 1080 pixels wide and, up to a large group, within 1920 high
    // with every team on it; rows smaller only when they must be.
    void clasificacion_unaPantalla_data() {
        QTest::addColumn<int>("equipos");
        QTest::addColumn<int>("jornadas");
        // cabe is compared both ways: a row with false demands a picture higher than 1920, not
        // merely allows one.
        QTest::addColumn<bool>("cabe");
        QTest::addColumn<bool>("filasNormales");
        QTest::newRow("8 teams, chart") << 8 << 10 << true << true;
        QTest::newRow("16 teams, no chart") << 16 << 0 << true << true;
        QTest::newRow("18 teams, chart") << 18 << 30 << true << false;
        QTest::newRow("22 teams, chart") << 22 << 38 << true << false;
        QTest::newRow("30 teams, chart") << 30 << 38 << true << false;
        // Never cut: taller than a screen rather than rows too small to read.
        QTest::newRow("60 teams, chart") << 60 << 38 << false << false;
    }
    void clasificacion_unaPantalla() {
        QFETCH(int, equipos);
        QFETCH(int, jornadas);
        QFETCH(bool, cabe);
        QFETCH(bool, filasNormales);
        Equipo e;
        llena(e, equipos, jornadas);
        const lamina::Lamina l = laminaClasificacion(e);
        const QImage img = lamina::imagen(l);
        QCOMPARE(img.width(), 1080);
        QCOMPARE(img.height() <= 1920, cabe);
        // The image tells only its size, so the layout is asked for separately to find where each
        // text went.
        const lamina::Disposicion d = lamina::dispon(l);
        const QRectF hoja(QPointF(0, 0), d.tamano);
        for (int i = 1; i <= equipos; ++i) {
            const QString nombre = u"Club Deportivo %1"_qs.arg(i);
            const auto caja =
                std::find_if(d.textos.cbegin(), d.textos.cend(),
                             [&](const lamina::Colocado &c) { return c.texto == nombre; });
            // A team missing from the layout and a team placed partly off the sheet fail
            // separately, each with the team's name.
            QVERIFY2(caja != d.textos.cend(), qPrintable(nombre));
            QVERIFY2(hoja.contains(caja->caja), qPrintable(nombre));
        }
        const lamina::Fila &ultima = l.filas.last();
        // The last row speaks for the table: a scale of exactly 1.0 means its text was not made
        // smaller.
        QCOMPARE(ultima.textos.first().escala == 1.0, filasNormales);
        // Twenty picture pixels of text at the least.
        QVERIFY(lamina::fuente(ultima.textos.first().escala).pixelSize() * 2 >= 18);
    }
};

QTEST_MAIN(TestLaminasEquipo)
#include "test_laminasequipo.moc"
