/*
 * Checks the match that tuPartido() returns before anything is loaded, and which JSON objects
 * Partido's constructor accepts.
 */
#include "core/errores.h"
#include "match/partido.h"

#include <QTest>

class TestPartido : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void tuPartido_startsEmptyAndUnloaded();
    void partido_withoutTextualId_isAnError();
};

void TestPartido::tuPartido_startsEmptyAndUnloaded() {
    // QVERIFY returns on failure, so a null result ends the test before the lines below
    // dereference it.
    QVERIFY(tuPartido());
    QCOMPARE(tuPartido()->idPartido, QString());
    QCOMPARE(tuPartido()->estado, -1);
    QVERIFY(!tuPartido()->hayActa);
    QVERIFY(tuPartido()->titulares[0].isEmpty() && tuPartido()->titulares[1].isEmpty());
}

void TestPartido::partido_withoutTextualId_isAnError() {
    // The number 7 is refused, not converted; "55" as text passes.
    QVERIFY_THROWS_EXCEPTION(ErrorTipo, Partido(QJsonObject{{"id_partido", 7}}));
    QVERIFY_THROWS_EXCEPTION(ErrorTipo, Partido(QJsonObject{}));
    const QJsonObject entrada{{"id_partido", "55"}, {"resultado_local", "2"}};
    const Partido partido(entrada);
    QCOMPARE(partido.idPartido, u"55"_qs);
    QCOMPARE(partido.resumen, entrada);
}

QTEST_GUILESS_MAIN(TestPartido)
#include "test_partido.moc"
