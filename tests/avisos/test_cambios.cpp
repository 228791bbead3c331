/*
 * Checks how two versions of a club team's match list turn into change notices, and how two ground
 * names do. The rows hold the state before and after, with lists passed through
 * Equipo::setPartidos, and the slots hand it to cambiosPartidos or cambioCampo with the time held
 * at Thursday 17 December 2026, 20:00 in Madrid. QTest runs a slot once for each row of the _data
 * slot of the same name. Results are compared by text and by key, so a change of wording or of key
 * format fails here too.
 */
#include "avisos/cambios.h"
#include "team/equipo.h"
#include "zonaprueba.h"

#include <QJsonDocument>
#include <QTest>

namespace {

const QTimeZone madrid("Europe/Madrid");

// A match of club team 10 against "Rival 12", as the service sends it.
QJsonObject partido(const QString &id, const QString &fecha, const QString &local = u"-1"_qs,
                    const QString &visitante = u"-1"_qs) {
    // Both scores stay at -1 until a result is out: the first row of cambios_data goes from -1 and
    // -1 to 2 and 1 and expects a result notice.
    return QJsonObject{{u"id_partido"_qs, id},
                       {u"jornada"_qs, u"14"_qs},
                       {u"fecha"_qs, fecha},
                       {u"nombre_competicion"_qs, u"Liga"_qs},
                       {u"id_local"_qs, u"10"_qs},
                       {u"nombre_local"_qs, u"Burnaleda CF \"A\""_qs},
                       {u"resultado_local"_qs, local},
                       {u"id_visitante"_qs, u"12"_qs},
                       {u"nombre_visitante"_qs, u"Rival 12"_qs},
                       {u"resultado_visitante"_qs, visitante}};
}

// The list as the team record keeps it, cleaned.
QJsonArray lista(const QList<QJsonObject> &partidos) {
    QJsonArray datos;
    for (const QJsonObject &p : partidos)
        datos.append(p);
    Equipo e;
    const bool bien = e.setPartidos(QString::fromUtf8(
        QJsonDocument(QJsonObject{{u"datos"_qs, datos}}).toJson(QJsonDocument::Compact)));
    // A release build drops Q_ASSERT with its argument, so the call to setPartidos stands outside
    // it; inside, the list would not be filled there.
    Q_ASSERT(bien);
    return e.partidos;
}

} // namespace

class TestCambios final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { EXIGE_ZONA_VIGENTE(); }

    // textos and claves run in parallel, one entry for each expected change; two empty lists mean
    // that nothing may be reported.
    void cambios_data() {
        QTest::addColumn<QJsonArray>("antes");
        QTest::addColumn<QJsonArray>("despues");
        QTest::addColumn<QStringList>("textos");
        QTest::addColumn<QStringList>("claves");

        // Thursday 17 December 2026; the week runs to Wednesday 23.
        const QString sabado = u"2026-12-19 17:30:00"_qs;
        const QJsonArray pendiente = lista({partido(u"7"_qs, sabado)});
        QTest::newRow("resultado publicado")
            << pendiente << lista({partido(u"7"_qs, sabado, u"2"_qs, u"1"_qs)})
            << QStringList{u"Resultado: Burnaleda CF \"A\" 2\u20131 Rival 12"_qs}
            << QStringList{u"resultado|7|2\u20131"_qs};
        // The score is part of the key, so 2–2 gets a key other than that of 2–1 and counts as
        // news of its own.
        QTest::newRow("resultado corregido")
            << lista({partido(u"7"_qs, sabado, u"2"_qs, u"1"_qs)})
            << lista({partido(u"7"_qs, sabado, u"2"_qs, u"2"_qs)})
            << QStringList{u"Resultado: Burnaleda CF \"A\" 2\u20132 Rival 12"_qs}
            << QStringList{u"resultado|7|2\u20132"_qs};
        QTest::newRow("nada cambia") << pendiente << pendiente << QStringList{} << QStringList{};
        // Time changes name the team as the caller gives it, "Senior A", while results use the
        // name from the list, "Burnaleda CF "A"".
        QTest::newRow("hora cambiada esta semana")
            << pendiente << lista({partido(u"7"_qs, u"2026-12-20 12:00:00"_qs)})
            << QStringList{u"Cambio de horario: Senior A \u2013 Rival 12, ahora el domingo 20 a "
                           u"las 12:00"_qs}
            << QStringList{u"horario|7|20/12/2026 12:00"_qs};
        // A time of 00:00:00 stands for an hour not fixed yet, so midnight must not show up as a
        // kick-off time.
        QTest::newRow("hora por determinar")
            << pendiente << lista({partido(u"7"_qs, u"2026-12-20 00:00:00"_qs)})
            << QStringList{u"Cambio de horario: Senior A \u2013 Rival 12, ahora el domingo 20, "
                           u"hora por determinar"_qs}
            << QStringList{u"horario|7|20/12/2026 por determinar."_qs};
        // It is enough that the old date lies in the week: the match leaves the 19th for 10
        // January, and whoever planned for Saturday has to know.
        QTest::newRow("sacado de la semana")
            << pendiente << lista({partido(u"7"_qs, u"2027-01-10 12:00:00"_qs)})
            << QStringList{u"Cambio de horario: Senior A \u2013 Rival 12, ahora el domingo 10 a "
                           u"las 12:00"_qs}
            << QStringList{u"horario|7|10/01/2027 12:00"_qs};
        QTest::newRow("hora cambiada el último de los siete días")
            << lista({partido(u"7"_qs, u"2026-12-23 12:00:00"_qs)})
            << lista({partido(u"7"_qs, u"2026-12-23 18:00:00"_qs)})
            << QStringList{u"Cambio de horario: Senior A \u2013 Rival 12, ahora el miércoles 23 a "
                           u"las 18:00"_qs}
            << QStringList{u"horario|7|23/12/2026 18:00"_qs};
        QTest::newRow("hora cambiada el octavo día: nada")
            << lista({partido(u"7"_qs, u"2026-12-24 12:00:00"_qs)})
            << lista({partido(u"7"_qs, u"2026-12-24 18:00:00"_qs)}) << QStringList{}
            << QStringList{};
        QTest::newRow("cambio lejos de la semana: nada")
            << lista({partido(u"8"_qs, u"2027-01-10 12:00:00"_qs)})
            << lista({partido(u"8"_qs, u"2027-01-10 18:00:00"_qs)}) << QStringList{}
            << QStringList{};
        // Match 9 already has a score of 1–0, but with no earlier entry to compare it with there
        // is no change to tell.
        QTest::newRow("partido nuevo en la lista: nada")
            << pendiente
            << lista({partido(u"7"_qs, sabado), partido(u"9"_qs, sabado, u"1"_qs, u"0"_qs)})
            << QStringList{} << QStringList{};
        // An id of -1 identifies no match, so the two entries are not paired although they differ
        // by a score.
        QTest::newRow("partido sin identificador: nada")
            << lista({partido(u"-1"_qs, sabado)})
            << lista({partido(u"-1"_qs, sabado, u"1"_qs, u"0"_qs)}) << QStringList{}
            << QStringList{};
        // With nothing to compare against, a first list must not produce a notice for its matches.
        QTest::newRow("lista anterior vacía: nada")
            << QJsonArray() << pendiente << QStringList{} << QStringList{};
    }

    void cambios() {
        QFETCH(QJsonArray, antes);
        QFETCH(QJsonArray, despues);
        QFETCH(QStringList, textos);
        QFETCH(QStringList, claves);

        const QDateTime ahora(QDate(2026, 12, 17), QTime(20, 0), madrid);
        const QList<CambioPartido> c =
            cambiosPartidos(antes, despues, u"10"_qs, u"Senior A"_qs, ahora, madrid);
        // Comparing whole lists also checks the number and order of the changes, so one too many
        // fails as well.
        QStringList t, k;
        for (const CambioPartido &x : c) {
            t << x.texto;
            k << x.clave;
            QCOMPARE(x.idEquipo, u"10"_qs);
        }
        QCOMPARE(t, textos);
        QCOMPARE(k, claves);
    }

    // An empty texto means that cambioCampo must return nothing.
    void campo_data() {
        QTest::addColumn<QString>("antes");
        QTest::addColumn<QString>("despues");
        QTest::addColumn<QString>("fecha");
        QTest::addColumn<QString>("texto");

        const QString sabado = u"2026-12-19 17:30:00"_qs;
        QTest::newRow("otro campo esta semana")
            << u"Estadio Municipal"_qs << u"Campo Anexo"_qs << sabado
            << u"Cambio de campo: Senior A \u2013 Rival 12, ahora en Campo Anexo"_qs;
        QTest::newRow("el mismo campo")
            << u"Estadio Municipal"_qs << u"Estadio Municipal"_qs << sabado << QString();
        // A ground is reported as changed when both names are known and differ; here, and in the
        // next row, one side is empty.
        QTest::newRow("campo antes desconocido")
            << QString() << u"Campo Anexo"_qs << sabado << QString();
        QTest::newRow("campo ya no dicho")
            << u"Estadio Municipal"_qs << QString() << sabado << QString();
        QTest::newRow("el último de los siete días")
            << u"Estadio Municipal"_qs << u"Campo Anexo"_qs << u"2026-12-23 20:30:00"_qs
            << u"Cambio de campo: Senior A \u2013 Rival 12, ahora en Campo Anexo"_qs;
        // The week counts calendar days, not hours: 24 December at 10:00 is 6 days and 14 hours
        // after ahora, under 168 hours, and still falls outside. The row before, the 23rd at
        // 20:30, is inside.
        QTest::newRow("el octavo día") << u"Estadio Municipal"_qs << u"Campo Anexo"_qs
                                       << u"2026-12-24 10:00:00"_qs << QString();
        QTest::newRow("lejos de la semana") << u"Estadio Municipal"_qs << u"Campo Anexo"_qs
                                            << u"2027-01-10 12:00:00"_qs << QString();
    }

    void campo() {
        QFETCH(QString, antes);
        QFETCH(QString, despues);
        QFETCH(QString, fecha);
        QFETCH(QString, texto);

        const QDateTime ahora(QDate(2026, 12, 17), QTime(20, 0), madrid);
        const FilaPartido fila =
            filaPartido(lista({partido(u"7"_qs, fecha)}).first().toObject(), u"10"_qs);
        const std::optional<CambioPartido> c =
            cambioCampo(antes, despues, fila, u"10"_qs, u"Senior A"_qs, ahora, madrid);
        QCOMPARE(c.has_value(), !texto.isEmpty());
        if (c) {
            QCOMPARE(c->texto, texto);
            // The key ends in the new ground, as in "campo|7|Campo Anexo", so a second move to
            // another ground has a different key.
            QCOMPARE(c->clave, u"campo|7|"_qs + despues);
        }
    }
};

// No window is needed, so the program runs on a QCoreApplication. The .moc include below is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestCambios)
#include "test_cambios.moc"
