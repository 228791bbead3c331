#include "agenda/laminaagenda.h"
#include "hojaimpresa.h"
#include "laminaprueba.h"
#include "widgets/tema.h"

#include <QApplication>
#include <QTest>

namespace {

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

} // namespace

class TestLaminaAgenda : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { aplicaTema(*qApp); }
    void week_daysAndMatchesAsTheListShowsThem();
    void emptyWeek_saysSo();
    void printed_darkInkOnPaper();
};

void TestLaminaAgenda::week_daysAndMatchesAsTheListShowsThem() {
    Agenda agenda(QDate(2026, 12, 14));
    agenda.partidos = {partido(u"1"_qs, QDate(2026, 12, 20), QTime(12, 0), true, u"Rival 12"_qs),
                       partido(u"2"_qs, QDate(2026, 12, 16), QTime(20, 30), false, u"Sur"_qs),
                       partido(u"3"_qs, QDate(2026, 12, 19), {}, true, u"Norte"_qs)};
    agenda.fallidos = {u"Juvenil B"_qs};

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
    agenda.partidos = {partido(u"1"_qs, QDate(2026, 12, 20), QTime(12, 0), true, u"Rival 12"_qs),
                       partido(u"2"_qs, QDate(2026, 12, 16), QTime(20, 30), false, u"Sur"_qs),
                       partido(u"3"_qs, QDate(2026, 12, 19), {}, true, u"Norte"_qs)};
    agenda.fallidos = {u"Juvenil B"_qs};
    const lamina::Lamina l = laminaAgenda(agenda, false);
    const HojaImpresa hoja = imprimeEnImagen(l);
    QVERIFY2(hoja.error.isEmpty(), qPrintable(hoja.error));
    const QStringList ilegibles = textosIlegibles(l, hoja);
    QVERIFY2(ilegibles.isEmpty(), qPrintable(ilegibles.join(u"; ")));
    if (const QByteArray destino = qgetenv("BURNALEDA_HOJA_IMPRESA"); !destino.isEmpty())
        hoja.pagina.save(QString::fromLocal8Bit(destino));
}

QTEST_MAIN(TestLaminaAgenda)
#include "test_laminaagenda.moc"
