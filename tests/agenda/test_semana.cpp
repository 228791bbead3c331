/*
 * Exercises the week functions of the semana namespace: which Monday a moment falls under, where a
 * week starts and ends in a given zone, moving by whole weeks, and the Spanish titles. The slots
 * ending in _data fill a table, and Qt Test runs the slot of the same name once per row, so
 * expected values live in the rows and the checks in the test body. initTestCase runs before the
 * rest and ends the run if the Madrid zone cannot be used. The weeks chosen include both clock
 * changes of 2026, where a week does not last 168 hours.
 */
#include "agenda/semana.h"
#include "zonaprueba.h"

#include <QTest>

namespace {

// An unknown id gives an invalid QTimeZone rather than an error, so initTestCase checks it before
// a row relies on it.
const QTimeZone madrid("Europe/Madrid");

// Wall-clock time in `zona`. The callers pass 00:00, 00:30 or 23:59, clear of the hour skipped in
// March and the one repeated in October, so each call names exactly one moment.
QDateTime en(const QTimeZone &zona, int a, int m, int d, int h, int min) {
    return QDateTime(QDate(a, m, d), QTime(h, min), zona);
}

} // namespace

class TestSemana final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        EXIGE_ZONA_VIGENTE();
        QVERIFY(madrid.isValid());
    }

    // The moments are built in the zone under test; the week is read in that zone too, and
    // then also in the process's local zone (TZ), which the page hands over the same way.
    void limites_data() {
        QTest::addColumn<QTimeZone>("zona");
        QTest::addColumn<QDateTime>("momento");
        QTest::addColumn<QDate>("lunes");
        QTest::addColumn<bool>("dentro");

        const QTimeZone utc = QTimeZone::utc();
        const QDate lunes(2026, 12, 14);
        // Neither zone changes its clocks in December, so the same four edges hold for both. The
        // zone id in the row name keeps the rows apart in the output.
        for (const QTimeZone &zona : {utc, madrid}) {
            const QByteArray z = zona.id();
            QTest::newRow(QByteArray(z + " lunes 00:00").constData())
                << zona << en(zona, 2026, 12, 14, 0, 0) << lunes << true;
            QTest::newRow(QByteArray(z + " domingo 23:59").constData())
                << zona << en(zona, 2026, 12, 20, 23, 59) << lunes << true;
            QTest::newRow(QByteArray(z + " lunes siguiente 00:00").constData())
                << zona << en(zona, 2026, 12, 21, 0, 0) << lunes << false;
            QTest::newRow(QByteArray(z + " domingo anterior 23:59").constData())
                << zona << en(zona, 2026, 12, 13, 23, 59) << lunes << false;
        }
        // Late March: clocks go forward at 02:00 on Sunday 29 March 2026 (167 hours).
        const QDate marzo(2026, 3, 23);
        QTest::newRow("marzo lunes 00:00")
            << madrid << en(madrid, 2026, 3, 23, 0, 0) << marzo << true;
        QTest::newRow("marzo domingo 23:59")
            << madrid << en(madrid, 2026, 3, 29, 23, 59) << marzo << true;
        // Start plus a fixed 168 hours would give 01:00 on this Monday and wrongly count its
        // midnight as inside.
        QTest::newRow("marzo lunes siguiente")
            << madrid << en(madrid, 2026, 3, 30, 0, 0) << marzo << false;
        // 21:59 UTC on Sunday is 23:59 in Madrid after the change; 22:00 UTC is Monday.
        QTest::newRow("marzo domingo 21:59 UTC")
            << madrid << QDateTime(QDate(2026, 3, 29), QTime(21, 59), utc) << marzo << true;
        QTest::newRow("marzo domingo 22:00 UTC")
            << madrid << QDateTime(QDate(2026, 3, 29), QTime(22, 0), utc) << marzo << false;
        // Late October: clocks go back at 03:00 on Sunday 25 October 2026 (169 hours).
        const QDate octubre(2026, 10, 19);
        QTest::newRow("octubre lunes 00:00")
            << madrid << en(madrid, 2026, 10, 19, 0, 0) << octubre << true;
        // The opposite case: start plus 168 hours would be 23:00 on this Sunday and leave 23:59
        // outside.
        QTest::newRow("octubre domingo 23:59")
            << madrid << en(madrid, 2026, 10, 25, 23, 59) << octubre << true;
        QTest::newRow("octubre lunes siguiente")
            << madrid << en(madrid, 2026, 10, 26, 0, 0) << octubre << false;
        // 22:59 UTC on Sunday is 23:59 in Madrid after the change back; 23:00 UTC is Monday.
        QTest::newRow("octubre domingo 22:59 UTC")
            << madrid << QDateTime(QDate(2026, 10, 25), QTime(22, 59), utc) << octubre << true;
        QTest::newRow("octubre domingo 23:00 UTC")
            << madrid << QDateTime(QDate(2026, 10, 25), QTime(23, 0), utc) << octubre << false;
        // The Monday 00:00 in Madrid is still Sunday in UTC.
        QTest::newRow("lunes Madrid es domingo UTC")
            << utc << en(madrid, 2026, 12, 14, 0, 30) << QDate(2026, 12, 7) << true;
    }

    void limites() {
        QFETCH(QTimeZone, zona);
        QFETCH(QDateTime, momento);
        QFETCH(QDate, lunes);
        QFETCH(bool, dentro);
        QCOMPARE(semana::contiene(lunes, momento, zona), dentro);
        // The two functions must agree: the Monday found equals the row's exactly when the moment
        // is inside. For the rows outside it is a neighbouring one, such as 21 December for the
        // 21st at 00:00 or 7 December for the 13th at 23:59.
        QCOMPARE(semana::lunesDe(momento, zona) == lunes, dentro);
        QCOMPARE(semana::lunesDe(momento, zona).dayOfWeek(), 1);
        // The same moment as the process's local time (TZ) reads the same in its own zone.
        const QDateTime local = momento.toLocalTime();
        // Two forms of one instant are compared with each other, not with a fixed date, because
        // the right Monday depends on the TZ of the run.
        QCOMPARE(semana::lunesDe(local, QTimeZone::systemTimeZone()),
                 semana::lunesDe(momento, QTimeZone::systemTimeZone()));
    }

    void duracion_data() {
        QTest::addColumn<QDate>("lunes");
        QTest::addColumn<qint64>("horas");
        QTest::newRow("diciembre") << QDate(2026, 12, 14) << qint64(168);
        QTest::newRow("marzo, adelanto") << QDate(2026, 3, 23) << qint64(167);
        QTest::newRow("octubre, retraso") << QDate(2026, 10, 19) << qint64(169);
    }

    void duracion() {
        QFETCH(QDate, lunes);
        QFETCH(qint64, horas);
        const QDateTime desde = semana::inicio(lunes, madrid);
        const QDateTime hasta = semana::fin(lunes, madrid);
        // Converted to Madrid before reading the time, so the check does not depend on the zone
        // the returned value carries.
        QCOMPARE(desde.toTimeZone(madrid).time(), QTime(0, 0));
        QCOMPARE(hasta.toTimeZone(madrid).date(), lunes.addDays(7));
        // secsTo() counts elapsed time, not calendar days: in March 167 * 3600 = 601200 seconds.
        QCOMPARE(desde.secsTo(hasta), horas * 3600);
        QVERIFY(semana::contiene(lunes, desde, madrid));
        // The end is exclusive: it is the next Monday at 00:00 and belongs to the next week, while
        // a minute earlier is still inside.
        QVERIFY(!semana::contiene(lunes, hasta, madrid));
        QVERIFY(semana::contiene(lunes, hasta.addSecs(-60), madrid));
    }

    void adelanteYAtras() {
        const QDate lunes(2026, 12, 28);
        // 28 December plus seven days crosses both the month and the year.
        QCOMPARE(semana::desplaza(lunes, 1), QDate(2027, 1, 4));
        QCOMPARE(semana::desplaza(lunes, -1), QDate(2026, 12, 21));
        QCOMPARE(semana::desplaza(semana::desplaza(lunes, 1), -1), lunes);
        // Across both clock changes the Monday stays a Monday.
        QCOMPARE(semana::desplaza(QDate(2026, 3, 23), 1), QDate(2026, 3, 30));
        QCOMPARE(semana::desplaza(QDate(2026, 10, 26), -1), QDate(2026, 10, 19));
    }

    void titulos_data() {
        QTest::addColumn<QDate>("lunes");
        QTest::addColumn<QString>("titulo");
        QTest::newRow("un mes") << QDate(2025, 12, 15) << u"Semana del 15 al 21 de diciembre"_qs;
        QTest::newRow("dos meses")
            << QDate(2026, 11, 30) << u"Semana del 30 de noviembre al 6 de diciembre"_qs;
        // The two ends fall in 2025 and 2026, yet the title carries no year.
        QTest::newRow("dos años") << QDate(2025, 12, 29)
                                  << u"Semana del 29 de diciembre al 4 de enero"_qs;
    }

    void titulos() {
        QFETCH(QDate, lunes);
        QFETCH(QString, titulo);
        QCOMPARE(semana::titulo(lunes), titulo);
    }

    void titulosDia_data() {
        QTest::addColumn<QDate>("dia");
        QTest::addColumn<QString>("titulo");
        QTest::newRow("sábado") << QDate(2025, 12, 20) << u"Sábado 20 de diciembre"_qs;
        QTest::newRow("miércoles") << QDate(2027, 1, 6) << u"Miércoles 6 de enero"_qs;
        QTest::newRow("domingo") << QDate(2026, 3, 29) << u"Domingo 29 de marzo"_qs;
    }

    void titulosDia() {
        QFETCH(QDate, dia);
        QFETCH(QString, titulo);
        QCOMPARE(semana::tituloDia(dia), titulo);
    }
};

QTEST_GUILESS_MAIN(TestSemana)
#include "test_semana.moc"
