// The generated season itself: deterministic, complete, and consistent with its own results.
#include "destacados.h"
#include "fallos.h"
#include "formulario.h"
#include "generador.h"
#include "temporada.h"

#include <QCryptographicHash>
#include <QSet>
#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;
using namespace muestra;

using Caso = std::function<bool(const Temporada &)>;
// QTest keeps data columns in a QVariant, so addColumn<Caso> and QFETCH need the std::function
// known to the meta-type system. The macro has to stand at global scope, outside the unnamed
// namespace below.
Q_DECLARE_METATYPE(Caso)

namespace {

// Everything a reply can show, as one text, so two seasons can be compared.
QByteArray huella(const Temporada &t) {
    // One SHA-256 runs over persons, teams and matches in list order, so the same content in
    // another order gives another result. A field left out here can change without the comparisons
    // noticing.
    QCryptographicHash h(QCryptographicHash::Sha256);
    // The closing bar keeps neighbouring records apart: "ab" then "c" hashes as "ab|c|", not the
    // same as "a" then "bc". Inside one record the fields are simply joined.
    const auto pon = [&h](const QString &s) { h.addData(QByteArray(s.toUtf8() + '|')); };
    for (const Persona &p : t.personas)
        pon(p.id + p.nombre + p.nacimiento + p.equipo + QString::number(p.dorsal));
    for (const Equipo &e : t.equipos)
        pon(e.id + e.nombre + e.equipacion.camisetaRgb + e.plantilla.join(u',') +
            e.grupos.join(u','));
    for (const Partido &p : t.partidos) {
        // fechaHora() brings the calendar into the hash. That is what lets
        // hoy_calendarAroundTheDay expect a different result for a different day.
        pon(p.id + p.local + p.visitante + p.fechaHora() + QString::number(p.golesLocal) +
            QString::number(p.golesVisitante) + QString::number(int(p.acta)));
        for (const Alineado &a : p.alineacion)
            pon(a.persona + QString::number(a.titular));
        for (const Gol &g : p.goles)
            pon(g.persona + QString::number(g.minuto));
        for (const Tarjeta &c : p.tarjetas)
            pon(c.persona + QString::number(c.minuto));
        for (const Cambio &c : p.cambios)
            pon(c.entra + c.sale + QString::number(c.minuto));
    }
    return h.result();
}

// Looks at nombre as the season stores it, with character references still undecoded. The rows on
// escaped names depend on that.
bool tieneNombre(const Temporada &t, const std::function<bool(const QString &)> &f) {
    return std::any_of(t.personas.cbegin(), t.personas.cend(),
                       [&f](const Persona &p) { return f(p.nombre); });
}

// Counts the parts between slashes: a text without a slash gives 1, "a/b" gives 2. An empty text
// also gives 1, because split keeps empty parts.
int colores(const QString &rgb) {
    return int(rgb.split(u'/').size());
}

} // namespace

// QTest runs the private slots as tests, and a slot whose name ends in _data supplies the rows for
// the slot of the same name without that ending. The season tests mostly read one shared season,
// _t, and go from its structure to its results and then to the special cases it must contain. The
// form and fault tests at the end do not use it.
class TestTemporada final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // QTest calls this once before the first test. The season has the default seed and day, and
    // the tests below only read it.
    void initTestCase() { _t = generaTemporada(); }

    void generation_sameSeed_sameSeason() {
        // The first check generates the season afresh, so any state carried over between two calls
        // would show. The second makes sure the seed has an effect: a generator that ignored it
        // would pass the first check alone.
        QCOMPARE(huella(generaTemporada()), huella(_t));
        QVERIFY(huella(generaTemporada(7)) != huella(_t));
    }

    // Another day moves the calendar by whole weeks around it: the week of that day has the
    // club's teams on Saturday and Sunday at several grounds and times, the matches before it
    // played and those after it not; the same day gives the same season.
    void hoy_calendarAroundTheDay() {
        // A Thursday, so the week under test has days on both sides of it: it runs from Monday 14
        // to Sunday 20 December.
        const QDate hoy(2026, 12, 17);
        const Temporada t = generaTemporada(semillaPorDefecto, hoy);
        QCOMPARE(t.hoy, hoy);
        QCOMPARE(huella(generaTemporada(semillaPorDefecto, hoy)), huella(t));
        QVERIFY(huella(t) != huella(_t));
        // dayOfWeek() counts from Monday as 1. For this Thursday it is 4, so 1 - 4 = -3 days leads
        // back to Monday the 14th.
        const QDate lunes = hoy.addDays(1 - hoy.dayOfWeek());
        QSet<int> campos, dias;
        QSet<QTime> horas;
        int jugadosAntes = 0, enLaSemana = 0;
        for (const Partido &p : t.partidos) {
            const Equipo *local = t.equipo(p.local);
            const Equipo *visitante = t.equipo(p.visitante);
            // QVERIFY leaves the test function when it fails, so both pointers can be used from
            // here on.
            QVERIFY(local && visitante);
            // Matches without a known date have no place in the calendar, and those between two
            // other clubs say nothing about the club's own week.
            if (!p.fecha.isValid() || !(local->delClub || visitante->delClub))
                continue;
            // Works in one direction only: a finished match may not lie after the day, but an
            // earlier match that is not finished, such as a postponed one, is accepted.
            QVERIFY2(!p.finalizado() || p.fecha <= hoy, qPrintable(p.id));
            if (p.fecha < lunes && p.finalizado())
                ++jugadosAntes;
            if (p.fecha < lunes || p.fecha > lunes.addDays(6))
                continue;
            ++enLaSemana;
            // The home team's ground stands for the place of the match, so the set counts
            // different grounds however many matches share one.
            campos << local->campo;
            dias << p.fecha.dayOfWeek();
            // A match whose time is still to be fixed counts for the week and its day, but adds no
            // kick-off time.
            if (p.hora.isValid())
                horas << p.hora;
        }
        // The figures are lower bounds, not exact counts, so the generator may change its calendar
        // a little without breaking the test.
        QVERIFY(jugadosAntes > 20);
        QVERIFY(enLaSemana >= 6);
        // In QDate, 6 is Saturday and 7 is Sunday.
        QVERIFY(dias.contains(6) && dias.contains(7));
        QVERIFY(campos.size() >= 3);
        QVERIFY(horas.size() >= 3);
    }

    // Checks the fixture list from three sides: the size of the group, who plays on each matchday,
    // and how often each pairing occurs over the whole group.
    void groups_doubleRoundRobin() {
        for (const Grupo &g : _t.grupos) {
            const QString donde = g.id + u' ' + g.nombre();
            QVERIFY2(g.equipos.size() >= 12 && g.equipos.size() <= 18, qPrintable(donde));
            // Strictly between the two ends, so a group has at least one matchday played and one
            // to come. With 22 matchdays, 1 to 21 are accepted.
            QVERIFY2(g.ultimaJornada > 0 && g.ultimaJornada < g.jornadas.size(), qPrintable(donde));
            QHash<QString, int> enfrentamientos; // "home/away" for a league, the pair for a cup
            for (const Jornada &j : g.jornadas) {
                QSet<QString> juegan;
                for (const QString &id : j.partidos) {
                    const Partido *p = _t.partido(id);
                    // The link must hold both ways: the matchday lists the match, and the match
                    // names the same group and matchday number.
                    QVERIFY2(p && p->grupo == g.id && p->jornada == j.numero, qPrintable(donde));
                    // Nobody plays twice on one matchday. This also makes the size of juegan a
                    // true count of teams for the check after the loop.
                    QVERIFY2(!juegan.contains(p->local) && !juegan.contains(p->visitante),
                             qPrintable(donde + u" matchday " + QString::number(j.numero)));
                    juegan << p->local << p->visitante;
                    // In a cup the smaller id goes first, so A at home to B and B at home to A
                    // share one key and a return match would be counted as 2. In a league the home
                    // team stays first, so the two legs are separate keys.
                    const QString clave = g.copa ? std::min(p->local, p->visitante) + u'/' +
                                                       std::max(p->local, p->visitante)
                                                 : p->local + u'/' + p->visitante;
                    ++enfrentamientos[clave];
                }
                // A team rests exactly when the number of teams is odd.
                QCOMPARE(j.descansa.isEmpty(), g.equipos.size() % 2 == 0);
                // Playing and resting teams must add up to the group. With 13 teams, 12 play and 1
                // rests.
                QCOMPARE(juegan.size() + (j.descansa.isEmpty() ? 0 : 1), g.equipos.size());
            }
            const qsizetype n = g.equipos.size();
            // Twelve teams give 12 * 11 = 132 ordered pairings in a league and 66 pairs in a cup.
            // The right number of keys, with each counted once, means that no pairing is missing
            // or repeated.
            QCOMPARE(enfrentamientos.size(), g.copa ? n * (n - 1) / 2 : n * (n - 1));
            // as_const keeps the range loop from detaching the hash.
            for (int veces : std::as_const(enfrentamientos))
                QCOMPARE(veces, 1);
        }
    }

    // Goes through the matches by how much of a record they have. A match with less of it leaves
    // the loop early, since the later checks need data it does not carry.
    void matches_recordsConsistent() {
        for (const Partido &p : _t.partidos) {
            const QString donde = u"match "_s + p.id;
            const Grupo *g = _t.grupo(p.grupo);
            if (!p.finalizado()) {
                // A home score of -1 marks a match without a result, so it cannot be mistaken for
                // a real 0.
                QVERIFY2(p.alineacion.isEmpty() && p.golesLocal == -1, qPrintable(donde));
                // Compares two conditions, so it works both ways. If the last matchday played is
                // 10, an unfinished match of matchday 8 must be postponed, and one of matchday 11
                // must not be.
                QCOMPARE(p.jornada <= g->ultimaJornada, p.estado == Estado::Aplazado);
                continue;
            }
            QVERIFY2(p.jornada <= g->ultimaJornada, qPrintable(donde));
            QVERIFY2(p.fecha.isValid() && p.hora.isValid() && p.fecha <= _t.hoy, qPrintable(donde));
            // With at most two people listed, the counts of starters, goalkeepers and captains
            // below could not hold, so the match is done here.
            if (p.acta == Acta::SinAlineacion) {
                QVERIFY2(p.alineacion.size() <= 2, qPrintable(donde));
                continue;
            }
            // The pointers refer to entries of p.alineacion, which stays unchanged while they are
            // in use. Cards, goals and substitutions are looked up here by person.
            QHash<QString, const Alineado *> alineados;
            // Index 0 is the home side and index 1 the away side, as lado gives it.
            int titulares[2] = {0, 0}, porteros[2] = {0, 0}, capitanes[2] = {0, 0};
            for (const Alineado &a : p.alineacion) {
                QVERIFY2(a.equipo == p.local || a.equipo == p.visitante, qPrintable(donde));
                QVERIFY2(_t.equipo(a.equipo)->plantilla.contains(a.persona), qPrintable(donde));
                alineados.insert(a.persona, &a);
                const int lado = a.equipo == p.local ? 0 : 1;
                titulares[lado] += a.titular;
                // Only a goalkeeper who starts is counted, so a second one on the bench does not
                // break the rule of exactly one. The bool adds 0 or 1.
                porteros[lado] += a.titular && a.portero;
                capitanes[lado] += a.capitan;
            }
            // Seven-a-side groups start with 7 players, the others with 11.
            const int once = g->futbol7 ? 7 : 11;
            for (int lado = 0; lado < 2; ++lado) {
                QVERIFY2(titulares[lado] == once && porteros[lado] == 1 && capitanes[lado] == 1,
                         qPrintable(donde));
            }
            // Such a match has a full line-up, checked above, but no goals listed. It has to leave
            // before the goals are added up, since the sum would be 0-0 whatever the score.
            if (p.acta == Acta::SinActa) {
                QVERIFY2(p.goles.isEmpty() && p.tarjetas.isEmpty(), qPrintable(donde));
                continue;
            }

            // Who is on the pitch, minute by minute, as the record tells it.
            QHash<QString, int> entra, sale;
            for (const Alineado &a : p.alineacion)
                if (a.titular)
                    entra.insert(a.persona, 0);
            for (const Cambio &c : p.cambios) {
                QVERIFY2(alineados.contains(c.entra) && alineados.contains(c.sale),
                         qPrintable(donde));
                // The player coming on must be from the bench and not have come on before. As
                // entra keeps those who went off again, nobody can return.
                QVERIFY2(!alineados.value(c.entra)->titular && !entra.contains(c.entra),
                         qPrintable(donde + u" sub in " + c.entra));
                // The player going off must be on the pitch at this point of the list. A
                // substitute may be replaced later, because coming on has already put them in
                // entra.
                QVERIFY2(entra.contains(c.sale) && !sale.contains(c.sale),
                         qPrintable(donde + u" sub off " + c.sale));
                QCOMPARE(alineados.value(c.entra)->equipo, c.equipo);
                entra.insert(c.entra, c.minuto);
                sale.insert(c.sale, c.minuto);
            }
            QHash<QString, int> amarillas;
            for (const Tarjeta &c : p.tarjetas) {
                QVERIFY2(alineados.contains(c.persona), qPrintable(donde));
                // Both ends are included, so a card in the very minute of coming on or going off
                // is accepted. Someone on from 60 to 75 may not be booked at 80. The 999 stands in
                // for players who have no leaving minute.
                QVERIFY2(entra.contains(c.persona) && entra.value(c.persona) <= c.minuto &&
                             sale.value(c.persona, 999) >= c.minuto,
                         qPrintable(donde + u" card " + c.persona));
                // A straight red ends the test at the first operand and adds no yellow. Otherwise
                // the count goes up, and on reaching 2 the player is off too. Since sale is
                // updated at once, a later card for the same player must fall in that minute or
                // before it.
                if (c.roja || ++amarillas[c.persona] == 2)
                    sale.insert(c.persona, c.minuto); // sent off
            }
            int goles[2] = {0, 0};
            for (const Gol &gol : p.goles) {
                QVERIFY2(gol.equipo == p.local || gol.equipo == p.visitante, qPrintable(donde));
                const Alineado *a = alineados.value(gol.persona);
                QVERIFY2(a, qPrintable(donde));
                // A goal carries the team it counts for. For an ordinary goal that is the scorer's
                // team; for an own goal by an away player it is the home team, so the two must
                // differ.
                QCOMPARE(a->equipo == gol.equipo, !gol.propiaPuerta);
                // Runs after the card loop so that sale already holds the sendings-off: a player
                // sent off at 50 cannot score at 51.
                QVERIFY2(entra.contains(gol.persona) && entra.value(gol.persona) <= gol.minuto &&
                             sale.value(gol.persona, 999) >= gol.minuto,
                         qPrintable(donde + u" goal " + gol.persona));
                // Own goals need no special case here, because gol.equipo is already the side that
                // gains from them.
                ++goles[gol.equipo == p.local ? 0 : 1];
            }
            QCOMPARE(goles[0], p.golesLocal);
            QCOMPARE(goles[1], p.golesVisitante);
        }
    }

    // Checks every table from matchday 1 to the last one played, first row by row and then as
    // totals against the matches themselves.
    void standings_followResults() {
        for (const Grupo &g : _t.grupos) {
            for (int j = 1; j <= g.ultimaJornada; ++j) {
                const QList<FilaClasificacion> &tabla = _t.clasificacion(g.id, j);
                QCOMPARE(tabla.size(), g.equipos.size());
                int jugados = 0, favor = 0, contra = 0;
                for (int i = 0; i < tabla.size(); ++i) {
                    const FilaClasificacion &f = tabla.at(i);
                    QCOMPARE(f.posicion, i + 1);
                    QCOMPARE(f.puntos, 3 * f.ganados + f.empatados);
                    QCOMPARE(f.jugados, f.ganados + f.empatados + f.perdidos);
                    // Teams level on points may stand in any order here; what decides between them
                    // is not checked.
                    if (i > 0)
                        QVERIFY(f.puntos <= tabla.at(i - 1).puntos);
                    jugados += f.jugados;
                    favor += f.golesFavor;
                    contra += f.golesContra;
                }
                int finalizados = 0, goles = 0;
                // The table for matchday j covers the first j entries of jornadas, which are at
                // indexes 0 to j - 1.
                for (int k = 0; k < j; ++k) {
                    for (const QString &id : g.jornadas.at(k).partidos) {
                        const Partido *p = _t.partido(id);
                        // Postponed matches add neither a match nor goals. Without this test their
                        // score of -1 would spoil the sum.
                        if (p->finalizado()) {
                            ++finalizados;
                            goles += p->golesLocal + p->golesVisitante;
                        }
                    }
                }
                // A match counts as played for two teams, while a goal is scored by one and
                // conceded by the other. Six finished matches with 17 goals must give 12 played,
                // 17 for and 17 against.
                QCOMPARE(jugados, 2 * finalizados);
                QCOMPARE(favor, goles);
                QCOMPARE(contra, goles);
            }
        }
    }

    // Counts the goals again from the match records and holds the scorers' list against that
    // count, in both directions: those listed have the right figure, and those left out do not
    // outscore them.
    void scorers_countRecordGoals() {
        for (const Grupo &g : _t.grupos) {
            // Only matches with a complete record name their scorers, and own goals are nobody's
            // tally, so these sums can be lower than the goals in the standings.
            QHash<QString, int> goles;
            for (const Partido &p : _t.partidos)
                if (p.grupo == g.id && p.finalizado() && p.acta == Acta::Completa)
                    for (const Gol &gol : p.goles)
                        if (!gol.propiaPuerta)
                            ++goles[gol.persona];
            const QList<Goleador> &lista = _t.goleadores(g.id);
            QVERIFY(!lista.isEmpty());
            for (int i = 0; i < lista.size(); ++i) {
                const Goleador &s = lista.at(i);
                // value() gives 0 for a person without goals, so a listed scorer the records do
                // not know fails unless listed with 0.
                QCOMPARE(s.goles, goles.value(s.persona));
                QCOMPARE(s.equipo, _t.persona(s.persona)->equipo);
                if (i > 0) {
                    QVERIFY(s.goles <= lista.at(i - 1).goles);
                    // Scorers share a position exactly when they have the same goals. With 9, 7
                    // and 7, the second and third must have equal positions, different from the
                    // first.
                    QCOMPARE(s.posicion == lista.at(i - 1).posicion,
                             s.goles == lista.at(i - 1).goles);
                }
                // Their season statistics tell the same.
                const auto filas = _t.estadisticas(s.persona);
                // A person can have statistics in more than one group, so the row is found by
                // group before its goals are compared.
                const auto fila =
                    std::find_if(filas.cbegin(), filas.cend(),
                                 [&g](const Estadistica &e) { return e.grupo == g.id; });
                QVERIFY(fila != filas.cend());
                QCOMPARE(fila->goles, s.goles);
            }
            // Nobody left out scored more than the last one listed.
            for (auto it = goles.cbegin(); it != goles.cend(); ++it)
                QVERIFY(it.value() <= lista.last().goles ||
                        std::any_of(lista.cbegin(), lista.cend(),
                                    [&it](const Goleador &s) { return s.persona == it.key(); }));
        }
    }

    // Each row carries a question about a whole season, and season_hasTheCase asks it of _t. A
    // change to the generator that loses one of these special cases then fails under the name of
    // that case.
    void season_hasTheCase_data() {
        QTest::addColumn<Caso>("caso");
        // Turns a question about one match into one about the season: does any match fit? The
        // inner lambda copies f, because the stored Caso is called long after this function has
        // returned. The three helpers below do the same for teams, persons and grounds.
        const auto partidos = [](std::function<bool(const Partido &)> f) -> Caso {
            return [f](const Temporada &t) {
                return std::any_of(t.partidos.cbegin(), t.partidos.cend(), f);
            };
        };
        const auto equipos = [](std::function<bool(const Equipo &)> f) -> Caso {
            return [f](const Temporada &t) {
                return std::any_of(t.equipos.cbegin(), t.equipos.cend(), f);
            };
        };
        const auto personas = [](std::function<bool(const Persona &)> f) -> Caso {
            return [f](const Temporada &t) {
                return std::any_of(t.personas.cbegin(), t.personas.cend(), f);
            };
        };
        const auto campos = [](std::function<bool(const Campo &)> f) -> Caso {
            return [f](const Temporada &t) {
                return std::any_of(t.campos.cbegin(), t.campos.cend(), f);
            };
        };
        using F = Opcional::Forma;

        // Lambdas that look at the season directly are wrapped in Caso by hand, since the type put
        // into the row must be the type of the column.
        QTest::newRow("about a dozen club teams") << Caso([](const Temporada &t) {
            return t.equiposDelClub.size() >= 10 && t.equiposDelClub.size() <= 14;
        });
        QTest::newRow("every age category") << Caso([](const Temporada &t) {
            QSet<QString> categorias;
            for (const QString &id : t.equiposDelClub)
                categorias << t.equipo(id)->categoria;
            // Compares whole sets, so a category too many fails just as a missing one does.
            return categorias == QSet<QString>{u"Senior"_s,  u"Femenino"_s, u"Juvenil"_s,
                                               u"Cadete"_s,  u"Infantil"_s, u"Alevín"_s,
                                               u"Benjamín"_s};
        });
        QTest::newRow("club teams in two competitions") << Caso([](const Temporada &t) {
            return std::count_if(
                       t.equiposDelClub.cbegin(), t.equiposDelClub.cend(),
                       [&t](const QString &id) { return t.equipo(id)->grupos.size() == 2; }) >= 2;
        });
        QTest::newRow("other clubs' teams in league and cup")
            << equipos([](const Equipo &e) { return !e.delClub && e.grupos.size() == 2; });
        // The first matchday is enough, because groups_doubleRoundRobin already requires a rest on
        // every matchday of an odd group.
        QTest::newRow("odd group with a rest") << Caso([](const Temporada &t) {
            return std::any_of(t.grupos.cbegin(), t.grupos.cend(), [](const Grupo &g) {
                return !g.jornadas.first().descansa.isEmpty();
            });
        });
        QTest::newRow("kit of one colour")
            << equipos([](const Equipo &e) { return colores(e.equipacion.camisetaRgb) == 1; });
        QTest::newRow("kit of two colours")
            << equipos([](const Equipo &e) { return colores(e.equipacion.camisetaRgb) == 2; });
        // The three colours are looked for in mediasRgb, while the two rows above read
        // camisetaRgb.
        QTest::newRow("kit of three colours")
            << equipos([](const Equipo &e) { return colores(e.equipacion.mediasRgb) == 3; });
        QTest::newRow("name with a character reference") << Caso([](const Temporada &t) {
            return tieneNombre(t, [](const QString &n) { return n.contains(u"&iacute;"_s); });
        });
        // The ampersand is itself written as a reference. Decoding "&amp;iacute;" once leaves
        // "&iacute;", which needs a second pass.
        QTest::newRow("name escaped twice") << Caso([](const Temporada &t) {
            return tieneNombre(t, [](const QString &n) { return n.contains(u"&amp;"_s); });
        });
        QTest::newRow("numeric reference") << Caso([](const Temporada &t) {
            return tieneNombre(t, [](const QString &n) { return n.contains(u"&#"_s); });
        });
        QTest::newRow("doubled space") << Caso([](const Temporada &t) {
            return tieneNombre(t, [](const QString &n) { return n.contains(u"  "_s); });
        });
        QTest::newRow("doubled double quotes")
            << equipos([](const Equipo &e) { return e.nombre.contains(u"\"\""_s); });
        QTest::newRow("abbreviation with full stops")
            << equipos([](const Equipo &e) { return e.nombre.startsWith(u"C.D. "_s); });
        // Asks for the text as well as the state: an unknown date must come out as zeros, in the
        // usual layout, not as an empty text.
        QTest::newRow("postponed, date unknown") << partidos([](const Partido &p) {
            return p.estado == Estado::Aplazado && p.fechaHora() == u"0000-00-00 00:00:00"_s;
        });
        QTest::newRow("to come, date unknown") << partidos(
            [](const Partido &p) { return p.estado == Estado::Pendiente && !p.fecha.isValid(); });
        // The date is set but the time is not, which keeps this case apart from the row above,
        // where the date itself is missing.
        QTest::newRow("to come, time to be fixed") << partidos([](const Partido &p) {
            return p.estado == Estado::Pendiente && p.fecha.isValid() && !p.hora.isValid();
        });
        QTest::newRow("to come, kick-off fixed") << partidos(
            [](const Partido &p) { return p.estado == Estado::Pendiente && p.hora.isValid(); });
        QTest::newRow("second yellow") << Caso(
            [](const Temporada &t) { return !destacados(t).partidoDobleAmarilla.isEmpty(); });
        QTest::newRow("straight red") << partidos([](const Partido &p) {
            return std::any_of(p.tarjetas.cbegin(), p.tarjetas.cend(),
                               [](const Tarjeta &c) { return c.roja; });
        });
        QTest::newRow("own goal") << partidos([](const Partido &p) {
            return std::any_of(p.goles.cbegin(), p.goles.cend(),
                               [](const Gol &g) { return g.propiaPuerta; });
        });
        // Puts a label on the form of every comment. Length is part of the short label, so an
        // empty comment gives "short0" and one character gives "short1". Only five labels are
        // possible, so a count of 5 means that all of them occur.
        QTest::newRow("goal comment absent, null, empty, one character and text")
            << Caso([](const Temporada &t) {
                   QSet<QString> formas;
                   for (const Partido &p : t.partidos)
                       for (const Gol &g : p.goles)
                           formas << (g.comentario.forma == F::Ausente ? u"absent"_s
                                      : g.comentario.forma == F::Nulo  ? u"null"_s
                                      : g.comentario.texto.size() < 2
                                          ? u"short"_s + QString::number(g.comentario.texto.size())
                                          : u"text"_s);
                   return formas.size() == 5;
               });
        // The type is asked for as well, so a 0 on a line-up entry that is not a player does not
        // satisfy the case.
        QTest::newRow("shirt number 0 in a line-up") << partidos([](const Partido &p) {
            return std::any_of(p.alineacion.cbegin(), p.alineacion.cend(), [](const Alineado &a) {
                return a.dorsal == 0 && a.tipoHumano == u"Jugador"_s;
            });
        });
        QTest::newRow("substitutions")
            << partidos([](const Partido &p) { return p.cambios.size() >= 4; });
        QTest::newRow("finished without match record")
            << partidos([](const Partido &p) { return p.finalizado() && p.acta == Acta::SinActa; });
        QTest::newRow("finished with a line-up of two or fewer") << partidos(
            [](const Partido &p) { return p.finalizado() && p.acta == Acta::SinAlineacion; });
        QTest::newRow("ground with name, address and map") << campos([](const Campo &c) {
            return c.nombre.presente() && c.direccion.presente() && c.mapa.presente();
        });
        // Null and absent are separate forms of a field, so each has its own row here and for the
        // photos below.
        QTest::newRow("ground all null") << campos([](const Campo &c) {
            return c.nombre.forma == F::Nulo && c.direccion.forma == F::Nulo &&
                   c.mapa.forma == F::Nulo;
        });
        QTest::newRow("ground all absent") << campos([](const Campo &c) {
            return c.nombre.forma == F::Ausente && c.direccion.forma == F::Ausente &&
                   c.mapa.forma == F::Ausente;
        });
        QTest::newRow("ground with only a map") << campos([](const Campo &c) {
            return !c.nombre.presente() && !c.direccion.presente() && c.mapa.presente();
        });
        QTest::newRow("adult with a photo") << personas(
            [](const Persona &p) { return p.foto.presente() && p.fechaNacimiento.year() < 2000; });
        // Born after 2010, against before 2000 in the row above. Anyone born from 2000 to 2010
        // satisfies neither, which leaves a clear gap between the two cases.
        QTest::newRow("minor with a photo address") << personas(
            [](const Persona &p) { return p.foto.presente() && p.fechaNacimiento.year() > 2010; });
        QTest::newRow("photo null")
            << personas([](const Persona &p) { return p.foto.forma == F::Nulo; });
        QTest::newRow("photo absent")
            << personas([](const Persona &p) { return p.foto.forma == F::Ausente; });
        // A date and time such as "0000-00-00 00:00:00" is 10 + 1 + 8 = 19 characters long; a date
        // alone would be 10.
        QTest::newRow("birth date with a time")
            << personas([](const Persona &p) { return p.nacimiento.size() == 19; });
        // The two types may belong to different people, so they are gathered over the whole season
        // instead of being asked of one person.
        QTest::newRow("staff: coach and delegate") << Caso([](const Temporada &t) {
            QSet<QString> tipos;
            for (const Persona &p : t.personas)
                tipos << p.tipoHumano;
            return tipos.contains(u"Entrenador"_s) && tipos.contains(u"Delegado"_s);
        });
    }

    void season_hasTheCase() {
        QFETCH(Caso, caso);
        QVERIFY(caso(_t));
    }

    // destacados() picks ids out of the season as examples of special cases. Each id is looked up
    // again here, to see that it really shows what its field promises.
    void highlights_matchTheirCase() {
        const Destacados d = destacados(_t);
        QCOMPARE(_t.equipo(d.equipoDosCompeticiones)->grupos.size(), 2);
        QVERIFY(_t.equipo(d.equipoDosCompeticiones)->delClub);
        QVERIFY(!_t.equipo(d.equipoRival)->delClub);
        const Partido *doble = _t.partido(d.partidoDobleAmarilla);
        // Counts all the player's cards in that match, so a further red entry beside the two
        // yellows would fail.
        QCOMPARE(
            std::count_if(doble->tarjetas.cbegin(), doble->tarjetas.cend(),
                          [&d](const Tarjeta &c) { return c.persona == d.jugadorDobleAmarilla; }),
            2);
        QCOMPARE(_t.partido(d.partidoSinActa)->acta, Acta::SinActa);
        QCOMPARE(_t.partido(d.partidoSinAlineacion)->acta, Acta::SinAlineacion);
        QCOMPARE(_t.partido(d.partidoAplazado)->estado, Estado::Aplazado);
        QVERIFY(!_t.partido(d.partidoHoraPorFijar)->hora.isValid());
        QVERIFY(_t.persona(d.adultoConFoto)->foto.presente());
        QVERIFY(_t.persona(d.menorConFoto)->fechaNacimiento.year() > 2010);
        QVERIFY(!_t.persona(d.tecnico)->esJugador);
        // Staff have no playing statistics, so the list must be empty.
        QVERIFY(_t.estadisticas(d.tecnico).isEmpty());
    }

    // Each row gives a request body, the parameter to ask for and the value expected.
    void form_readsTheAppsBodies_data() {
        QTest::addColumn<QByteArray>("cuerpo");
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("valor");
        QTest::newRow("plain") << QByteArray("param_id_equipo=123") << u"param_id_equipo"_s
                               << u"123"_s;
        QTest::newRow("second of two") << QByteArray("param_id_equipo=123&param_id_grupo=45")
                                       << u"param_id_grupo"_s << u"45"_s;
        QTest::newRow("matchday first")
            << QByteArray("param_jornada=7&param_id_grupo=45") << u"param_jornada"_s << u"7"_s;
        // This row and the next two give the same blank before the number in three spellings:
        // plain, as %20 and as a plus sign. The value must come out as 999 each time.
        QTest::newRow("blank after =")
            << QByteArray("param_id_partido= 999") << u"param_id_partido"_s << u"999"_s;
        QTest::newRow("blank percent-encoded")
            << QByteArray("param_id_partido=%20999") << u"param_id_partido"_s << u"999"_s;
        QTest::newRow("blank as plus")
            << QByteArray("param_id_partido=+999") << u"param_id_partido"_s << u"999"_s;
        // %37 is the character 7, so digits have to be decoded too.
        QTest::newRow("percent-encoded digits")
            << QByteArray("param_id_jugador=%37%37") << u"param_id_jugador"_s << u"77"_s;
        QTest::newRow("trailing newline")
            << QByteArray("param_id_jugador=77\r\n") << u"param_id_jugador"_s << u"77"_s;
        // A parameter that is not there gives an empty value. QString compares null and empty as
        // equal, so the test does not tell the two apart.
        QTest::newRow("missing") << QByteArray("param_id_grupo=45") << u"param_id_equipo"_s
                                 << QString();
        QTest::newRow("no equals sign")
            << QByteArray("param_id_equipo") << u"param_id_equipo"_s << QString();
        QTest::newRow("repeated keeps the last")
            << QByteArray("param_id_grupo=1&param_id_grupo=2") << u"param_id_grupo"_s << u"2"_s;
    }

    void form_readsTheAppsBodies() {
        QFETCH(QByteArray, cuerpo);
        QFETCH(QString, nombre);
        QFETCH(QString, valor);
        QCOMPARE(Formulario::lee(cuerpo).valor(nombre), valor);
    }

    // Accepted texts are compared with what the parsed fault writes back, so these rows check
    // reading and writing together.
    void fault_parsesItsText_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("leido"); // empty when it must be refused
        QTest::newRow("status") << u"endpoint=classification,status=500"_s
                                << u"endpoint=classification,status=500"_s;
        // The blank after the comma is accepted when read and gone when written back.
        QTest::newRow("drop") << u"endpoint=team, drop"_s << u"endpoint=team,drop"_s;
        QTest::newRow("delay") << u"endpoint=results,delay-ms=3000"_s
                               << u"endpoint=results,delay-ms=3000"_s;
        QTest::newRow("garbage") << u"endpoint=scorers,body=garbage"_s
                                 << u"endpoint=scorers,body=garbage"_s;
        QTest::newRow("bad charset")
            << u"endpoint=player2,bad-charset"_s << u"endpoint=player2,bad-charset"_s;
        // Combines most of the items in one text and expects them back in the same order, with
        // none lost.
        QTest::newRow("everything")
            << u"endpoint=*,id=42,status=503,delay-ms=10,cut,body=truncated,charset=latin1,times=2"_s
            << u"endpoint=*,id=42,status=503,delay-ms=10,cut,body=truncated,charset=latin1,times=2"_s;
        QTest::newRow("club and images") << u"endpoint=club,hang"_s << u"endpoint=club,hang"_s;
        QTest::newRow("no endpoint") << u"status=500"_s << QString();
        // Only "team" is an endpoint, as the drop row shows. A near miss is refused, not matched
        // by its beginning.
        QTest::newRow("unknown endpoint") << u"endpoint=teams,status=500"_s << QString();
        QTest::newRow("status out of range") << u"endpoint=team,status=42"_s << QString();
        QTest::newRow("negative delay") << u"endpoint=team,delay-ms=-5"_s << QString();
        QTest::newRow("unknown body") << u"endpoint=team,body=nonsense"_s << QString();
        QTest::newRow("unknown item") << u"endpoint=team,explode"_s << QString();
        // A fault that applies zero times is refused, while times=2 is accepted above.
        QTest::newRow("times zero") << u"endpoint=team,times=0"_s << QString();
    }

    void fault_parsesItsText() {
        QFETCH(QString, texto);
        QFETCH(QString, leido);
        QString error;
        const auto f = Fallo::lee(texto, &error);
        // An empty expected text means refusal, so having a value and expecting one must agree. A
        // refused text must also leave a message in error.
        QCOMPARE(f.has_value(), !leido.isEmpty());
        if (f)
            QCOMPARE(f->texto(), leido);
        else
            QVERIFY(!error.isEmpty());
    }

private:
    // Filled by initTestCase and shared by the tests that follow. A test that changed it would
    // affect those after it.
    Temporada _t;
};

// Runs the tests with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestTemporada)
#include "test_temporada.moc"
