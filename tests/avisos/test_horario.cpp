#include "avisos/horario.h"
#include "zonaprueba.h"

#include <QTest>

using horario::PartidoVigilado;
using horario::Plan;

namespace {

const QTimeZone madrid("Europe/Madrid");

// 20 December 2026, a Sunday, in Madrid.
QDateTime a(int h, int min, int dia = 20) {
    return QDateTime(QDate(2026, 12, dia), QTime(h, min), madrid);
}

PartidoVigilado partido(const QString &equipo, const QDateTime &inicio,
                        const QDateTime &resultadoVisto = {}) {
    return {equipo, u"p"_qs + equipo + inicio.toString(u"HHmm"), inicio, resultadoVisto};
}

using Peticiones = QHash<QString, QDateTime>;

} // namespace

class TestHorario final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        EXIGE_ZONA_VIGENTE();
        QVERIFY(madrid.isValid());
    }

    void planifica_data() {
        QTest::addColumn<QList<PartidoVigilado>>("partidos");
        QTest::addColumn<QStringList>("favoritos");
        QTest::addColumn<Peticiones>("ultimas");
        QTest::addColumn<QDateTime>("ahora");
        QTest::addColumn<QStringList>("pedir");
        QTest::addColumn<QDateTime>("siguiente");

        const QStringList fav{u"10"_qs, u"20"_qs};
        const QList<PartidoVigilado> once{partido(u"10"_qs, a(11, 0))};

        QTest::newRow("antes del inicio: nada, hasta el inicio")
            << once << fav << Peticiones{} << a(9, 30) << QStringList{} << a(11, 0);
        QTest::newRow("al inicio: se pide")
            << once << fav << Peticiones{} << a(11, 0) << QStringList{u"10"_qs} << a(11, 5);
        QTest::newRow("cuatro minutos tras la última: nada")
            << once << fav << Peticiones{{u"10"_qs, a(11, 30)}} << a(11, 34) << QStringList{}
            << a(11, 35);
        QTest::newRow("cinco minutos tras la última: se pide")
            << once << fav << Peticiones{{u"10"_qs, a(11, 30)}} << a(11, 35)
            << QStringList{u"10"_qs} << a(11, 40);
        QTest::newRow("una petición de ayer no cuenta")
            << once << fav << Peticiones{{u"10"_qs, a(23, 0, 19)}} << a(11, 2)
            << QStringList{u"10"_qs} << a(11, 7);
        QTest::newRow("pasadas tres horas: cada quince minutos")
            << once << fav << Peticiones{{u"10"_qs, a(14, 5)}} << a(14, 10) << QStringList{}
            << a(14, 20);
        QTest::newRow("pasadas tres horas, a los quince: se pide")
            << once << fav << Peticiones{{u"10"_qs, a(14, 5)}} << a(14, 20) << QStringList{u"10"_qs}
            << a(14, 35);
        QTest::newRow("justo antes de las tres horas aún cada cinco")
            << once << fav << Peticiones{{u"10"_qs, a(13, 58)}} << a(14, 1) << QStringList{}
            << a(14, 3);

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
        QTest::newRow("resultado ya visto al arrancar: una vez")
            << QList<PartidoVigilado>{partido(u"10"_qs, a(11, 0), a(18, 0))} << fav << Peticiones{}
            << a(18, 1) << QStringList{u"10"_qs} << QDateTime();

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

        QTest::newRow("dos partidos del mismo equipo: una petición")
            << QList<PartidoVigilado>{partido(u"10"_qs, a(11, 0)), partido(u"10"_qs, a(11, 30))}
            << fav << Peticiones{} << a(11, 40) << QStringList{u"10"_qs} << a(11, 45);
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
        QCOMPARE(plan.siguiente.isValid(), siguiente.isValid());
        if (siguiente.isValid())
            QCOMPARE(plan.siguiente.toMSecsSinceEpoch(), siguiente.toMSecsSinceEpoch());
    }
};

QTEST_GUILESS_MAIN(TestHorario)
#include "test_horario.moc"
