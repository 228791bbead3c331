/*
 * Checks the chart of a team's league position as plain data, without painting it. Progress JSON
 * becomes two parallel lists of matchdays and positions; the drawing function turns these, a
 * surface size, the selected matchday and a text measuring function into lines, dots and labels.
 * The tests pick items out of that drawing by paint, scale and place, and compare them with
 * coordinates worked out by hand. Those numbers rest on one fixed surface and one fixed text
 * measure, so changing either means working them out again. The description in words and the
 * chart's side length are checked as well.
 */
#include "team/evolucion.h"

#include <QJsonDocument>
#include <QTest>

namespace {

// A surface of 400 x 300: plot from x 40 to 390, from y 20 down to the x axis at 260.
const QSizeF superficie(400, 300);

// Sizes that need rounding up: 6.5 wide per character and 14.2 high, times the scale. A one
// character label at 0.8 is then 6 x 12, a two character one 11 x 12.
QSizeF mide(const QString &texto, double escala) {
    // Stands in for font metrics, so that the expected boxes do not depend on installed fonts. One
    // character at 0.8 measures 5.2 x 11.36, two measure 10.4 x 11.36.
    return {6.5 * texto.size() * escala, 14.2 * escala};
}

// Element k of both lists makes up one point, so they must have the same length.
Serie serie(const QList<int> &jornadas, const QList<int> &posiciones) {
    return {jornadas, posiciones};
}

// Both ends are included: desde(3, 12) gives ten numbers.
QList<int> desde(int primera, int ultima) {
    QList<int> r;
    for (int i = primera; i <= ultima; ++i)
        r << i;
    return r;
}

// Keeps the order of drawing, which the frame test needs to find the two axes first.
QList<QLineF> trazos(const DibujoEvolucion &d, Pintura pintura) {
    QList<QLineF> r;
    for (const Trazo &t : d.trazos)
        if (t.pintura == pintura)
            r << t.linea;
    return r;
}

// Tick labels under the x axis (their top is 6 below it) and left of the y axis (right edge 36).
QList<Rotulo> etiquetasX(const DibujoEvolucion &d) {
    QList<Rotulo> r;
    // The scale tells tick labels from the title and the caption, drawn at 1.0; the box's top at
    // 260 + 6 then leaves out the labels of the other axis.
    for (const Rotulo &t : d.rotulos)
        if (t.escala == 0.8 && qFuzzyCompare(t.caja.top(), 266))
            r << t;
    return r;
}

QList<Rotulo> etiquetasY(const DibujoEvolucion &d) {
    QList<Rotulo> r;
    // Labels are aligned on the right at the outer end of the ticks, 40 - 4 = 36, so the right
    // edge identifies them whatever their width.
    for (const Rotulo &t : d.rotulos)
        if (t.escala == 0.8 && qFuzzyCompare(t.caja.right(), 36))
            r << t;
    return r;
}

QStringList textos(const QList<Rotulo> &rotulos) {
    QStringList r;
    for (const Rotulo &t : rotulos)
        r << t.texto;
    return r;
}

// The margin is absolute, so it also works when the expected value is 0, where a relative
// comparison such as qFuzzyCompare does not.
bool cerca(double a, double b) {
    return std::abs(a - b) < 1e-9;
}

// The sizes are compared first: a missing or extra entry is a difference, and the loop can then
// index both lists.
bool cerca(const QList<double> &a, const QList<double> &b) {
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (!cerca(a[i], b[i]))
            return false;
    return true;
}

// Ten significant digits show fractions such as 350 / 11 closely enough to tell which entry is
// off.
QByteArray muestra(const QList<double> &l) {
    QStringList r;
    for (double v : l)
        r << QString::number(v, 'g', 10);
    return r.join(u", "_qs).toUtf8();
}

// A macro because QVERIFY2 leaves the function it is written in; inside a helper it would end the
// helper and let the test carry on. Both arguments appear twice, so pass variables rather than
// calls.
#define COMPARA_LISTAS(real, esperado)                                                             \
    QVERIFY2(cerca(real, esperado),                                                                \
             QByteArray("got [" + muestra(real) + "], expected [" + muestra(esperado) + "]")       \
                 .constData())

} // namespace

class TestEvolucion : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void serieProgreso_keepsWholeNumbersInOrder_data();
    void serieProgreso_keepsWholeNumbersInOrder();

    void frame_axesTitleAndCaptions();
    void emptySeries_drawsNothing();
    void xAxis_ticksAndLabels_data();
    void xAxis_ticksAndLabels();
    void yAxis_ticksLabelsAndGrid_data();
    void yAxis_ticksLabelsAndGrid();
    void series_pointsUpToSelectedMatchday_data();
    void series_pointsUpToSelectedMatchday();

    void describe_namesPositionsInWords_data();
    void describe_namesPositionsInWords();

    void side_followsWindow_data();
    void side_followsWindow();
};

void TestEvolucion::serieProgreso_keepsWholeNumbersInOrder_data() {
    QTest::addColumn<QByteArray>("progreso");
    QTest::addColumn<QList<int>>("jornadas");
    QTest::addColumn<QList<int>>("posiciones");

    // List order is kept, leading zeros are read ("003" is 3) and position 0 is accepted.
    QTest::newRow("valid, not sorted")
        << QByteArray(R"([{"jornada":"2","posicion":"1"},{"jornada":"1","posicion":"14"},
                          {"jornada":"003","posicion":"0"}])")
        << QList<int>{2, 1, 3} << QList<int>{1, 14, 0};
    // An element counts when both members are texts made up of digits, with values up to 999. A
    // sign, a space, a decimal point, a letter or a JSON number rules it out as a whole, so the
    // two lists stay in step. Of all these, matchdays 1 and 12 remain, and the extra member of the
    // last one does no harm.
    QTest::newRow("invalid elements skipped") << QByteArray(R"([{"jornada":"1","posicion":"3"},
                          {"jornada":"2"},
                          {"posicion":"4"},
                          {"jornada":3,"posicion":"4"},
                          {"jornada":"4","posicion":null},
                          {"jornada":"5a","posicion":"4"},
                          {"jornada":"","posicion":"4"},
                          {"jornada":"-6","posicion":"4"},
                          {"jornada":"7","posicion":"+4"},
                          {"jornada":" 8","posicion":"4"},
                          {"jornada":"9","posicion":"4.0"},
                          {"jornada":"1000","posicion":"4"},
                          {"jornada":"99999999999999999999","posicion":"4"},
                          "10", 11, null, [],
                          {"jornada":"12","posicion":"2","otro":"x"}])")
                                              << QList<int>{1, 12} << QList<int>{3, 2};
    QTest::newRow("largest accepted") << QByteArray(R"([{"jornada":"999","posicion":"999"}])")
                                      << QList<int>{999} << QList<int>{999};
    // When nothing valid is left the result is an empty series, the same as for an empty list.
    QTest::newRow("all invalid") << QByteArray(R"([{"jornada":"x","posicion":"1"},{}, "1"])")
                                 << QList<int>{} << QList<int>{};
    QTest::newRow("empty") << QByteArray("[]") << QList<int>{} << QList<int>{};
}

void TestEvolucion::serieProgreso_keepsWholeNumbersInOrder() {
    QFETCH(QByteArray, progreso);
    QFETCH(QList<int>, jornadas);
    QFETCH(QList<int>, posiciones);
    const QJsonDocument doc = QJsonDocument::fromJson(progreso);
    // Guards the row itself: JSON that does not parse would give an empty array and pass the rows
    // that expect empty lists.
    QVERIFY(doc.isArray());
    const Serie s = serieProgreso(doc.array());
    QCOMPARE(s.jornadas, jornadas);
    QCOMPARE(s.posiciones, posiciones);
}

void TestEvolucion::frame_axesTitleAndCaptions() {
    const DibujoEvolucion d =
        dibujaEvolucion(serie({1, 2, 3}, {2, 1, 3}), superficie, u"3"_qs, mide);

    const QList<QLineF> ejes = trazos(d, Pintura::Eje);
    // Ticks share this paint, hence at least two; the check also protects the two indexed reads
    // below.
    QVERIFY(ejes.size() >= 2);
    // The y axis comes first, drawn upwards from the origin at (40, 260), then the x axis to the
    // right from the same point.
    QCOMPARE(ejes[0], QLineF(40, 260, 40, 20));
    QCOMPARE(ejes[1], QLineF(40, 260, 390, 260));

    // Title: 20 characters, 130 x 14.2 -> 130 x 15, centred on (40 + 400) / 2 = 220.
    // Caption: 45.5 x 14.2 -> 46 x 15, centred on (390 + 40) / 2 = 215, top 300 - 15 - 2.
    QList<Rotulo> normales;
    // Full scale leaves just the title and the caption; the turned label of the y axis is a
    // separate member, not part of this list.
    for (const Rotulo &t : d.rotulos)
        if (t.escala == 1.0)
            normales << t;
    QCOMPARE(normales.size(), 2);
    QCOMPARE(normales[0].texto, u"Evolución del equipo"_qs);
    // The left edge is 220 - 130 / 2 = 155.
    QCOMPARE(normales[0].caja, QRectF(155, 2, 130, 15));
    QCOMPARE(normales[1].texto, u"Jornada"_qs);
    // The left edge is 215 - 46 / 2 = 192 and the top 300 - 15 - 2 = 283.
    QCOMPARE(normales[1].caja, QRectF(192, 283, 46, 15));

    // 52 x 15, origin at (2, (260 + 20) / 2 + 52 / 2), a quarter turn written with 3.14159.
    QCOMPARE(d.rotuloPosicion.texto, u"Posición"_qs);
    // Turned a quarter to the left, the text runs upwards from its origin, so that lies half the
    // text's length below the middle: 140 + 26 = 166.
    QCOMPARE(d.rotuloPosicion.origen, QPointF(2, 166));
    QCOMPARE(d.rotuloPosicion.tamano, QSizeF(52, 15));
    // This is -3.14159 / 2. A more exact pi gives -1.5707963, which the comparison would reject.
    QCOMPARE(d.rotuloPosicion.angulo, -1.570795);
}

// With no points there is no smallest or largest matchday to build axes from, so even the frame is
// left out. The y label is a plain member of the result, and an empty text is its way of being
// absent.
void TestEvolucion::emptySeries_drawsNothing() {
    const DibujoEvolucion d = dibujaEvolucion(Serie{}, superficie, u"1"_qs, mide);
    QVERIFY(d.trazos.isEmpty());
    QVERIFY(d.puntos.isEmpty());
    QVERIFY(d.rotulos.isEmpty());
    QVERIFY(d.rotuloPosicion.texto.isEmpty());
}

// The axis begins one matchday before the smallest and ends at the largest, or one after it when
// there is a single point. Ticks divide the 350 of width evenly, one per matchday, and izquierdas
// holds the left edges of the label boxes, half a label's width left of the tick.
void TestEvolucion::xAxis_ticksAndLabels_data() {
    QTest::addColumn<QList<int>>("jornadas");
    QTest::addColumn<QList<double>>("ticks");
    QTest::addColumn<QStringList>("etiquetas");
    QTest::addColumn<QList<double>>("izquierdas");

    // From matchday 4 to 6, 175 apart.
    QTest::newRow("one point") << QList<int>{5} << QList<double>{40, 215, 390}
                               << QStringList{u"4"_qs, u"5"_qs, u"6"_qs}
                               << QList<double>{37, 212, 387};
    // From matchday 0, 70 apart; matchday 0 has no label.
    QTest::newRow("starts at matchday 1")
        << QList<int>{1, 2, 3, 4, 5} << QList<double>{40, 110, 180, 250, 320, 390}
        << QStringList{u"1"_qs, u"2"_qs, u"3"_qs, u"4"_qs, u"5"_qs}
        << QList<double>{107, 177, 247, 317, 387};
    // From matchday 0 to 12 in steps of 35, labelled at every tick from matchday 2.
    {
        // The smallest matchday is 3, so tick i stands for matchday 2 + i.
        QList<double> ticks, izquierdas;
        QStringList etiquetas;
        for (int i = 0; i <= 10; ++i) {
            ticks << 40 + i * 35;
            etiquetas << QString::number(2 + i);
            // Half the rounded-up width: 3 for one digit, 5.5 for two. Matchday 10 is at i = 8, so
            // its label starts at 320 - 5.5 = 314.5.
            izquierdas << 40 + i * 35 - (2 + i < 10 ? 3 : 5.5);
        }
        QTest::newRow("ten steps, every label") << desde(3, 12) << ticks << etiquetas << izquierdas;
    }
    // Eleven steps of 350 / 11: labels only at odd steps, so matchday 12 has none.
    {
        // Matchdays 1, 5 and 11 still give twelve ticks: the gaps between them do not matter, just
        // the range from 0 to 11.
        QList<double> ticks, izquierdas;
        for (int i = 0; i <= 11; ++i)
            ticks << 40 + i * 350.0 / 11;
        // The axis starts at 0 here, so step i is matchday i; the last label, 11, is centred on
        // 390 and starts at 384.5.
        for (int i : {1, 3, 5, 7, 9, 11})
            izquierdas << 40 + i * 350.0 / 11 - (i < 10 ? 3 : 5.5);
        QTest::newRow("eleven steps, odd labels")
            << QList<int>{1, 5, 11} << ticks
            << QStringList{u"1"_qs, u"3"_qs, u"5"_qs, u"7"_qs, u"9"_qs, u"11"_qs} << izquierdas;
    }
    // Steps counted from the smallest to the largest matchday whatever the list's order.
    QTest::newRow("not sorted") << QList<int>{3, 1, 2}
                                << QList<double>{40, 40 + 350.0 / 3, 40 + 700.0 / 3, 390}
                                << QStringList{u"1"_qs, u"2"_qs, u"3"_qs}
                                << QList<double>{40 + 350.0 / 3 - 3, 40 + 700.0 / 3 - 3, 387};
}

void TestEvolucion::xAxis_ticksAndLabels() {
    QFETCH(QList<int>, jornadas);
    QFETCH(QList<double>, ticks);
    QFETCH(QStringList, etiquetas);
    QFETCH(QList<double>, izquierdas);

    // The positions play no part in the x axis; they are there to give both lists the same length.
    const QList<int> posiciones(jornadas.size(), 1);
    const DibujoEvolucion d = dibujaEvolucion(serie(jornadas, posiciones), superficie, {}, mide);

    QList<double> xs;
    for (const QLineF &l : trazos(d, Pintura::Eje)) {
        // Axes and both kinds of tick share one paint. An x tick is the line that runs from the
        // axis at 260 down to 264.
        if (l.y1() == 260 && l.y2() == 264) {
            QCOMPARE(l.x1(), l.x2());
            xs << l.x1();
        }
    }
    COMPARA_LISTAS(xs, ticks);

    const QList<Rotulo> rotulos = etiquetasX(d);
    QCOMPARE(textos(rotulos), etiquetas);
    QList<double> lefts;
    for (const Rotulo &t : rotulos) {
        lefts << t.caja.left();
        QCOMPARE(t.caja.height(), 12.0);
    }
    COMPARA_LISTAS(lefts, izquierdas);
}

// The axis runs from 0 at the top to ny at the bottom, where ny is the worst position plus one.
// Step i, counted upwards from the x axis, is position ny - i at y = 260 - i * 240 / ny, and there
// are ny + 1 ticks.
void TestEvolucion::yAxis_ticksLabelsAndGrid_data() {
    QTest::addColumn<QList<int>>("posiciones");
    QTest::addColumn<int>("numTicks");
    QTest::addColumn<QStringList>("etiquetas");
    QTest::addColumn<QList<double>>("ysEtiquetas");
    QTest::addColumn<QList<double>>("ysRejilla");

    // ny = 17, steps of 240 / 17: labels and grid at odd steps, 16 down to 2; step 17 (the top,
    // position 0) unlabelled.
    {
        QStringList etiquetas;
        QList<double> ys;
        // Step 1 is position 16 at about 245.88 and step 15 is position 2. The loop stops there
        // because step 17 would be position 0.
        for (int i = 1; i <= 15; i += 2) {
            etiquetas << QString::number(17 - i);
            ys << 260 - i * 240.0 / 17;
        }
        QTest::newRow("worst 16") << QList<int>{16, 9, 1} << 18 << etiquetas << ys << ys;
    }
    // ny = 4, steps of 60: every label, a grid line at each, the x axis's included.
    QTest::newRow("worst 3") << QList<int>{3, 1, 2} << 5
                             << QStringList{u"4"_qs, u"3"_qs, u"2"_qs, u"1"_qs}
                             << QList<double>{260, 200, 140, 80}
                             << QList<double>{260, 200, 140, 80};
    // ny = 8, steps of 30: every label, grid lines only at odd steps.
    QTest::newRow("worst 7") << QList<int>{7, 1} << 9
                             << QStringList{u"8"_qs, u"7"_qs, u"6"_qs, u"5"_qs,
                                            u"4"_qs, u"3"_qs, u"2"_qs, u"1"_qs}
                             << QList<double>{260, 230, 200, 170, 140, 110, 80, 50}
                             << QList<double>{230, 170, 110, 50};
    // ny = 11: odd steps only from here on.
    {
        // Step 1 is position 10 at 260 - 240 / 11, about 238.18; the last odd step, 11, is
        // position 0 and gets neither label nor grid line.
        QList<double> ys;
        for (int i : {1, 3, 5, 7, 9})
            ys << 260 - i * 240.0 / 11;
        QTest::newRow("worst 10") << QList<int>{10, 4} << 12
                                  << QStringList{u"10"_qs, u"8"_qs, u"6"_qs, u"4"_qs, u"2"_qs} << ys
                                  << ys;
    }
    // ny = 1: the one tick above the axis is position 0, unlabelled.
    QTest::newRow("only position 0") << QList<int>{0, 0} << 2 << QStringList{u"1"_qs}
                                     << QList<double>{260} << QList<double>{260};
}

void TestEvolucion::yAxis_ticksLabelsAndGrid() {
    QFETCH(QList<int>, posiciones);
    QFETCH(int, numTicks);
    QFETCH(QStringList, etiquetas);
    QFETCH(QList<double>, ysEtiquetas);
    QFETCH(QList<double>, ysRejilla);

    // Matchdays 1 to n are made up to match the number of positions; the y axis does not depend on
    // them.
    const DibujoEvolucion d =
        dibujaEvolucion(serie(desde(1, posiciones.size()), posiciones), superficie, {}, mide);

    QList<QLineF> ticks;
    // A y tick is told by its ends, from the axis at 40 out to 36.
    for (const QLineF &l : trazos(d, Pintura::Eje))
        if (l.x1() == 40 && l.x2() == 36)
            ticks << l;
    QCOMPARE(ticks.size(), numTicks);
    QCOMPARE(ticks.first().y1(), 260.0);
    // The top tick is reached by adding up fractions such as 240 / 17, so it is compared with a
    // margin.
    QVERIFY(cerca(ticks.last().y1(), 20));

    const QList<Rotulo> rotulos = etiquetasY(d);
    QCOMPARE(textos(rotulos), etiquetas);
    QList<double> centros;
    for (const Rotulo &t : rotulos) {
        // 12 high, so the top lies 6 above the tick; as wide as the rounded-up text.
        QCOMPARE(t.caja.height(), 12.0);
        QCOMPARE(t.caja.width(), t.texto.size() == 1 ? 6.0 : 11.0);
        // Half of the height of 12 brings the top back to the tick's own y, the value the rows
        // list.
        centros << t.caja.top() + 6;
    }
    COMPARA_LISTAS(centros, ysEtiquetas);

    QList<double> rejilla;
    // Grid lines must span the whole plot, from the y axis to its right edge.
    for (const QLineF &l : trazos(d, Pintura::Rejilla)) {
        QCOMPARE(l.x1(), 40.0);
        QCOMPARE(l.x2(), 390.0);
        QCOMPARE(l.y1(), l.y2());
        rejilla << l.y1();
    }
    COMPARA_LISTAS(rejilla, ysRejilla);
}

void TestEvolucion::series_pointsUpToSelectedMatchday_data() {
    QTest::addColumn<QList<int>>("jornadas");
    QTest::addColumn<QList<int>>("posiciones");
    QTest::addColumn<QString>("jornada");
    // Where each point lies, whether it gets a dot ('o') and the kind of each segment, from the
    // second point on ('s' solid, 't' faint).
    QTest::addColumn<QList<QPointF>>("lugares");
    QTest::addColumn<QString>("puntos");
    QTest::addColumn<QString>("segmentos");

    // x from matchday 4 to 6, y = 20 + p * 240 / 4.
    QTest::newRow("one point, selected before it")
        << QList<int>{5} << QList<int>{3} << u"1"_qs << QList<QPointF>{{215, 200}} << u"o"_qs
        << QString();
    QTest::newRow("one point, selected after it")
        << QList<int>{5} << QList<int>{3} << u"9"_qs << QList<QPointF>{{215, 200}} << u"o"_qs
        << QString();
    // x = 40 + m * 350 / 30, y = 20 + p * 240 / 5.
    {
        // The positions cycle through 2, 3, 4, 1, so the worst is 4 and ny is 5. Matchday 10, for
        // example, has position 3 and lies at y = 20 + 3 * 48 = 164.
        QList<int> posiciones;
        QList<QPointF> lugares;
        for (int m = 1; m <= 30; ++m) {
            posiciones << 1 + m % 4;
            lugares << QPointF(40 + m * 350.0 / 30, 20 + (1 + m % 4) * 48.0);
        }
        // Thirty points have 29 segments between them. A segment takes its kind from the point it
        // ends at, so the nine ending at matchdays 2 to 10 are solid and the other 20 faint.
        QTest::newRow("selected 10 of 30")
            << desde(1, 30) << posiciones << u"10"_qs << lugares
            << QString(10, u'o') + QString(20, u'.') << QString(9, u's') + QString(20, u't');
    }
    // Four points: not a number counts as 4, so matchdays 5 and 6 are faint. x from matchday 2,
    // 350 / 4 apart; y = 20 + p * 240 / 3.
    const QList<QPointF> desdeTres{{127.5, 180}, {215, 100}, {302.5, 180}, {390, 100}};
    QTest::newRow("selected not a number") << QList<int>{3, 4, 5, 6} << QList<int>{2, 1, 2, 1}
                                           << u"final"_qs << desdeTres << u"oo.."_qs << u"stt"_qs;
    QTest::newRow("selected empty") << QList<int>{3, 4, 5, 6} << QList<int>{2, 1, 2, 1} << QString()
                                    << desdeTres << u"oo.."_qs << u"stt"_qs;
    // With several points, a selection before the first leaves them all without a dot, whereas a
    // single point above keeps its dot whatever is selected.
    QTest::newRow("selected before the first") << QList<int>{3, 4, 5, 6} << QList<int>{2, 1, 2, 1}
                                               << u"0"_qs << desdeTres << u"...."_qs << u"ttt"_qs;
    QTest::newRow("selected after the last") << QList<int>{3, 4, 5, 6} << QList<int>{2, 1, 2, 1}
                                             << u"38"_qs << desdeTres << u"oooo"_qs << u"sss"_qs;
    // Drawn in list order, not sorted: the segment back to matchday 1 is solid.
    QTest::newRow("not sorted") << QList<int>{3, 1, 2} << QList<int>{1, 1, 1} << u"2"_qs
                                << QList<QPointF>{{390, 140},
                                                  {156.66666666666666, 140},
                                                  {273.33333333333331, 140}}
                                << u".oo"_qs << u"ss"_qs;
}

void TestEvolucion::series_pointsUpToSelectedMatchday() {
    QFETCH(QList<int>, jornadas);
    QFETCH(QList<int>, posiciones);
    QFETCH(QString, jornada);
    QFETCH(QList<QPointF>, lugares);
    QFETCH(QString, puntos);
    QFETCH(QString, segmentos);

    const DibujoEvolucion d =
        dibujaEvolucion(serie(jornadas, posiciones), superficie, jornada, mide);

    // Builds the expected dots from the row's marks, in list order, as the drawing must have them.
    QList<QPointF> conPunto;
    for (qsizetype k = 0; k < lugares.size(); ++k)
        if (puntos[k] == u'o')
            conPunto << lugares[k];
    QCOMPARE(d.puntos, conPunto);

    // Solid and faint are the paints of the series itself; axes and grid use others.
    QList<Trazo> serieTrazada;
    for (const Trazo &t : d.trazos)
        if (t.pintura == Pintura::Solida || t.pintura == Pintura::Tenue)
            serieTrazada << t;
    // There is one segment fewer than points; checking the count first keeps the k + 1 below
    // within the list.
    QCOMPARE(serieTrazada.size(), segmentos.size());
    for (qsizetype k = 0; k < serieTrazada.size(); ++k) {
        QCOMPARE(serieTrazada[k].linea, QLineF(lugares[k], lugares[k + 1]));
        QCOMPARE(serieTrazada[k].pintura, segmentos[k] == u's' ? Pintura::Solida : Pintura::Tenue);
    }
}

void TestEvolucion::describe_namesPositionsInWords_data() {
    QTest::addColumn<QList<int>>("jornadas");
    QTest::addColumn<QList<int>>("posiciones");
    QTest::addColumn<QString>("jornada");
    QTest::addColumn<QString>("descripcion");

    QTest::newRow("empty") << QList<int>{} << QList<int>{} << u"4"_qs
                           << u"No hay datos de la clasificación"_qs;
    // A single point is described even when the selection lies before it, as it is drawn, and has
    // no best or worst to tell.
    QTest::newRow("one point, selected before it")
        << QList<int>{5} << QList<int>{3} << u"1"_qs << u"Posición 3 en la jornada 5."_qs;
    // Matchday 4 is selected, so its position 2 opens the text, and matchday 5, alone after it,
    // gets the singular sentence.
    QTest::newRow("faint after the selected")
        << QList<int>{1, 2, 3, 4, 5} << QList<int>{5, 3, 1, 2, 4} << u"4"_qs
        << u"Posición 2 en la jornada 4. Mejor posición: 1, en la jornada 3. Peor posición: 5, "
           "en la jornada 1. La jornada 5 aparece atenuada."_qs;
    // Position 2 comes at matchdays 2 and 4 and position 4 at 1 and 3; the earlier is named each
    // time. A selection of 12 falls back to the last matchday there is.
    QTest::newRow("first of equal positions")
        << QList<int>{1, 2, 3, 4} << QList<int>{4, 2, 4, 2} << u"12"_qs
        << u"Posición 2 en la jornada 4. Mejor posición: 2, en la jornada 2. Peor posición: 4, "
           "en la jornada 1."_qs;
    // As in the drawing, matchday 4 is the last to count here, and several faint matchdays are
    // given as a range.
    QTest::newRow("selected not a number")
        << QList<int>{3, 4, 5, 6} << QList<int>{2, 1, 2, 1} << u"x"_qs
        << u"Posición 1 en la jornada 4. Mejor posición: 1, en la jornada 4. Peor posición: 2, "
           "en la jornada 3. Las jornadas 5 a 6 aparecen atenuadas."_qs;
    // Nothing counts up to matchday 0, so there is no current, best or worst position, just the
    // range of faint matchdays.
    QTest::newRow("selected before the first")
        << QList<int>{1, 2, 3} << QList<int>{2, 1, 2} << u"0"_qs
        << u"Sin posiciones hasta la jornada 0. Las jornadas 1 a 3 aparecen atenuadas."_qs;
    QTest::newRow("always the same") << QList<int>{1, 2, 3} << QList<int>{2, 2, 2} << u"3"_qs
                                     << u"Posición 2 en la jornada 3. Siempre en la posición 2."_qs;
    // The current position belongs to the highest matchday, 3, though matchday 1 ends the list.
    QTest::newRow("latest matchday, not the last in the list")
        << QList<int>{2, 3, 1} << QList<int>{6, 5, 8} << u"9"_qs
        << u"Posición 5 en la jornada 3. Mejor posición: 5, en la jornada 3. Peor posición: 8, "
           "en la jornada 1."_qs;
}

void TestEvolucion::describe_namesPositionsInWords() {
    QFETCH(QList<int>, jornadas);
    QFETCH(QList<int>, posiciones);
    QFETCH(QString, jornada);
    QFETCH(QString, descripcion);
    QCOMPARE(describeEvolucion(serie(jornadas, posiciones), jornada), descripcion);
}

// The results fit the smaller of 0.8 of the height and the width less 8, and never less than 0.
// For 1000 x 800 that is 640 against 992, so the height decides.
void TestEvolucion::side_followsWindow_data() {
    QTest::addColumn<QSizeF>("ventana");
    QTest::addColumn<double>("lado");

    QTest::newRow("limited by height") << QSizeF(1000, 800) << 640.0;
    // Here 400 - 8 = 392 is below 0.8 * 900 = 720.
    QTest::newRow("limited by width") << QSizeF(400, 900) << 392.0;
    // The side is not rounded to a whole number: 0.8 * 801 stays 640.8.
    QTest::newRow("fraction") << QSizeF(1000, 801) << 640.8;
    // The width gives 5 - 8 = -3, which is raised to 0 so that a side cannot be negative.
    QTest::newRow("too small") << QSizeF(5, 300) << 0.0;
}

void TestEvolucion::side_followsWindow() {
    QFETCH(QSizeF, ventana);
    QFETCH(double, lado);
    QVERIFY(cerca(ladoEvolucion(ventana), lado));
}

// No GUI application is needed, since texts are measured by mide and nothing is painted.
QTEST_GUILESS_MAIN(TestEvolucion)
#include "test_evolucion.moc"
