/*
 * Checks the export of matches to a calendar file: how the federation's texts become calendar
 * rows, how long an event lasts, how the file is named, and how previews complete the rows. The
 * first tests are plain conversions that run the service's entries through Equipo and then
 * partidosCalendario. The later ones give an ExportacionCalendario its rows, run
 * fetchPreviasCalendario with a given "today" and read back the changed rows. That load shares its
 * request places through PlazasPeticion, which must all be free again once it ends.
 */
#include "espera.h"
#include "federacion/exportacion.h"
#include "federacion/plazas.h"
#include "service/almacen.h"
#include "service/peticion.h"
#include "servicioagenda.h"
#include "team/equipo.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>

using calendario::Cuando;
using calendario::PartidoCalendario;
using S = ServicioAgenda;

// The dates table has a column of this type, and QTest keeps its values through Qt's meta-type
// system. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(calendario::Cuando)

namespace {

// The rows the team page hands over: the service's entries through the team record's clean-up.
QList<FilaPartido> partidosDe(const QJsonArray &partidos, const QString &idEquipo) {
    Equipo equipo;
    // Entries that the record refuses give an empty list, so callers check the size before they
    // index into it.
    if (!equipo.setPartidos(QString::fromUtf8(S::conDatos(partidos))))
        return {};
    return filasPartido(equipo.partidos, idEquipo);
}

QList<PartidoCalendario> filasDe(const QJsonArray &partidos, const QString &idEquipo) {
    return partidosCalendario(partidosDe(partidos, idEquipo));
}

// Looks rows up by match number, so the checks do not depend on their order. The rows are
// converted again on each call and show the export as it is at that moment.
QHash<QString, PartidoCalendario> porId(const ExportacionCalendario &e) {
    QHash<QString, PartidoCalendario> r;
    for (const PartidoCalendario &p : partidosCalendario(e.partidos))
        r.insert(p.idPartido, p);
    return r;
}

const QTimeZone madrid("Europe/Madrid");

} // namespace

class TestExportacion final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() {
        _servicio = std::make_unique<ServicioAgenda>();
        fijaDireccionDatos(_servicio->url());
    }
    // One test points the reply store into a temporary directory that is deleted when that test
    // returns; the path is replaced here so that the next test does not inherit it.
    void cleanup() {
        _servicio.reset();
        almacen::fijaRuta({});
    }

    // The federation's date texts, as the team list cleans them, read as the agenda reads them.
    void fechas_data() {
        QTest::addColumn<QString>("fecha");
        QTest::addColumn<Cuando>("cuando");
        QTest::addColumn<QDate>("dia");
        QTest::addColumn<QTime>("hora");
        const QDate d(2026, 12, 19);
        // The first three rows write the same day in different shapes, with seconds, without them
        // and day first, and must all give 19 December.
        QTest::newRow("con hora") << u"2026-12-19 10:00:00"_qs << Cuando::Hora << d << QTime(10, 0);
        QTest::newRow("sin segundos")
            << u"2026-12-19 17:45"_qs << Cuando::Hora << d << QTime(17, 45);
        QTest::newRow("día primero")
            << u"19-12-2026 09:05:00"_qs << Cuando::Hora << d << QTime(9, 5);
        QTest::newRow("hora por determinar")
            << u"2026-12-19 00:00:00"_qs << Cuando::PorDeterminar << d << QTime();
        QTest::newRow("solo el día") << u"2026-12-19"_qs << Cuando::PorDeterminar << d << QTime();
        QTest::newRow("indeterminada")
            << u"0000-00-00 00:00:00"_qs << Cuando::Indeterminada << QDate() << QTime();
        QTest::newRow("mes cero") << u"2026-00-19 10:00:00"_qs << Cuando::Indeterminada << QDate()
                                  << QTime();
        QTest::newRow("basura") << u"mañana"_qs << Cuando::Indeterminada << QDate() << QTime();
        // The right shape is not enough: 31 February is no real day, so the whole date counts as
        // undetermined, its valid time included.
        QTest::newRow("día imposible")
            << u"2026-02-31 10:00:00"_qs << Cuando::Indeterminada << QDate() << QTime();
    }
    void fechas() {
        QFETCH(QString, fecha);
        const QList<PartidoCalendario> filas =
            filasDe({S::partido(u"p1"_qs, fecha, u"1"_qs, u"2"_qs)}, u"1"_qs);
        QCOMPARE(filas.size(), 1);
        const PartidoCalendario &p = filas[0];
        QTEST(p.cuando, "cuando");
        // The day is compared only when there is one, and the time only when it is fixed. The
        // empty values in the other rows of the table merely fill the column.
        if (p.cuando != Cuando::Indeterminada)
            QTEST(p.dia, "dia");
        if (p.cuando == Cuando::Hora)
            QTEST(p.hora, "hora");
    }

    void textosDeLaFila() {
        const QList<PartidoCalendario> filas = filasDe(
            {S::partido(u"p1"_qs, u"2026-12-19 10:00:00"_qs, u"1"_qs, u"2"_qs, u"Copa - Fase 1"_qs),
             S::partido(u"p2"_qs, u"2026-12-12 10:00:00"_qs, u"3"_qs, u"1"_qs, {}, u"2"_qs,
                        u"0"_qs)},
            u"1"_qs);
        QCOMPARE(filas.size(), 2);
        // The row of the 19th comes first, as it was given, although the second one is a week
        // earlier.
        QCOMPARE(filas[0].idPartido, u"p1"_qs);
        QCOMPARE(calendario::resumen(filas[0]), u"Equipo 1 – Equipo 2"_qs);
        QCOMPARE(filas[0].competicion, u"Copa - Fase 1"_qs);
        QCOMPARE(filas[0].jornada, u"9"_qs);
        // Played: the result goes in the summary.
        QCOMPARE(calendario::resumen(filas[1]), u"Equipo 3 2–0 Equipo 1"_qs);
    }

    // An event lasts the match of its category and the break, from the same table the season
    // figures count minutes against; the senior length where the name says no category.
    void duracion_segunCategoria_data() {
        QTest::addColumn<QString>("competicion");
        QTest::addColumn<int>("minutos");
        QTest::newRow("senior") << u"Primera Regional - Grupo 2"_qs << 105;
        QTest::newRow("juvenil") << u"Juvenil Primera Regional - Grupo 3"_qs << 105;
        QTest::newRow("cadete") << u"Cadete Segunda Regional - Grupo 4"_qs << 95;
        QTest::newRow("infantil") << u"Infantil Primera Regional - Grupo 2"_qs << 80;
        QTest::newRow("fútbol 7") << u"Alevín Fútbol 7 Primera - Grupo 1"_qs << 60;
        QTest::newRow("prebenjamín") << u"Prebenjamín - Grupo 9"_qs << 50;
    }
    // Checks the minutes on the row and then the duration in the written file, so a length lost on
    // the way to the text would show.
    void duracion_segunCategoria() {
        QFETCH(QString, competicion);
        QFETCH(int, minutos);
        const QList<PartidoCalendario> filas = filasDe(
            {S::partido(u"p1"_qs, u"2026-12-19 10:00:00"_qs, u"1"_qs, u"2"_qs, competicion)},
            u"1"_qs);
        QCOMPARE(filas.size(), 1);
        QCOMPARE(filas[0].minutos, minutos);
        const QByteArray ics = calendario::escribeCalendario(
            u"Equipo"_qs, filas, QDateTime(QDate(2026, 12, 17), QTime(12, 0), madrid));
        // Builds the expected text without parts that are zero: 105 minutes give PT1H45M, 60 give
        // PT1H and 50 give PT50M.
        const int h = minutos / 60, m = minutos % 60;
        const QByteArray duracion = "DURATION:PT" +
                                    (h ? QByteArray::number(h) + "H" : QByteArray()) +
                                    (m ? QByteArray::number(m) + "M" : QByteArray());
        QVERIFY2(ics.contains(duracion), ics.constData());
    }

    // No identifier, no stable UID: such matches would all be one event.
    void unaVezCada_sinIdNiRepetidos() {
        // The name repeats the number so that rows differ in more than their identifier.
        auto fila = [](const QString &id) {
            FilaPartido p;
            p.idPartido = id;
            p.local.nombre = id;
            return p;
        };
        QStringList ids;
        // Of six rows, a and b are left in the order of their first appearance. Rows with "-1" or
        // no number are dropped, whereas the agenda lists its "-1" matches.
        for (const FilaPartido &p : unaVezCada({fila(u"a"_qs), fila(u"-1"_qs), fila({}),
                                                fila(u"b"_qs), fila(u"a"_qs), fila(u"-1"_qs)}))
            ids << p.idPartido;
        QCOMPARE(ids, (QStringList{u"a"_qs, u"b"_qs}));
    }

    // Names are lowered, accents are taken off their letters, and a run of other characters
    // becomes one hyphen, with none left at the ends: the dot, blank and quote in C.F. "A" give a
    // single one. When nothing is left the name is calendario. Slashes and dots go the same way,
    // so a name cannot lead to another directory.
    void nombreArchivo_data() {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("archivo");
        QTest::newRow("equipo") << u"Burnaleda CF B"_qs << u"burnaleda-cf-b.ics"_qs;
        QTest::newRow("comillas") << uR"(Burnaleda C.F. "A")"_qs << u"burnaleda-c-f-a.ics"_qs;
        QTest::newRow("acentos") << u"Alevín Fútbol-7 Señal"_qs << u"alevin-futbol-7-senal.ics"_qs;
        QTest::newRow("semana") << u"Burnaleda CF semana 2026-12-14"_qs
                                << u"burnaleda-cf-semana-2026-12-14.ics"_qs;
        QTest::newRow("bordes") << u"  --Senior A!! "_qs << u"senior-a.ics"_qs;
        QTest::newRow("vacío") << QString() << u"calendario.ics"_qs;
        QTest::newRow("sin ASCII") << u"日本 ¡¿?!"_qs << u"calendario.ics"_qs;
        QTest::newRow("barras") << u"../../etc/passwd"_qs << u"etc-passwd.ics"_qs;
    }
    void nombreArchivo() {
        QFETCH(QString, nombre);
        QTEST(nombreArchivoCalendario(nombre), "archivo");
    }

    // Half past midnight in Madrid is still the day before in UTC.
    void hoy_enMadrid() {
        // In winter Madrid is one hour ahead, so 23:30 becomes 00:30 on the 17th. The summer
        // instant below is 22:30, which only a two-hour offset carries past midnight; one hour
        // would give 23:30 on the same day.
        const QDateTime instante(QDate(2026, 12, 16), QTime(23, 30), QTimeZone::utc());
        QCOMPARE(hoyEn(instante, madrid), QDate(2026, 12, 17));
        QCOMPARE(hoyEn(instante, QTimeZone::utc()), QDate(2026, 12, 16));
        // Summer time: two hours ahead.
        QCOMPARE(hoyEn(QDateTime(QDate(2026, 7, 1), QTime(22, 30), QTimeZone::utc()), madrid),
                 QDate(2026, 7, 2));
    }

    // Ten matches from today on and three before: the ten previews, never more than three in
    // flight, each bringing its pitch, address, map and time.
    void previas_tresALaVezSoloDesdeHoy() {
        QJsonArray partidos;
        for (int i = 1; i <= 3; ++i)
            partidos << S::partido(u"v"_qs + QString::number(i),
                                   QStringLiteral("2026-12-0%1 10:00:00").arg(i), u"1"_qs, u"2"_qs);
        // These fall on 17 to 26 December, and the load is told that today is the 17th, so f1
        // checks that a match of today still gets its preview. The v matches of 1 to 3 December
        // get none.
        for (int i = 1; i <= 10; ++i) {
            const QString id = u"f"_qs + QString::number(i);
            partidos << S::partido(id, QStringLiteral("2026-12-%1 10:00:00").arg(16 + i), u"1"_qs,
                                   u"2"_qs);
            QJsonObject previa = S::previa(u"11:30:00"_qs, u"Campo "_qs + id, u"Calle "_qs + id);
            previa.insert(u"google_maps"_qs, QString(u"https://maps.example/"_qs + id));
            _servicio->ponPrevia(id, previa);
        }
        // Replaces the preview set in the loop with one that has no time and no address. The row
        // must lose the list's 10:00 but keep its day, the 18th.
        _servicio->ponPrevia(u"f2"_qs, S::previa(u"00:00:00"_qs, u"Campo f2"_qs, {}));
        // f3's preview fails: the row stays as the list gave it.
        _servicio->previas.insert(u"f3"_qs, Guion::estadoHttp(404));

        auto exportacion = std::make_shared<ExportacionCalendario>();
        exportacion->partidos = partidosDe(partidos, u"1"_qs);
        // Records the count at each change. The first value must be 0, so the page hears of the
        // load before any preview has been answered.
        QList<int> hechas;
        connect(exportacion.get(), &ExportacionCalendario::cambiada, this,
                [&] { hechas << exportacion->previasHechas; });
        QVERIFY(
            _servicio->conTresEnVuelo(fetchPreviasCalendario(exportacion, QDate(2026, 12, 17))));

        QVERIFY(exportacion->terminada);
        QCOMPARE(exportacion->previas, 10);
        // The failed preview of f3 is counted as done too; otherwise the count would stay at 9.
        QCOMPARE(exportacion->previasHechas, 10);
        QCOMPARE(hechas.first(), 0);
        QCOMPARE(hechas.last(), 10);
        QCOMPARE(_servicio->cuenta(u"preview"_qs), 10);
        QCOMPARE(_servicio->maximoSimultaneas(), 3);
        // A place kept by a finished or failed request would leave fewer for every later load, so
        // all must have been given back.
        QCOMPARE(PlazasPeticion::todas().ocupadas(), 0);
        // The variable hides the helper of the same name, so the call needs the leading colons to
        // reach the function.
        QHash<QString, PartidoCalendario> porId = ::porId(*exportacion);
        QVERIFY(porId[u"v1"_qs].lugar.isEmpty());
        QCOMPARE(porId[u"f1"_qs].lugar, u"Campo f1, Calle f1"_qs);
        QCOMPARE(porId[u"f1"_qs].mapa, u"https://maps.example/f1"_qs);
        QCOMPARE(porId[u"f1"_qs].cuando, Cuando::Hora);
        QCOMPARE(porId[u"f1"_qs].hora, QTime(11, 30));
        QCOMPARE(porId[u"f2"_qs].lugar, u"Campo f2"_qs);
        QCOMPARE(porId[u"f2"_qs].cuando, Cuando::PorDeterminar);
        QCOMPARE(porId[u"f2"_qs].dia, QDate(2026, 12, 18));
        QVERIFY(porId[u"f3"_qs].lugar.isEmpty());
        QCOMPARE(porId[u"f3"_qs].hora, QTime(10, 0));
    }

    // Once the page lets the export go (its "Cancelar"), no request is sent after those
    // already in flight, and their replies write nothing.
    void previas_soltarLaExportacionParaLasPeticiones() {
        QJsonArray partidos;
        for (int i = 1; i <= 9; ++i) {
            const QString id = u"f"_qs + QString::number(i);
            partidos << S::partido(id, u"2026-12-19 10:00:00"_qs, u"1"_qs, u"2"_qs);
            _servicio->ponPrevia(id, S::previa(u"11:30:00"_qs, u"Campo"_qs, u"Calle"_qs));
        }
        _servicio->pausa(true);
        auto exportacion = std::make_shared<ExportacionCalendario>();
        exportacion->partidos = partidosDe(partidos, u"1"_qs);
        // Watches the export without keeping it alive. After the reset it must have expired at
        // once, which shows that the suspended load holds no owning reference to it.
        std::weak_ptr<ExportacionCalendario> debil = exportacion;
        bool terminada = false;
        QCoro::connect(fetchPreviasCalendario(exportacion, QDate(2026, 12, 17)), this,
                       [&] { terminada = true; });
        QVERIFY(esperaHasta([&] { return _servicio->retenidas() == 3; }));
        // Freeing one reply lets the load take it in and send the next request, so three are held
        // again: one done and three waiting, four sent in all.
        _servicio->sueltaUna();
        QVERIFY(esperaHasta([&] { return _servicio->retenidas() == 3; }));
        QCOMPARE(exportacion->previasHechas, 1);

        exportacion.reset();
        QVERIFY(debil.expired());
        _servicio->pausa(false);
        // The callback writes to a local of this test, so the load has to be over before the test
        // returns.
        QVERIFY(esperaHasta([&] { return terminada; }));
        // Leaves time for a stray request to arrive; the count must still be the 4 sent before the
        // reset, out of 9 matches.
        QTest::qWait(50);
        QCOMPARE(_servicio->cuenta(u"preview"_qs), 4);
        QCOMPARE(PlazasPeticion::todas().ocupadas(), 0);
    }

    // A preview the service cannot give now is answered from the reply store when an earlier
    // run stored it.
    void previas_elAlmacenRespondeLasQueTiene() {
        QTemporaryDir dir;
        // The path must be set before anything is stored.
        almacen::fijaRuta(dir.filePath(u"respuestas.sqlite"_qs));
        const QJsonObject previa = S::previa(u"18:00:00"_qs, u"Campo guardado"_qs, u"Calle"_qs);
        // The reply is stored under the endpoint's address and the request's exact body, blank
        // included; with another body the load would not find it.
        almacen::guarda(direccionEndpoint(u"preview"), u"param_id_partido= f1"_qs,
                        {S::conDatos(QJsonArray{previa}), "application/json; charset=utf-8",
                         QDateTime::currentDateTimeUtc()});
        // Waits until the stored reply has been written, so that the load below cannot look for it
        // too early.
        almacen::esperaEscrituras();
        // A whole preview with the 5xx: only the stored reply may be read.
        _servicio->previas.insert(
            u"f1"_qs,
            Guion::estadoHttp(
                503, S::conDatos(QJsonArray{S::previa(u"19:00:00"_qs, u"Otro"_qs, u"Otra"_qs)})));

        auto exportacion = std::make_shared<ExportacionCalendario>();
        exportacion->partidos = partidosDe(
            {S::partido(u"f1"_qs, u"2026-12-19 10:00:00"_qs, u"1"_qs, u"2"_qs)}, u"1"_qs);
        QCoro::waitFor(fetchPreviasCalendario(exportacion, QDate(2026, 12, 17)));
        // The service is asked once even though a stored reply exists; the store answers only
        // after the 503.
        QCOMPARE(_servicio->cuenta(u"preview"_qs), 1);
        QCOMPARE(partidoCalendario(exportacion->partidos[0]).lugar, u"Campo guardado, Calle"_qs);
        // The list says 10:00, the stored preview 18:00 and the body of the 503 19:00, so the time
        // alone tells which source was used.
        QCOMPARE(exportacion->partidos[0].saque.hora(), QTime(18, 0));
    }

private:
    std::unique_ptr<ServicioAgenda> _servicio;
};

QTEST_GUILESS_MAIN(TestExportacion)
#include "test_exportacion.moc"
