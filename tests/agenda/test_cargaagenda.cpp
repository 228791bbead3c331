/*
 * Checks the weekly agenda load, from the requests it sends to the rows it shows. fetchAgenda
 * first asks for the teams' lists, then for the previews of the matches that fall in the week, and
 * fills a shared Agenda that filasAgenda turns into day headings and match rows. The service can
 * hold its replies, which lets tests fix the order of arrival, drop the agenda in mid-load or
 * count the requests in flight. The loads read the club from the global velmor, so it must be set
 * before fetchAgenda is called.
 */
#include "agenda/cargaagenda.h"
#include "club/club.h"
#include "espera.h"
#include "service/peticion.h"
#include "servicioagenda.h"

#include <QTest>

#include <memory>

namespace {

// A Monday: the week under test runs from the 14th to Sunday the 20th, so a match on the 21st or
// the 26th falls outside it.
const QDate lunes(2026, 12, 14);
using S = ServicioAgenda;

} // namespace

class TestCargaAgenda final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Every test starts with a fresh service, whose counters are at their start, and a club of
    // twelve teams; tests that need fewer teams replace velmor themselves.
    void init() {
        _servicio = std::make_unique<ServicioAgenda>();
        fijaDireccionDatos(_servicio->url());
        velmor = Club();
        QVERIFY(velmor.setEquipos(QString::fromUtf8(S::club(12))));
    }

    void cleanup() {
        _servicio.reset();
        velmor = Club();
    }

    // Twelve teams, each with a match on Saturday or Sunday and one the week after: at most
    // three requests at a time in each stage, and every stage reaches all of them.
    void cargaCompleta_tresALaVez() {
        // Odd teams play on Saturday and even ones on Sunday. The q matches on the 26th are
        // outside the week, so there must be 12 previews and not 24.
        for (int i = 1; i <= 12; ++i) {
            const QString id = QString::number(i);
            const QString dia = i % 2 ? u"2026-12-19"_qs : u"2026-12-20"_qs;
            _servicio->ponPartidos(
                id, {S::partido(u"p"_qs + id, dia + u" 10:00:00"_qs, id, u"90"_qs),
                     S::partido(u"q"_qs + id, u"2026-12-26 10:00:00"_qs, u"91"_qs, id)});
            // The preview gives each match its own time, 09:30 for team 1 up to 20:30 for team 12,
            // while the lists all say 10:00. A right time therefore proves that the right preview
            // reached the right match.
            _servicio->ponPrevia(
                u"p"_qs + id, S::previa(QStringLiteral("%1:30:00").arg(8 + i, 2, 10, QChar(u'0')),
                                        u"Campo "_qs + id, u"Calle "_qs + id));
        }
        auto agenda = std::make_shared<Agenda>(lunes);
        QStringList progresos;
        // The progress text is recorded at every change, since intermediate texts such as 5 of 12
        // are gone once the load ends.
        connect(agenda.get(), &Agenda::cambiada, this,
                [&] { progresos << agenda->textoProgreso(); });
        QVERIFY(_servicio->conTresEnVuelo(fetchAgenda(agenda)));

        QVERIFY(agenda->terminada);
        QCOMPARE(_servicio->cuenta(u"teamTrajectory"_qs), 12);
        QCOMPARE(_servicio->cuenta(u"preview"_qs), 12);
        QCOMPARE(_servicio->maximoSimultaneas(), 3);
        // Every team list before the first preview: the second stage knows the whole week.
        QCOMPARE(_servicio->endpoints().indexOf(u"preview"_qs), 12);
        QVERIFY(progresos.contains(u"Cargando 5 de 12 equipos"_qs));
        QCOMPARE(progresos.last(), u"Cargando 12 de 12 equipos"_qs);
        QVERIFY(agenda->fallidos.isEmpty());
        QCOMPARE(agenda->partidos.size(), 12);
        for (const PartidoAgenda &p : std::as_const(agenda->partidos)) {
            // The matches are checked through their own team number, because their position in the
            // list is not what this test fixes.
            const int i = p.idEquipoClub.toInt();
            QCOMPARE(p.equipoClub, S::nombre(p.idEquipoClub));
            QCOMPARE(p.fila.saque.hora(), QTime(8 + i, 30));
            QCOMPARE(p.fila.campo, u"Campo "_qs + p.idEquipoClub);
            QCOMPARE(p.fila.direccion, u"Calle "_qs + p.idEquipoClub);
            QVERIFY(p.enCasa());
            QCOMPARE(p.rival(), S::nombre(u"90"_qs));
        }
    }

    // The column como picks the kind of failure: 0 is an HTTP error, 1 a cut connection, 2 bytes
    // that are not valid UTF-8, 3 valid JSON without "datos". The first two are also tried with
    // all twelve teams, when no match is left to show.
    void fallos_data() {
        QTest::addColumn<QList<int>>("fallan");
        QTest::addColumn<int>("como");
        QTest::newRow("uno, estado 500") << QList<int>{3} << 0;
        QTest::newRow("uno, sin respuesta") << QList<int>{3} << 1;
        QTest::newRow("uno, texto ilegible") << QList<int>{3} << 2;
        QTest::newRow("uno, sin datos") << QList<int>{3} << 3;
        QList<int> todos;
        for (int i = 1; i <= 12; ++i)
            todos << i;
        QTest::newRow("todos, estado 500") << todos << 0;
        QTest::newRow("todos, sin respuesta") << todos << 1;
    }

    // A team whose list does not come is named; the others show, and the load still ends.
    void fallos() {
        QFETCH(QList<int>, fallan);
        QFETCH(int, como);
        for (int i = 1; i <= 12; ++i) {
            const QString id = QString::number(i);
            _servicio->ponPartidos(
                id, {S::partido(u"p"_qs + id, u"2026-12-19 10:00:00"_qs, id, u"90"_qs)});
            if (!fallan.contains(i))
                continue;
            // A failing service still sends a body that would decode.
            Guion g = Guion::estadoHttp(
                500, S::conDatos(QJsonArray{
                         S::partido(u"p"_qs + id, u"2026-12-19 10:00:00"_qs, id, u"90"_qs)}));
            // Cutting the connection changes only the action of the script built above; the two
            // cases below replace it whole, so they answer without the 500.
            if (como == 1)
                g.accion = Guion::Accion::Cortar;
            if (como == 2) {
                g = Guion::json("{\"datos\":[]}\xff\xfe");
            }
            if (como == 3)
                g = Guion::json("{\"otra\":1}");
            // The failing script is stored for the listed teams only, after their good list, and
            // the others keep theirs. No previews are set in this test, so the matches that show
            // stand on the lists alone.
            _servicio->trayectorias.insert(id, g);
        }
        auto agenda = std::make_shared<Agenda>(lunes);
        QCoro::waitFor(fetchAgenda(agenda));

        QVERIFY(agenda->terminada);
        // A failed team counts as loaded too; if it did not, the progress would stop short of 12.
        QCOMPARE(agenda->equiposCargados, 12);
        QStringList esperados;
        for (int i : fallan)
            esperados << S::nombre(QString::number(i));
        // In the club's order, whichever failed first.
        QCOMPARE(agenda->fallidos, esperados);
        // One match per team, so 11 are left when team 3 fails and 0 when all do.
        QCOMPARE(agenda->partidos.size(), 12 - fallan.size());
        // The notices of failed teams come before the first day heading: with team 3 failing, the
        // first row is "Equipo 3: datos no disponibles".
        const QList<FilaAgenda> filas = filasAgenda(*agenda, false);
        QCOMPARE(filas.first().texto, esperados.first() + u": datos no disponibles"_qs);
        QVERIFY(_servicio->maximoSimultaneas() <= 3);
    }

    // The time comes from the preview when it has one; "00:00:00" there, or a date without a
    // time in the list, is a time not yet fixed.
    void horas_data() {
        QTest::addColumn<QString>("fecha");
        QTest::addColumn<QString>("horaPrevia"); // empty: the preview fails
        QTest::addColumn<QString>("texto");
        QTest::newRow("de la previa") << u"2026-12-19 10:00:00"_qs << u"17:45:00"_qs << u"17:45"_qs;
        QTest::newRow("previa sin hora")
            << u"2026-12-19 10:00:00"_qs << u"00:00:00"_qs << u"por determinar"_qs;
        QTest::newRow("lista sin hora, previa fallida")
            << u"2026-12-19 00:00:00"_qs << QString() << u"por determinar"_qs;
        QTest::newRow("lista con hora, previa fallida")
            << u"2026-12-19 12:15:00"_qs << QString() << u"12:15"_qs;
    }

    // Follows one match through both stages. With 10:00 in the list, a preview of 17:45 wins, and
    // a preview of 00:00:00 also wins and takes the time away; the list's own time counts only
    // when the preview fails.
    void horas() {
        QFETCH(QString, fecha);
        QFETCH(QString, horaPrevia);
        QFETCH(QString, texto);
        // With a single team and a single match the load sends one list request and one preview
        // request, so the last request received is the preview whose body is checked below.
        QVERIFY(velmor.setEquipos(QString::fromUtf8(S::club(1))));
        // The club's team 1 is the visitor here, which is why the place reads "fuera" and the
        // rival is team 5.
        _servicio->ponPartidos(u"1"_qs, {S::partido(u"77"_qs, fecha, u"5"_qs, u"1"_qs)});
        if (!horaPrevia.isEmpty())
            _servicio->ponPrevia(u"77"_qs, S::previa(horaPrevia, u"Campo"_qs, {}));
        auto agenda = std::make_shared<Agenda>(lunes);
        QCoro::waitFor(fetchAgenda(agenda));
        QCOMPARE(agenda->partidos.size(), 1);
        const PartidoAgenda &p = agenda->partidos.first();
        QCOMPARE(p.fila.saque.textoHora(), texto);
        QVERIFY(!p.enCasa());
        QCOMPARE(p.textoLugar(), u"fuera"_qs);
        QCOMPARE(p.rival(), S::nombre(u"5"_qs));
        QCOMPARE(p.fila.textoCampo(), horaPrevia.isEmpty() ? QString() : u"Campo"_qs);
        // The preview's body is the match request's, with its blank.
        const auto &peticiones = _servicio->servidor().peticiones();
        QCOMPARE(peticiones.last().cuerpo, QByteArray("param_id_partido= 77"));
    }

    // A team listed once per competition, whose list has a match of each and one match twice,
    // and two club teams playing each other: one request per team and each match once.
    void dosCompeticiones_unaVez() {
        QJsonArray equipos = QJsonDocument::fromJson(S::club(2)).array();
        // The club now has three entries but two different teams, so a request per entry would
        // show up as three lists instead of two.
        equipos.append(equipos.first());
        velmor = Club();
        QVERIFY(velmor.setEquipos(QString::fromUtf8(QJsonDocument(equipos).toJson())));
        // Five entries arrive in all: 10, 11, 10 and 12 from team 1, then 12 again from team 2.
        // Three different numbers remain, and so three previews.
        _servicio->ponPartidos(
            u"1"_qs, {S::partido(u"10"_qs, u"2026-12-19 10:00:00"_qs, u"1"_qs, u"8"_qs, u"Liga"_qs),
                      S::partido(u"11"_qs, u"2026-12-16 20:00:00"_qs, u"9"_qs, u"1"_qs, u"Copa"_qs),
                      S::partido(u"10"_qs, u"2026-12-19 10:00:00"_qs, u"1"_qs, u"8"_qs, u"Liga"_qs),
                      S::partido(u"12"_qs, u"2026-12-20 11:00:00"_qs, u"1"_qs, u"2"_qs)});
        _servicio->ponPartidos(u"2"_qs,
                               {S::partido(u"12"_qs, u"2026-12-20 11:00:00"_qs, u"1"_qs, u"2"_qs)});
        auto agenda = std::make_shared<Agenda>(lunes);
        QCoro::waitFor(fetchAgenda(agenda));
        QCOMPARE(_servicio->cuenta(u"teamTrajectory"_qs), 2);
        QCOMPARE(_servicio->cuenta(u"preview"_qs), 3);
        QStringList ids;
        for (const PartidoAgenda &p : std::as_const(agenda->partidos))
            ids << p.fila.idPartido;
        // Sorted because the replies may arrive in either order; only the set of matches is
        // compared here.
        ids.sort();
        QCOMPARE(ids, (QStringList{u"10"_qs, u"11"_qs, u"12"_qs}));
    }

    // Two club teams playing each other: the match is listed once, from the home side, whichever
    // team's list comes first; and "Solo en casa" keeps it.
    void clubContraClub_vistaLocal_data() {
        QTest::addColumn<QString>("primero");
        QTest::newRow("la lista del local primero") << u"1"_qs;
        QTest::newRow("la lista del visitante primero") << u"2"_qs;
    }
    // Holds both lists, lets the chosen one through first and waits until it has been taken in
    // before freeing the other. Without that wait both replies could arrive together and the order
    // would be left to chance.
    void clubContraClub_vistaLocal() {
        QFETCH(QString, primero);
        velmor = Club();
        QVERIFY(velmor.setEquipos(QString::fromUtf8(S::club(2))));
        const QJsonObject derbi = S::partido(u"12"_qs, u"2026-12-20 11:00:00"_qs, u"1"_qs, u"2"_qs);
        _servicio->ponPartidos(u"1"_qs, {derbi});
        _servicio->ponPartidos(u"2"_qs, {derbi});
        _servicio->pausa(true);
        auto agenda = std::make_shared<Agenda>(lunes);
        bool terminada = false;
        // The load is started without waiting for it, since the test has to act while it is
        // running; the flag tells when it is over.
        QCoro::connect(fetchAgenda(agenda), this, [&] { terminada = true; });
        QVERIFY(esperaHasta([&] { return _servicio->retenidas() == 2; }));
        QVERIFY(_servicio->sueltaLaDe(primero));
        QVERIFY(esperaHasta([&] { return agenda->equiposCargados == 1; }));
        _servicio->pausa(false);
        QVERIFY(esperaHasta([&] { return terminada; }));

        QCOMPARE(agenda->partidos.size(), 1);
        const PartidoAgenda &p = agenda->partidos.first();
        QVERIFY(p.enCasa());
        // The match belongs to team 1, the home side, even when team 2's list came first and had
        // already put it in as an away match.
        QCOMPARE(p.idEquipoClub, u"1"_qs);
        QCOMPARE(p.textoLugar(), u"en casa"_qs);
        QVERIFY(p.texto().contains(u"Equipo 1 contra Equipo 2, en casa"_qs));
        const QList<FilaAgenda> enCasa = filasAgenda(*agenda, true);
        QCOMPARE(enCasa.size(), 2); // the day and the match
        // A match row carries the index of its match in agenda.partidos, here the only one.
        QCOMPARE(enCasa.last().partido, 0);
    }

    // "-1" names no match: two teams with a "-1" match each in the week are both listed.
    void sinNumero_seListanTodos() {
        velmor = Club();
        QVERIFY(velmor.setEquipos(QString::fromUtf8(S::club(2))));
        _servicio->ponPartidos(u"1"_qs,
                               {S::partido(u"-1"_qs, u"2026-12-19 10:00:00"_qs, u"1"_qs, u"8"_qs)});
        _servicio->ponPartidos(u"2"_qs,
                               {S::partido(u"-1"_qs, u"2026-12-20 12:00:00"_qs, u"9"_qs, u"2"_qs)});
        auto agenda = std::make_shared<Agenda>(lunes);
        QCoro::waitFor(fetchAgenda(agenda));
        QStringList equipos;
        for (const PartidoAgenda &p : std::as_const(agenda->partidos))
            equipos << p.idEquipoClub;
        equipos.sort();
        QCOMPARE(equipos, (QStringList{u"1"_qs, u"2"_qs}));
        QCOMPARE(_servicio->cuenta(u"preview"_qs), 0);
    }

    // The page lets its agenda go while three requests are held: the load sends nothing more
    // and, once the replies come, writes nowhere.
    void paginaAbandonada_noEscribe() {
        for (int i = 1; i <= 12; ++i)
            _servicio->ponPartidos(QString::number(i), {S::partido(u"p"_qs + QString::number(i),
                                                                   u"2026-12-19 10:00:00"_qs,
                                                                   QString::number(i), u"90"_qs)});
        _servicio->pausa(true);
        auto agenda = std::make_shared<Agenda>(lunes);
        int cambios = 0;
        // The lambda refers to locals of this test, as does the one that sets terminada below, so
        // the test has to wait for the load to end before it returns.
        connect(agenda.get(), &Agenda::cambiada, this, [&] { ++cambios; });
        bool terminada = false;
        QCoro::connect(fetchAgenda(agenda), this, [&] { terminada = true; });
        QVERIFY(esperaHasta([&] { return _servicio->retenidas() == 3; }));
        const int antes = cambios;
        // This drops the test's own reference to the agenda. The three requests already sent still
        // get their replies, but the other nine teams must not be asked for.
        agenda.reset();
        _servicio->pausa(false);
        QVERIFY(esperaHasta([&] { return terminada; }));
        QCOMPARE(_servicio->cuenta(u"teamTrajectory"_qs), 3);
        QCOMPARE(cambios, antes);
    }

    // The week changed while three lists are on their way: the new week's load waits for
    // their places, so that the service never has more than three at once.
    void semanaCambiada_tresEnTotal() {
        for (int i = 1; i <= 12; ++i)
            _servicio->ponPartidos(QString::number(i), {S::partido(u"p"_qs + QString::number(i),
                                                                   u"2026-12-19 10:00:00"_qs,
                                                                   QString::number(i), u"90"_qs)});
        _servicio->pausa(true);
        auto primera = std::make_shared<Agenda>(lunes);
        // The callback captures nothing, so it does not matter when this abandoned load ends.
        QCoro::connect(fetchAgenda(primera), this, [] {});
        QVERIFY(esperaHasta([&] { return _servicio->retenidas() == 3; }));
        primera.reset();
        // The week before, 7 to 13 December. The matches of the 19th are outside it, so this load
        // asks for twelve lists and no previews.
        auto segunda = std::make_shared<Agenda>(lunes.addDays(-7));
        bool terminada = false;
        QCoro::connect(fetchAgenda(segunda), this, [&] { terminada = true; });
        // Something that must not happen cannot be waited for, so the event loop runs for a moment
        // to give a request sent too early the chance to arrive.
        QTest::qWait(30);
        QCOMPARE(_servicio->servidor().peticiones().size(), 3);
        _servicio->pausa(false);
        QVERIFY(esperaHasta([&] { return terminada; }));
        QVERIFY(segunda->terminada);
        QCOMPARE(segunda->equiposCargados, 12);
        // Three requests from the abandoned load, which sent no more, and twelve from the new one.
        QCOMPARE(_servicio->cuenta(u"teamTrajectory"_qs), 3 + 12);
        QCOMPARE(_servicio->maximoSimultaneas(), 3);
    }

    // With home matches only, B and C drop out, and Wednesday's heading goes with B because no
    // match is left under it.
    void filas_data() {
        QTest::addColumn<bool>("soloEnCasa");
        QTest::addColumn<QStringList>("lineas");
        QTest::newRow("todos") << false
                               << QStringList{u"Miércoles 16 de diciembre"_qs,
                                              u"20:00 B"_qs,
                                              u"Sábado 19 de diciembre"_qs,
                                              u"09:00 C"_qs,
                                              u"10:00 A"_qs,
                                              u"por determinar A"_qs};
        QTest::newRow("solo en casa")
            << true
            << QStringList{u"Sábado 19 de diciembre"_qs, u"10:00 A"_qs, u"por determinar A"_qs};
    }

    // Grouped by day, each day by kick-off, the times not fixed last; a match outside the week
    // is not listed.
    void filas() {
        QFETCH(bool, soloEnCasa);
        QFETCH(QStringList, lineas);
        Agenda agenda(lunes);
        // Adds a match straight to the agenda, without any load; being at home is marked by the
        // local side being the club's own.
        auto pon = [&](const QString &equipo, QDate dia, QTime hora, bool enCasa) {
            PartidoAgenda p;
            p.equipoClub = equipo;
            p.fila.saque = Saque(dia, hora);
            p.fila.local.propio = enCasa;
            agenda.partidos << p;
        };
        // Added first and without a time on purpose. A null QTime compares lower than any valid
        // one, so a plain sort by time would leave it ahead of 09:00 instead of last.
        pon(u"A"_qs, QDate(2026, 12, 19), QTime(), true);
        pon(u"A"_qs, QDate(2026, 12, 19), QTime(10, 0), true);
        pon(u"B"_qs, QDate(2026, 12, 16), QTime(20, 0), false);
        pon(u"C"_qs, QDate(2026, 12, 19), QTime(9, 0), false);
        // Monday the 21st is the first day after the week, so D must not appear even though it
        // plays at home.
        pon(u"D"_qs, QDate(2026, 12, 21), QTime(9, 0), true);
        QStringList vistas;
        for (const FilaAgenda &f : filasAgenda(agenda, soloEnCasa)) {
            // Only a match row has a usable index in partido; a heading is identified by its type
            // and shown by its text.
            if (f.tipo == FilaAgenda::Tipo::Dia)
                vistas << f.texto;
            else
                vistas << agenda.partidos.at(f.partido).fila.saque.textoHora() + u' ' +
                              agenda.partidos.at(f.partido).equipoClub;
        }
        QCOMPARE(vistas, lineas);
    }

    // Builds the text of one entry with all its parts, then without the optional ones. The lines
    // are time, sides, place and result; then pitch and address; then competition.
    void textoEntrada() {
        PartidoAgenda p;
        p.equipoClub = u"Burnaleda A"_qs;
        p.fila.saque = Saque(QDate(2026, 12, 19), QTime(17, 30));
        p.fila.local = {u"1"_qs, u"Burnaleda A"_qs, u"2"_qs, true};
        p.fila.visitante = {u"2"_qs, u"UD Sur"_qs, u"1"_qs, false};
        p.fila.competicion = u"Liga"_qs;
        p.fila.campo = u"Municipal"_qs;
        p.fila.direccion = u"Calle Mayor 1"_qs;
        QCOMPARE(
            p.texto(),
            u"17:30 · Burnaleda A contra UD Sur, en casa · 2 - 1\nMunicipal, Calle Mayor 1\nLiga"_qs);
        // A dash on one side is enough to leave the result out, although the visitor still has its
        // 1. With pitch and address both empty their line disappears instead of staying blank, so
        // three lines become two.
        p.fila.local.resultado = u"-"_qs;
        p.fila.campo.clear();
        p.fila.direccion.clear();
        QCOMPARE(p.texto(), u"17:30 · Burnaleda A contra UD Sur, en casa\nLiga"_qs);
    }

private:
    std::unique_ptr<ServicioAgenda> _servicio;
};

QTEST_GUILESS_MAIN(TestCargaAgenda)
#include "test_cargaagenda.moc"
