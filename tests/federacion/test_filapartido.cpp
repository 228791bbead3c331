/*
 * Checks how one entry of a team's match list, read as JSON, turns into a row with a kick-off, two
 * sides and a few yes-or-no rules, and how a match preview then changes that row. The entry goes
 * through filaPartido first, and ponPrevia is applied on top of the result, so the order decides
 * which hour wins. The last test is apart from the rest: it turns free text into a file name.
 * Nothing is shared between tests, as each row of data builds its own entry.
 */
#include "federacion/archivo.h"
#include "federacion/filapartido.h"

#include <QTest>

// Lets the enum travel inside a QVariant, which addColumn and QFETCH need for the "tipo" column.
Q_DECLARE_METATYPE(Saque::Tipo)

namespace {

// The home side has id "1", so a caller passing "1" to filaPartido as the team makes the home side
// its own. Results are text, and "-" is a match without one.
QJsonObject entrada(const QString &id, const QString &fecha, const QString &local,
                    const QString &visitante) {
    return {{u"id_partido"_qs, id},
            {u"jornada"_qs, u"9"_qs},
            {u"fecha"_qs, fecha},
            {u"nombre_competicion"_qs, u"Liga"_qs},
            {u"id_local"_qs, u"1"_qs},
            {u"nombre_local"_qs, u"Burnaleda A"_qs},
            {u"resultado_local"_qs, local},
            {u"id_visitante"_qs, u"2"_qs},
            {u"nombre_visitante"_qs, u"UD Sur"_qs},
            {u"resultado_visitante"_qs, visitante}};
}

} // namespace

class TestFilaPartido final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The list's date, as the team record cleans it, read once into a kick-off.
    void saque_data() {
        QTest::addColumn<QString>("fecha");
        QTest::addColumn<Saque::Tipo>("tipo");
        QTest::addColumn<QDate>("dia");
        QTest::addColumn<QString>("hora");
        const QDate d(2026, 12, 19);
        QTest::newRow("hora") << u"19/12/2026 17:30"_qs << Saque::Tipo::Hora << d << u"17:30"_qs;
        // Day and month may lack their zeros: 5/3/2026 is 5 March, and 9:05 comes back padded as
        // 09:05.
        QTest::newRow("sin ceros")
            << u"5/3/2026 9:05"_qs << Saque::Tipo::Hora << QDate(2026, 3, 5) << u"09:05"_qs;
        // The full stop at the end of the list's text is not kept in the text of the hour.
        QTest::newRow("por determinar") << u"19/12/2026 por determinar."_qs
                                        << Saque::Tipo::PorDeterminar << d << u"por determinar"_qs;
        QTest::newRow("solo el día")
            << u"19/12/2026"_qs << Saque::Tipo::PorDeterminar << d << u"por determinar"_qs;
        QTest::newRow("indeterminada")
            << u"Fecha indeterminada"_qs << Saque::Tipo::Indeterminada << QDate() << QString();
        // A day that does not exist spoils the whole kick-off, even with a readable 10:00 after
        // it. An unreadable hour, as in the last row, costs only the hour and keeps the day.
        QTest::newRow("día imposible")
            << u"31/02/2026 10:00"_qs << Saque::Tipo::Indeterminada << QDate() << QString();
        QTest::newRow("vacía") << QString() << Saque::Tipo::Indeterminada << QDate() << QString();
        QTest::newRow("hora ilegible")
            << u"19/12/2026 aa:bb"_qs << Saque::Tipo::PorDeterminar << d << u"por determinar"_qs;
    }
    void saque() {
        QFETCH(QString, fecha);
        QFETCH(Saque::Tipo, tipo);
        const Saque s = filaPartido(entrada(u"7"_qs, fecha, u"-"_qs, u"-"_qs), u"1"_qs).saque;
        QCOMPARE(s.tipo(), tipo);
        QTEST(s.dia(), "dia");
        QTEST(s.textoHora(), "hora");
        // A known day alone gives no moment: without an hour, momento() has to be invalid.
        QCOMPARE(s.momento().isValid(), tipo == Saque::Tipo::Hora);
    }

    // Played, has an identifier, has details: one definition for every reader. A preview's
    // time counts as the list's would.
    void reglas_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("fecha");
        QTest::addColumn<QString>("local");
        QTest::addColumn<QString>("visitante");
        QTest::addColumn<QString>("horaPrevia");
        QTest::addColumn<bool>("jugado");
        QTest::addColumn<bool>("detalles");
        const QString hora = u"19/12/2026 17:30"_qs;
        const QString sinHora = u"19/12/2026 por determinar."_qs;
        QTest::newRow("pendiente")
            << u"7"_qs << hora << u"-"_qs << u"-"_qs << QString() << false << true;
        QTest::newRow("jugado") << u"7"_qs << hora << u"2"_qs << u"1"_qs << QString() << true
                                << true;
        // Zero is a result like any other, so 0-0 counts as played.
        QTest::newRow("empate a cero")
            << u"7"_qs << hora << u"0"_qs << u"0"_qs << QString() << true << true;
        // Both sides need a result: 2 against "-" is still to be played.
        QTest::newRow("solo el local")
            << u"7"_qs << hora << u"2"_qs << u"-"_qs << QString() << false << true;
        QTest::newRow("sin resultados")
            << u"7"_qs << hora << QString() << QString() << QString() << false << true;
        // The id "-1" counts as no id at all, and without an id there are no details even when the
        // hour is known.
        QTest::newRow("id -1") << u"-1"_qs << hora << u"-"_qs << u"-"_qs << QString() << false
                               << false;
        QTest::newRow("sin id") << QString() << hora << u"-"_qs << u"-"_qs << QString() << false
                                << false;
        QTest::newRow("hora por determinar")
            << u"7"_qs << sinHora << u"-"_qs << u"-"_qs << QString() << false << false;
        // The list gives the day and the preview gives 18:00, which together are enough for
        // details.
        QTest::newRow("la previa fija la hora")
            << u"7"_qs << sinHora << u"-"_qs << u"-"_qs << u"18:00:00"_qs << false << true;
        // Midnight in a preview means an hour not yet set. It replaces the list's 17:30, so the
        // row loses its details.
        QTest::newRow("la previa la deja por determinar")
            << u"7"_qs << hora << u"-"_qs << u"-"_qs << u"00:00:00"_qs << false << false;
        // An hour from the preview has no day to join here, so the kick-off stays unknown.
        QTest::newRow("indeterminada con previa") << u"7"_qs << u"Fecha indeterminada"_qs << u"-"_qs
                                                  << u"-"_qs << u"18:00:00"_qs << false << false;
    }
    void reglas() {
        QFETCH(QString, id);
        QFETCH(QString, fecha);
        QFETCH(QString, local);
        QFETCH(QString, visitante);
        QFETCH(QString, horaPrevia);
        FilaPartido f = filaPartido(entrada(id, fecha, local, visitante), u"1"_qs);
        // An empty column means the row gets no preview, which differs from applying one with an
        // empty hour.
        if (!horaPrevia.isEmpty())
            f.ponPrevia({{}, horaPrevia, u"Municipal"_qs, {}, {}});
        QTEST(f.jugado(), "jugado");
        QTEST(f.tieneDetalles(), "detalles");
        // Worked out from the id, not from a column, so that it holds on the played and pending
        // rows too.
        QCOMPARE(f.tieneId(), !id.isEmpty() && id != u"-1");
        QVERIFY(f.local.propio);
        QVERIFY(!f.visitante.propio);
        QCOMPARE(f.local.id, u"1"_qs);
    }

    // The preview's pitch joins the row; an empty member keeps what the row knew.
    void previa_campo() {
        FilaPartido f = filaPartido(entrada(u"7"_qs, u"19/12/2026 17:30"_qs, u"-"_qs, u"-"_qs), {});
        // The preview's 17:45 replaces the list's 17:30, and textoCampo joins ground and address
        // with a comma.
        f.ponPrevia(leePrevia(QJsonObject{{u"hora"_qs, u"17:45:00"_qs},
                                          {u"nombre_estadio"_qs, u"Municipal"_qs},
                                          {u"direccion"_qs, u"Calle Mayor 1"_qs},
                                          {u"google_maps"_qs, u"https://maps.example/1"_qs}}));
        QCOMPARE(f.textoCampo(), u"Municipal, Calle Mayor 1"_qs);
        QCOMPARE(f.saque.hora(), QTime(17, 45));
        // A number where text is expected reads as missing, and the other members are absent, so
        // ground, map and hour all stay as the first preview left them.
        f.ponPrevia(leePrevia(QJsonObject{{u"nombre_estadio"_qs, 7}}));
        QCOMPARE(f.campo, u"Municipal"_qs);
        QCOMPARE(f.mapa, u"https://maps.example/1"_qs);
        QCOMPARE(f.saque.hora(), QTime(17, 45));
    }

    // Every name offered for a file: pictures and calendars alike.
    void nombreArchivo_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("archivo");
        QTest::newRow("equipo") << uR"(burnaleda Burnaleda CF "B" clasificacion)"_qs
                                << u"burnaleda-burnaleda-cf-b-clasificacion"_qs;
        QTest::newRow("acentos") << u"Alevín Fútbol-7 jornada 12"_qs
                                 << u"alevin-futbol-7-jornada-12"_qs;
        // Dots and slashes count as separators, and a run of them at the start leaves no hyphen
        // behind.
        QTest::newRow("barras") << u"../../etc/passwd"_qs << u"etc-passwd"_qs;
        QTest::newRow("nada") << u" ¡¿?! "_qs << QString();
        // The full name would have 129 characters. The limit is 80, and the cut falls right after
        // the third "asociacion", with no hyphen left at the end.
        QTest::newRow("larguísimo, cortado tras una palabra")
            << QString(u"burnaleda "_qs + QString(u"Asociación Deportiva Cultural "_qs).repeated(4))
            << u"burnaleda-asociacion-deportiva-cultural-asociacion-deportiva-cultural-asociacion"_qs;
        // With no hyphen to cut at, the word itself is cut at 80.
        QTest::newRow("una palabra sin fin") << QString(100, u'a') << QString(80, u'a');
    }
    void nombreArchivo() {
        QFETCH(QString, texto);
        // The slot has the same name and hides the free function, hence the leading colons.
        QTEST(::nombreArchivo(texto), "archivo");
    }
};

QTEST_GUILESS_MAIN(TestFilaPartido)
#include "test_filapartido.moc"
