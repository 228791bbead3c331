/*
 * Checks the shareable picture made from a week's agenda, from its text and rows down to rendered
 * pixels, printed ink and text boxes. Each test fills an Agenda by hand, turns it into a Lamina
 * with laminaAgenda, then inspects that value or what is drawn from it. No service or page is
 * involved, so a failure here points at the picture's content or layout. The tests share only the
 * theme, applied once before the first of them.
 */
#include "agenda/laminaagenda.h"
#include "hojaimpresa.h"
#include "laminaprueba.h"
#include "widgets/tema.h"

#include <QApplication>
#include <QTest>

namespace {

// The club's team takes the local or the visiting side according to enCasa, and the flag closing
// each side's braces is true on that side alone. A null hora makes a match with no fixed time.
PartidoAgenda partido(const QString &id, QDate dia, QTime hora, bool enCasa, const QString &rival) {
    PartidoAgenda p;
    p.fila.idPartido = id;
    p.fila.local = {{}, enCasa ? u"Burnaleda A"_qs : rival, {}, enCasa};
    p.fila.visitante = {{}, enCasa ? rival : u"Burnaleda A"_qs, {}, !enCasa};
    p.fila.competicion = u"Primera Regional"_qs;
    p.idEquipoClub = u"1"_qs;
    p.equipoClub = u"Burnaleda A"_qs;
    p.fila.saque = Saque(dia, hora);
    p.fila.campo = u"Municipal"_qs;
    return p;
}

// Three matches on three days, and a team that failed.
void semanaDeTres(Agenda &agenda) {
    // Deliberately out of date order, Sunday, Wednesday, Saturday, so the order check has
    // something to prove. The match against Norte has a null time and must read "por determinar".
    agenda.partidos = {partido(u"1"_qs, QDate(2026, 12, 20), QTime(12, 0), true, u"Rival 12"_qs),
                       partido(u"2"_qs, QDate(2026, 12, 16), QTime(20, 30), false, u"Sur"_qs),
                       partido(u"3"_qs, QDate(2026, 12, 19), {}, true, u"Norte"_qs)};
    agenda.fallidos = {u"Juvenil B"_qs};
}

} // namespace

class TestLaminaAgenda : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { aplicaTema(*qApp); }
    void week_daysAndMatchesAsTheListShowsThem();
    void emptyWeek_saysSo();
    void printed_darkInkOnPaper();
    // Qt Test pairs this with phonePicture_sizes by the _data suffix and runs that test once per
    // row.
    void phonePicture_sizes_data();
    void phonePicture_sizes();
};

void TestLaminaAgenda::week_daysAndMatchesAsTheListShowsThem() {
    Agenda agenda(QDate(2026, 12, 14));
    semanaDeTres(agenda);
    const lamina::Lamina l = laminaAgenda(agenda, false);
    QCOMPARE(l.titulo, u"Agenda de la semana"_qs);
    QCOMPARE(l.subtitulo, u"Semana del 14 al 20 de diciembre"_qs);
    QCOMPARE(l.nombreArchivo, u"burnaleda-semana-2026-12-14"_qs);
    // A line of the list, a row of the picture: a failed team, then three days of one match.
    QCOMPARE(l.filas.size(), 7);
    const QStringList textos = textosLamina(l);
    for (const QString &t :
         {u"Rival 12"_qs, u"Sur"_qs, u"Norte"_qs, u"20:30"_qs, u"12:00"_qs, u"por determinar"_qs})
        QVERIFY2(!textos.filter(t).isEmpty(), qPrintable(t + u" in "_qs + textos.join(u" / ")));
    QVERIFY(!textos.filter(u"Juvenil B"_qs).isEmpty());
    // Wednesday before Saturday before Sunday.
    const qsizetype miercoles = textos.indexOf(textos.filter(u"Sur"_qs).first());
    const qsizetype domingo = textos.indexOf(textos.filter(u"Rival 12"_qs).first());
    QVERIFY(miercoles < domingo);

    // Sur is the one away match, so the home filter must drop it.
    const lamina::Lamina enCasa = laminaAgenda(agenda, true);
    QVERIFY(textosLamina(enCasa).filter(u"Sur"_qs).isEmpty());
    QVERIFY(enCasa.subtitulo.endsWith(u"solo en casa"_qs));
    QCOMPARE(lamina::imagen(l).width(), 1080);
}

void TestLaminaAgenda::emptyWeek_saysSo() {
    Agenda agenda(QDate(2026, 12, 21));
    const lamina::Lamina l = laminaAgenda(agenda, false);
    QCOMPARE(l.filas.size(), 1);
    QVERIFY(textosLamina(l).contains(u"Ningún partido esta semana"_qs));
}

// The list's own cards on paper: the day headings, times, names and pitches in dark ink.
void TestLaminaAgenda::printed_darkInkOnPaper() {
    Agenda agenda(QDate(2026, 12, 14));
    semanaDeTres(agenda);
    const lamina::Lamina l = laminaAgenda(agenda, false);
    const PaginaRenderizada hoja = imprimeEnImagen(l);
    QVERIFY2(hoja.error.isEmpty(), qPrintable(hoja.error));
    const QStringList ilegibles = textosIlegibles(l, hoja);
    QVERIFY2(ilegibles.isEmpty(), qPrintable(ilegibles.join(u"; ")));
    // With the variable unset or empty, nothing is written; otherwise the page is saved to that
    // path for viewing.
    if (const QByteArray destino = qgetenv("BURNALEDA_HOJA_IMPRESA"); !destino.isEmpty())
        hoja.pagina.save(QString::fromLocal8Bit(destino));
}

// Up to twelve matches the list itself; more, a square summary by day that still names every
// match, its texts inside the picture and none over another.
void TestLaminaAgenda::phonePicture_sizes_data() {
    QTest::addColumn<int>("partidos");
    QTest::addColumn<int>("dias");
    QTest::addColumn<bool>("cuadrada");
    QTest::newRow("5 in 2 days") << 5 << 2 << false;
    QTest::newRow("12 in 2 days") << 12 << 2 << false;
    QTest::newRow("13 in 2 days") << 13 << 2 << true;
    QTest::newRow("30 in 3 days") << 30 << 3 << true;
    QTest::newRow("40 in 7 days") << 40 << 7 << true;
    QTest::newRow("26 on one day") << 26 << 1 << true;
}

void TestLaminaAgenda::phonePicture_sizes() {
    QFETCH(int, partidos);
    QFETCH(int, dias);
    QFETCH(bool, cuadrada);
    Agenda agenda(QDate(2026, 12, 14));
    // Days count back from Sunday the 20th, so seven days reach Monday the 14th and stay in the
    // week. Match 13 over two days falls on the 19th at 10:00, away.
    for (int i = 0; i < partidos; ++i)
        agenda.partidos << partido(QString::number(i), QDate(2026, 12, 20).addDays(-(i % dias)),
                                   QTime(9 + i % 12, 0), i % 2 == 0, u"Rival %1 CF"_qs.arg(i));
    const lamina::Lamina l = laminaAgenda(agenda, false);
    const QImage img = lamina::imagen(l);
    QCOMPARE(img.width(), 1080);
    if (cuadrada)
        QCOMPARE(img.height(), 1080);
    else
        QVERIFY(l.filas.size() >= partidos);
    const lamina::Disposicion d = lamina::dispon(l);
    const QRectF hoja(QPointF(0, 0), d.tamano);
    for (int i = 0; i < partidos; ++i) {
        // The closing " CF" ends the number: "Rival 1 CF" is not found inside "Rival 11 CF".
        const QString rival = u"Rival %1 CF"_qs.arg(i);
        const auto caja =
            std::find_if(d.textos.cbegin(), d.textos.cend(),
                         [&](const lamina::Colocado &c) { return c.texto.contains(rival); });
        // QVERIFY2 leaves the test on failure, so the end iterator is never dereferenced below.
        QVERIFY2(caja != d.textos.cend(), qPrintable(rival));
        QVERIFY2(hoja.contains(caja->caja), qPrintable(rival));
    }
    if (!cuadrada)
        return;
    for (qsizetype i = 0; i < d.textos.size(); ++i) {
        QVERIFY2(hoja.contains(d.textos[i].caja), qPrintable(d.textos[i].texto));
        // Readable on a phone: twelve picture pixels at the least.
        QVERIFY2(d.textos[i].caja.height() >= 6, qPrintable(d.textos[i].texto));
        // Starting at i + 1 takes each pair once and never a box with itself. Boxes that merely
        // touch give an invalid intersection; a 0.3 overlap in height passes as rounding, 0.5
        // fails.
        for (qsizetype j = i + 1; j < d.textos.size(); ++j)
            QVERIFY2(!d.textos[i].caja.intersected(d.textos[j].caja).isValid() ||
                         d.textos[i].caja.intersected(d.textos[j].caja).height() < 0.5,
                     qPrintable(d.textos[i].texto + u" / "_qs + d.textos[j].texto));
    }
}

// Creates the QApplication that initTestCase needs through qApp.
QTEST_MAIN(TestLaminaAgenda)
#include "test_laminaagenda.moc"
