/*
 * Exports the same match to a calendar file several times and checks how the stored versions
 * number its changes. Each export goes from list entries to rows, then through versionados, which
 * compares them with what the store remembers, then to calendar text that is parsed back into
 * events by UID. The store is a file that outlives each export, so the order of exports within a
 * test matters, and init and cleanup give each data row a fresh one.
 */
#include "calendario/calendario.h"
#include "federacion/exportacion.h"
#include "federacion/filapartido.h"
#include "leecalendario.h"
#include "service/versiones.h"

#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

namespace {

// The club's team, id "1", is the visitor here, under the list's own name for it.
QJsonObject entrada(const QString &id, const QString &fecha) {
    return {{u"id_partido"_qs, id},
            {u"jornada"_qs, u"9"_qs},
            {u"fecha"_qs, fecha},
            {u"nombre_competicion"_qs, u"Cadete Segunda Regional - Grupo 4"_qs},
            {u"id_local"_qs, u"7"_qs},
            {u"nombre_local"_qs, u"UD Los Alcores"_qs},
            {u"resultado_local"_qs, u"-"_qs},
            {u"id_visitante"_qs, u"1"_qs},
            {u"nombre_visitante"_qs, u"Burnaleda CF B"_qs},
            {u"resultado_visitante"_qs, u"-"_qs}};
}

// Minutes after 10:00 UTC on 1 December 2026, so momento(20) is 10:20. A fixed clock lets
// LAST-MODIFIED be compared exactly.
QDateTime momento(int minutos) {
    return QDateTime(QDate(2026, 12, 1), QTime(10, 0), QTimeZone::utc()).addSecs(minutos * 60);
}

// The calendar written at `ahora` for the matches `fechas` (id -> the list's date text), read
// back by UID.
QHash<QString, leecalendario::Evento> exporta(const QList<QPair<QString, QString>> &fechas,
                                              const QDateTime &ahora) {
    QList<FilaPartido> filas;
    for (const auto &[id, fecha] : fechas) {
        filas << filaPartido(entrada(id, fecha), u"1"_qs);
        // Puts the club's name for its team over the list's "Burnaleda CF B", which is why the
        // summary ends in "Burnaleda CF Cadete B".
        nombraEquipoClub(filas.last(), u"Burnaleda CF Cadete B"_qs);
    }
    // The same time goes to versionados and to the writer, so an event changed in this export
    // carries exactly `ahora`.
    const QByteArray ics = calendario::escribeCalendario(
        u"Burnaleda CF Cadete B"_qs, versionados(partidosCalendario(filas), ahora), ahora);
    const leecalendario::Componente cal = leecalendario::lee(ics);
    if (!cal)
        return {};
    return leecalendario::eventos(cal.get());
}

// Built on the match id 77. A UID that did not match would make the lookups below yield a default
// event instead of failing by themselves.
const QString uid = u"partido-77@burnaleda-cf"_qs;

} // namespace

class TestVersiones final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The folder "datos" is not made here, so creating it is left to the store.
    void init() {
        QVERIFY(_dir.isValid());
        versiones::fijaRuta(_dir.filePath(u"datos/calendario.sqlite"_qs));
    }
    // Without removing the file, the next row would go on from the numbers of the one before, and
    // its first export would not start at 0.
    void cleanup() {
        versiones::fijaRuta({});
        QFile::remove(_dir.filePath(u"datos/calendario.sqlite"_qs));
    }

    // One match exported again and again as its list changes: each change one more in SEQUENCE
    // and its time in LAST-MODIFIED, an export without change the same; losing its date, it is
    // cancelled where it was.
    void sucesivas_data() {
        QTest::addColumn<QStringList>("fechas");
        QTest::addColumn<QString>("inicio");
        QTest::addColumn<QString>("estado");
        QTest::addColumn<int>("secuencia");
        QTest::addColumn<int>("modificado"); // the export (its index) that changed it last
        QTest::newRow("nuevo") << QStringList{u"19/12/2026 17:30"_qs} << u"2026-12-19 17:30"_qs
                               << QString() << 0 << 0;
        QTest::newRow("igual") << QStringList{u"19/12/2026 17:30"_qs, u"19/12/2026 17:30"_qs}
                               << u"2026-12-19 17:30"_qs << QString() << 0 << 0;
        // The first export stores 17:30 as 0. The second finds 18:00, so it becomes 1, with the
        // time of export 1, 10:10.
        QTest::newRow("otra hora") << QStringList{u"19/12/2026 17:30"_qs, u"19/12/2026 18:00"_qs}
                                   << u"2026-12-19 18:00"_qs << QString() << 1 << 1;
        QTest::newRow("fecha perdida")
            << QStringList{u"19/12/2026 17:30"_qs, u"19/12/2026 18:00"_qs,
                           u"Fecha indeterminada"_qs}
            << u"2026-12-19 18:00"_qs << u"CANCELLED"_qs << 2 << 2;
        // The third export is still without a date, as the second was, so it counts as no change:
        // number and time stay those of export 1.
        QTest::newRow("sigue perdida")
            << QStringList{u"19/12/2026 18:00"_qs, u"Fecha indeterminada"_qs,
                           u"Fecha indeterminada"_qs}
            << u"2026-12-19 18:00"_qs << u"CANCELLED"_qs << 1 << 1;
        // Written without an hour, the start is a bare date, and the cancellation keeps that form.
        QTest::newRow("perdida sin hora")
            << QStringList{u"19/12/2026 por determinar."_qs, u"Fecha indeterminada"_qs}
            << u"2026-12-19"_qs << u"CANCELLED"_qs << 1 << 1;
        // A date after a cancellation revives the same event: 0 for 18:00, 1 for the loss, 2 for
        // the new day, tentative as it has no hour.
        QTest::newRow("fecha nueva")
            << QStringList{u"19/12/2026 18:00"_qs, u"Fecha indeterminada"_qs,
                           u"09/01/2027 por determinar."_qs}
            << u"2027-01-09"_qs << u"TENTATIVE"_qs << 2 << 2;
    }
    void sucesivas() {
        QFETCH(QStringList, fechas);
        QHash<QString, leecalendario::Evento> eventos;
        // Below 0, so that the first export passes the check.
        int anterior = -1;
        for (qsizetype i = 0; i < fechas.size(); ++i) {
            // Exports are ten minutes apart, and only the last one's events are kept for the
            // checks after the loop.
            eventos = exporta({{u"77"_qs, fechas[i]}}, momento(int(i) * 10));
            QCOMPARE(eventos.size(), 1);
            // Never back.
            QVERIFY(eventos[uid].secuencia >= anterior);
            anterior = eventos[uid].secuencia;
        }
        const leecalendario::Evento e = eventos[uid];
        QTEST(e.inicio, "inicio");
        QTEST(e.estado, "estado");
        QTEST(e.secuencia, "secuencia");
        QFETCH(int, modificado);
        QCOMPARE(e.modificado, momento(modificado * 10));
        QCOMPARE(e.resumen, u"UD Los Alcores – Burnaleda CF Cadete B"_qs);
        // The note has to be there on a cancelled event and absent from the others.
        QCOMPARE(e.descripcion.contains(u"Ya no se conoce la fecha"_qs),
                 e.estado == u"CANCELLED"_qs);
    }

    // Without a date ever written there is nothing to cancel; without the store every event is
    // new and nothing is cancelled.
    void sinFechaConocida() {
        QVERIFY(exporta({{u"77"_qs, u"Fecha indeterminada"_qs}}, momento(0)).isEmpty());
        // The undated export before this one left no version behind, so the first date still
        // starts at 0.
        QCOMPARE(exporta({{u"77"_qs, u"19/12/2026 17:30"_qs}}, momento(10))[uid].secuencia, 0);

        versiones::fijaRuta({});
        QVERIFY(exporta({{u"77"_qs, u"Fecha indeterminada"_qs}}, momento(20)).isEmpty());
        // The store last held 17:30 for this match, so with it 18:00 would be number 1. Without it
        // the event is 0 and takes the time of this export.
        const auto e = exporta({{u"77"_qs, u"19/12/2026 18:00"_qs}}, momento(30))[uid];
        QCOMPARE(e.secuencia, 0);
        QCOMPARE(e.modificado, momento(30));
    }

private:
    QTemporaryDir _dir;
};

QTEST_MAIN(TestVersiones)
#include "test_versiones.moc"
