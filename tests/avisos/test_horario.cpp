/*
 * Checks the timetable that decides when favourite teams are asked for results, when a match is
 * recalled in the morning, and whether the clock has jumped. The time, the last requests and the
 * matches are all arguments of horario::planifica, so the rows can place them at will without
 * waiting. A plan gives the teams to ask now, the matches to recall now and the next moment to
 * act, which is invalid when the day in Madrid has nothing left. Most rows play on Sunday 20
 * December 2026 and step through one match, from before kick-off to after its result.
 */
#include "avisos/horario.h"
#include "zonaprueba.h"

#include <QTest>

using horario::PartidoVigilado;
using horario::Plan;

namespace {

const QTimeZone madrid("Europe/Madrid");

// 20 December 2026, a Sunday, in Madrid.
QDateTime a(int h, int min, int dia = 20) {
    // The day defaults to the 20th, so a(23, 0, 19) is Saturday at 23:00. Madrid is one hour ahead
    // of UTC in December.
    return QDateTime(QDate(2026, 12, dia), QTime(h, min), madrid);
}

PartidoVigilado partido(const QString &equipo, const QDateTime &inicio,
                        const QDateTime &resultadoVisto = {}) {
    // The id joins team and start time: team 10 at 11:00 gives "p101100". The day is not in it, so
    // matches of one team at 12:00 on the 19th and on the 20th share "p101200".
    return {equipo, u"p"_qs + equipo + inicio.toString(u"HHmm"), inicio, resultadoVisto};
}

using Peticiones = QHash<QString, QDateTime>;

} // namespace

class TestHorario final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        EXIGE_ZONA_VIGENTE();
        // Without time zone data on the machine the zone is invalid and the times built from it
        // mean nothing, so the run stops here with a clear cause.
        QVERIFY(madrid.isValid());
    }

    void planifica_data() {
        QTest::addColumn<QList<PartidoVigilado>>("partidos");
        QTest::addColumn<QStringList>("favoritos");
        QTest::addColumn<Peticiones>("ultimas");
        QTest::addColumn<QDateTime>("ahora");
        QTest::addColumn<QStringList>("pedir");
        QTest::addColumn<QDateTime>("siguiente");

        // Teams 10 and 20 are the favourites; a row that uses team 30 tests one that is not.
        const QStringList fav{u"10"_qs, u"20"_qs};
        const QList<PartidoVigilado> once{partido(u"10"_qs, a(11, 0))};

        // With no request due, the next moment is the kick-off itself.
        QTest::newRow("antes del inicio: nada, hasta el inicio")
            << once << fav << Peticiones{} << a(9, 30) << QStringList{} << a(11, 0);
        QTest::newRow("al inicio: se pide")
            << once << fav << Peticiones{} << a(11, 0) << QStringList{u"10"_qs} << a(11, 5);
        // The five minutes count from the last request, not from now: 11:30 plus five gives 11:35,
        // though the plan is made at 11:34.
        QTest::newRow("cuatro minutos tras la última: nada")
            << once << fav << Peticiones{{u"10"_qs, a(11, 30)}} << a(11, 34) << QStringList{}
            << a(11, 35);
        // When a request is due, the next one counts from now: 11:35 plus five gives 11:40.
        QTest::newRow("cinco minutos tras la última: se pide")
            << once << fav << Peticiones{{u"10"_qs, a(11, 30)}} << a(11, 35)
            << QStringList{u"10"_qs} << a(11, 40);
        QTest::newRow("una petición de ayer no cuenta")
            << once << fav << Peticiones{{u"10"_qs, a(23, 0, 19)}} << a(11, 2)
            << QStringList{u"10"_qs} << a(11, 7);
        // Three hours after the 11:00 start, at 14:00, the pace drops to one request an hour: the
        // last at 14:05 puts the next at 15:05.
        QTest::newRow("pasadas tres horas: cada hora")
            << once << fav << Peticiones{{u"10"_qs, a(14, 5)}} << a(14, 10) << QStringList{}
            << a(15, 5);
        QTest::newRow("pasadas tres horas, a la hora: se pide")
            << once << fav << Peticiones{{u"10"_qs, a(14, 5)}} << a(15, 5) << QStringList{u"10"_qs}
            << a(16, 5);
        // One hour after 23:00 is midnight, already Monday, so this request closes the day.
        QTest::newRow("pasadas tres horas, a las 23:00: la última del día")
            << once << fav << Peticiones{{u"10"_qs, a(22, 0)}} << a(23, 0) << QStringList{u"10"_qs}
            << QDateTime();
        // The hourly pace would give 23:30, still on the same day, but hourly requests stop at
        // 23:00, so there is no next one.
        QTest::newRow("pasadas tres horas, tras las 23:00: nada")
            << once << fav << Peticiones{{u"10"_qs, a(22, 30)}} << a(23, 10) << QStringList{}
            << QDateTime();
        QTest::newRow("resultado el lunes: el lunes nada")
            << once << fav << Peticiones{{u"10"_qs, a(23, 0)}} << a(10, 0, 21) << QStringList{}
            << QDateTime();
        // The pace follows the time of the last request, not the present one. At 14:01 the three
        // hours are over, but 13:58 lies within them, so the next is 13:58 plus five, 14:03.
        QTest::newRow("justo antes de las tres horas aún cada cinco")
            << once << fav << Peticiones{{u"10"_qs, a(13, 58)}} << a(14, 1) << QStringList{}
            << a(14, 3);

        // The result was first seen at 12:50. A request made after that moment ends the match, so
        // 12:49 leaves one more to make, at 12:54, and a last request at 12:54 leaves none.
        const QList<PartidoVigilado> publicado{partido(u"10"_qs, a(11, 0), a(12, 50))};
        QTest::newRow("resultado visto: una vez más, a su hora")
            << publicado << fav << Peticiones{{u"10"_qs, a(12, 49)}} << a(12, 52) << QStringList{}
            << a(12, 54);
        QTest::newRow("resultado visto: la última petición no deja otra")
            << publicado << fav << Peticiones{{u"10"_qs, a(12, 49)}} << a(12, 54)
            << QStringList{u"10"_qs} << QDateTime();
        QTest::newRow("resultado visto y pedido otra vez: terminado")
            << publicado << fav << Peticiones{{u"10"_qs, a(12, 54)}} << a(13, 30) << QStringList{}
            << QDateTime();
        // With no earlier request on record the one after the result is due at once, and nothing
        // follows it.
        QTest::newRow("resultado ya visto al arrancar: una vez")
            << QList<PartidoVigilado>{partido(u"10"_qs, a(11, 0), a(18, 0))} << fav << Peticiones{}
            << a(18, 1) << QStringList{u"10"_qs} << QDateTime();

        // The match is still within its three hours, yet 23:55 plus five is midnight, so the plan
        // has no next moment.
        const QList<PartidoVigilado> tarde{partido(u"10"_qs, a(22, 30))};
        QTest::newRow("cerca de medianoche: la siguiente sería mañana")
            << tarde << fav << Peticiones{{u"10"_qs, a(23, 50)}} << a(23, 55)
            << QStringList{u"10"_qs} << QDateTime();
        QTest::newRow("tras medianoche: nada") << tarde << fav << Peticiones{{u"10"_qs, a(23, 55)}}
                                               << a(0, 5, 21) << QStringList{} << QDateTime();
        QTest::newRow("partido de mañana: nada hoy")
            << QList<PartidoVigilado>{partido(u"10"_qs, a(12, 0, 21))} << fav << Peticiones{}
            << a(12, 30) << QStringList{} << QDateTime();
        QTest::newRow("partido de ayer: nada hoy")
            << QList<PartidoVigilado>{partido(u"10"_qs, a(12, 0, 19))} << fav << Peticiones{}
            << a(12, 30) << QStringList{} << QDateTime();
        // An invalid start must be left out before any arithmetic is done with it.
        QTest::newRow("sin hora fijada: nada")
            << QList<PartidoVigilado>{partido(u"10"_qs, QDateTime())} << fav << Peticiones{}
            << a(12, 30) << QStringList{} << QDateTime();
        QTest::newRow("no favorito: nada")
            << QList<PartidoVigilado>{partido(u"30"_qs, a(11, 0))} << fav << Peticiones{}
            << a(11, 10) << QStringList{} << QDateTime();

        // The UTC midnight is 01:00 in Madrid: the day is Madrid's.
        QTest::newRow("medianoche de Madrid, no la de UTC")
            << tarde << fav << Peticiones{{u"10"_qs, a(23, 55)}}
            << QDateTime(QDate(2026, 12, 20), QTime(23, 2), QTimeZone::utc()) << QStringList{}
            << QDateTime();

        // The list now says 12:00 where it said 17:00.
        const QList<PartidoVigilado> adelantado{partido(u"10"_qs, a(12, 0))};
        // The request at 10:00 came before the new start, so it does not hold back the one at
        // 12:00.
        QTest::newRow("hora adelantada: desde la nueva")
            << adelantado << fav << Peticiones{{u"10"_qs, a(10, 0)}} << a(12, 0)
            << QStringList{u"10"_qs} << a(12, 5);
        // Missed requests are not made up for: one goes out at 13:10 and the pace goes on from
        // there, not from 12:00.
        QTest::newRow("hora adelantada, sabida tarde: en seguida")
            << adelantado << fav << Peticiones{{u"10"_qs, a(10, 0)}} << a(13, 10)
            << QStringList{u"10"_qs} << a(13, 15);
        // It said 17:00, and the request at 17:05 found 19:00.
        QTest::newRow("hora retrasada: nada hasta la nueva")
            << QList<PartidoVigilado>{partido(u"10"_qs, a(19, 0))} << fav
            << Peticiones{{u"10"_qs, a(17, 5)}} << a(17, 10) << QStringList{} << a(19, 0);

        // Saturday 19 and Sunday 20: each day plans its own.
        const QList<PartidoVigilado> dosDias{partido(u"10"_qs, a(12, 0, 19)),
                                             partido(u"10"_qs, a(12, 0))};
        QTest::newRow("dos días: el sábado, el del sábado")
            << dosDias << fav << Peticiones{{u"10"_qs, a(12, 0, 19)}} << a(12, 3, 19)
            << QStringList{} << a(12, 5, 19);
        // The plan stays within its day even with a match waiting on Sunday: siguiente is invalid
        // here, and Sunday's times appear once a plan is made after midnight.
        QTest::newRow("dos días: el sábado por la noche, nada")
            << dosDias << fav << Peticiones{{u"10"_qs, a(22, 0, 19)}} << a(23, 30, 19)
            << QStringList{} << QDateTime();
        // The 9:00 reminder comes before the 12:00 kick-off, and siguiente is the earlier of the
        // two.
        QTest::newRow("dos días: pasada la medianoche, el recordatorio del domingo")
            << dosDias << fav << Peticiones{{u"10"_qs, a(22, 0, 19)}} << a(0, 1) << QStringList{}
            << a(9, 0);
        QTest::newRow("dos días: el domingo, al inicio")
            << dosDias << fav << Peticiones{{u"10"_qs, a(22, 0, 19)}} << a(12, 0)
            << QStringList{u"10"_qs} << a(12, 5);
        // Asleep from 16:00 to 19:00 through a 17:00 kick-off.
        QTest::newRow("despertar tras dormir: se pide en seguida")
            << QList<PartidoVigilado>{partido(u"10"_qs, a(17, 0))} << fav
            << Peticiones{{u"10"_qs, a(16, 0)}} << a(19, 0) << QStringList{u"10"_qs} << a(19, 5);

        // Requests go by team, so two matches under way put team 10 in the list once.
        QTest::newRow("dos partidos del mismo equipo: una petición")
            << QList<PartidoVigilado>{partido(u"10"_qs, a(11, 0)), partido(u"10"_qs, a(11, 30))}
            << fav << Peticiones{} << a(11, 40) << QStringList{u"10"_qs} << a(11, 45);
        // Team 10 was last asked at 11:50 and is due at 11:55. Its next turn, 12:00, is also the
        // kick-off of team 20, whose match has not begun and is not asked for yet.
        QTest::newRow("dos equipos: cada uno a su ritmo")
            << QList<PartidoVigilado>{partido(u"10"_qs, a(11, 0)), partido(u"20"_qs, a(12, 0))}
            << fav << Peticiones{{u"10"_qs, a(11, 50)}, {u"20"_qs, a(11, 57)}} << a(11, 55)
            << QStringList{u"10"_qs} << a(12, 0);
    }

    void planifica() {
        QFETCH(QList<PartidoVigilado>, partidos);
        QFETCH(QStringList, favoritos);
        QFETCH(Peticiones, ultimas);
        QFETCH(QDateTime, ahora);
        QFETCH(QStringList, pedir);
        QFETCH(QDateTime, siguiente);

        const Plan plan = horario::planifica(partidos, favoritos, ultimas, ahora, madrid);
        QCOMPARE(plan.pedir, pedir);
        // Validity is compared first because an invalid date has no moment to compare.
        // Milliseconds since the epoch then compare the instant, whatever zone each date is
        // expressed in.
        QCOMPARE(plan.siguiente.isValid(), siguiente.isValid());
        if (siguiente.isValid())
            QCOMPARE(plan.siguiente.toMSecsSinceEpoch(), siguiente.toMSecsSinceEpoch());
    }

    // The morning reminder: from 9:00, or from the start when later, until kick-off.
    void recordatorio_data() {
        QTest::addColumn<QDateTime>("inicio");
        QTest::addColumn<QDateTime>("ahora");
        QTest::addColumn<bool>("recordar");
        QTest::addColumn<QDateTime>("siguiente");

        // The next moment is the reminder at 9:00, not the kick-off at 17:00.
        QTest::newRow("antes de las 9: a las 9") << a(17, 0) << a(7, 30) << false << a(9, 0);
        QTest::newRow("a las 9") << a(17, 0) << a(9, 0) << true << a(17, 0);
        QTest::newRow("al arrancar a mediodía") << a(17, 0) << a(12, 40) << true << a(17, 0);
        // At 17:00 the reminder gives way to the first request, which is why the next moment is
        // 17:05.
        QTest::newRow("al inicio, ya no") << a(17, 0) << a(17, 0) << false << a(17, 5);
        // Kick-off comes before 9:00, so there is no time left for a reminder and the plan goes
        // straight to 8:30.
        QTest::newRow("partido a las 8:30: ninguno") << a(8, 30) << a(7, 0) << false << a(8, 30);
        QTest::newRow("partido de mañana: ninguno")
            << a(17, 0, 21) << a(10, 0) << false << QDateTime();
        // 9:00 in Madrid is 08:00 UTC.
        QTest::newRow("las 9 de Madrid, no las de UTC")
            << a(17, 0) << QDateTime(QDate(2026, 12, 20), QTime(8, 30), QTimeZone::utc()) << true
            << a(17, 0);
    }

    void recordatorio() {
        QFETCH(QDateTime, inicio);
        QFETCH(QDateTime, ahora);
        QFETCH(bool, recordar);
        QFETCH(QDateTime, siguiente);

        const Plan plan =
            horario::planifica({partido(u"10"_qs, inicio)}, {u"10"_qs}, {}, ahora, madrid);
        // recordar holds match ids while pedir holds team ids. For a start at 17:00 the expected
        // id is "p101700", built again by the same helper.
        QCOMPARE(plan.recordar,
                 recordar ? QStringList{partido(u"10"_qs, inicio).idPartido} : QStringList{});
        QCOMPARE(plan.siguiente.isValid(), siguiente.isValid());
        if (siguiente.isValid())
            QCOMPARE(plan.siguiente.toMSecsSinceEpoch(), siguiente.toMSecsSinceEpoch());
    }

    // A jump is a mismatch between how far the clock moved and how much time really passed, given
    // in transcurridoMs.
    void saltoDeReloj_data() {
        QTest::addColumn<QDateTime>("anterior");
        QTest::addColumn<QDateTime>("ahora");
        QTest::addColumn<qint64>("transcurridoMs");
        QTest::addColumn<bool>("salto");

        const qint64 minuto = 60 * 1000;
        QTest::newRow("un minuto en un minuto") << a(16, 0) << a(16, 1) << minuto << false;
        // The clock moved 181 minutes while one was counted. In the next row both moved 60
        // minutes, so a long gap alone is no jump.
        QTest::newRow("dormido tres horas") << a(16, 0) << a(19, 1) << minuto << true;
        QTest::newRow("una hora despierto") << a(16, 0) << a(17, 0) << 60 * minuto << false;
        // The clock went back 59 minutes while one minute passed, so differences below zero have
        // to count as well.
        QTest::newRow("reloj atrasado una hora") << a(16, 0) << a(15, 1) << minuto << true;
        // The night of the clock change: 01:59 to 03:00 in Madrid is one minute.
        QTest::newRow("cambio de hora: no es un salto")
            << QDateTime(QDate(2026, 3, 29), QTime(1, 59), madrid)
            << QDateTime(QDate(2026, 3, 29), QTime(3, 0), madrid) << minuto << false;
    }

    void saltoDeReloj() {
        QFETCH(QDateTime, anterior);
        QFETCH(QDateTime, ahora);
        QFETCH(qint64, transcurridoMs);
        QFETCH(bool, salto);
        QCOMPARE(horario::saltoDeReloj(anterior, ahora, transcurridoMs), salto);
    }
};

QTEST_GUILESS_MAIN(TestHorario)
#include "test_horario.moc"
