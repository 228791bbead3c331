/*
 * Checks the shareable sheet that laminaPartido() builds from a Partido, once for a match with
 * goals and cards and once for a match without a result. Both tests fill the match straight from
 * fixture objects, with no page and no server, and read the sheet back as a flat list of texts.
 * The first goes on to the placed texts, the drawn picture and a printed page, since a text can be
 * present and still sit on the wrong side or be unreadable on paper.
 */
#include "hojaimpresa.h"
#include "laminaprueba.h"
#include "match/laminapartido.h"
#include "partidoprueba.h"
#include "widgets/imagen.h"
#include "widgets/tema.h"

#include <QApplication>
#include <QTest>
#include <QTimeZone>

class TestLaminaPartido : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { aplicaTema(*qApp); }
    void finished_headerGoalsAndCards();
    void notPlayed_headerOnly();
};

void TestLaminaPartido::finished_headerGoalsAndCards() {
    QJsonObject entrada = prueba::entrada();
    entrada.insert(u"nombre_competicion"_qs, u"Primera Regional - Grupo 2"_qs);
    entrada.insert(u"jornada"_qs, u"12"_qs);
    Partido p(entrada);
    p.previa = prueba::previa();
    p.previa.insert(u"nombre_local"_qs, u"Burnaleda CF \"A\""_qs);
    p.previa.insert(u"nombre_visitante"_qs, u"Rival 12"_qs);
    // Index 0 is the home side and 1 the away side: the position checks below expect Ana left of
    // the middle and Eva right of it.
    p.goles[0] = {prueba::gol("10", "1", "Ana", "9", "12"),
                  prueba::gol("10", "1", "Ana", "9", "80")};
    p.goles[1] = {prueba::gol("20", "4", "Eva", "1", "44")};
    p.amonestaciones[1] = {prueba::tarjeta("4", "Eva", "1", "Tarjeta Amarilla", "30"),
                           prueba::tarjeta("4", "Eva", "1", "Tarjeta Roja", "88")};
    p.edad.red = QDateTime(QDate(2026, 12, 14), QTime(17, 42), QTimeZone::utc());

    const lamina::Lamina l = laminaPartido(p);
    QCOMPARE(l.titulo, u"Primera Regional - Grupo 2"_qs);
    QCOMPARE(l.subtitulo, u"Jornada 12 · 15/10/2023 17:30"_qs);
    QCOMPARE(l.nombreArchivo, u"burnaleda-burnaleda-cf-a-rival-12"_qs);
    const QStringList textos = textosLamina(l);
    for (const QString &t :
         {u"Burnaleda CF \"A\""_qs, u"2 - 1"_qs, u"Rival 12"_qs, u"Goles"_qs, u"Amonestaciones"_qs})
        QVERIFY2(textos.contains(t), qPrintable(t + u" in "_qs + textos.join(u" / ")));
    // Each goal and card once, on its side.
    QCOMPARE(textos.filter(u"Ana"_qs).size(), 2);
    // Eva has two cards, so the minute is what tells them apart.
    QCOMPARE(textos.filter(u"(min. 30')"_qs).size(), 1);
    QCOMPARE(textos.filter(u"(min. 88')"_qs).size(), 1);
    const lamina::Disposicion d = lamina::dispon(l);
    for (const lamina::Colocado &c : d.textos) {
        if (c.texto.startsWith(u"1 Eva"))
            QVERIFY2(c.caja.left() > lamina::ancho / 2, qPrintable(c.texto));
        if (c.texto.startsWith(u"9 Ana"))
            QVERIFY2(c.caja.right() < lamina::ancho / 2, qPrintable(c.texto));
    }

    // The card's picture is drawn left of its text: its yellow shows there.
    const QImage img = lamina::imagen(l);
    QCOMPARE(img.width(), 1080);
    for (const lamina::Colocado &c : d.textos) {
        if (!c.texto.contains(u"(min. 30')"))
            continue;
        bool amarillo = false;
        // The picture has two pixels to each layout unit, hence the factors of 2. The scan covers
        // the 24 units before the text, 48 pixels, at its middle height.
        const int y = qRound(c.caja.center().y() * 2);
        for (int x = qRound((c.caja.left() - 24) * 2); x < qRound(c.caja.left() * 2); ++x) {
            const QColor color = img.pixelColor(x, y);
            amarillo |= color.red() > 200 && color.green() > 160 && color.blue() < 90;
        }
        QVERIFY(amarillo);
    }

    // On paper, the score and the names in dark ink, the cards light stripes.
    const PaginaRenderizada hoja = imprimeEnImagen(l);
    QVERIFY2(hoja.error.isEmpty(), qPrintable(hoja.error));
    const QStringList ilegibles = textosIlegibles(l, hoja);
    QVERIFY2(ilegibles.isEmpty(), qPrintable(ilegibles.join(u"; ")));
}

void TestLaminaPartido::notPlayed_headerOnly() {
    Partido p(prueba::entrada());
    p.resumen.insert(u"resultado_local"_qs, u"-"_qs);
    p.resumen.insert(u"resultado_visitante"_qs, u"-"_qs);
    p.previa = prueba::previa();
    const lamina::Lamina l = laminaPartido(p);
    // With no goals or cards set, the header is the single row, and its score is a lone "-"
    // instead of two dashes around a separator.
    QCOMPARE(l.filas.size(), 1);
    const QStringList textos = textosLamina(l);
    QVERIFY(!textos.contains(u"Goles"_qs));
    QVERIFY(textos.contains(u"-"_qs));
}

QTEST_MAIN(TestLaminaPartido)
#include "test_laminapartido.moc"
