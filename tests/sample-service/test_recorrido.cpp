// The sample service over HTTP, walked as the app walks it: the club's teams, every team and
// group, every matchday, the matches of the club's teams and of each group's last matchday, and
// the people of the club's squads and of those matches' records. Replies must have the shapes the
// app reads and their identifiers must link up. (The season test checks every match.)
#include "clientehttp.h"
#include "hiloservidor.h"

#include <QElapsedTimer>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QRegularExpression digitos(u"^[0-9]+$"_s);
// Checks the shape, not the calendar: "0000-00-00 00:00:00" passes, and the results need it to,
// for past matches that were not played.
const QRegularExpression fechaHora(u"^[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}$"_s);
const QRegularExpression nacimiento(u"^[0-9]{4}-[0-9]{2}-[0-9]{2}( 00:00:00)?$"_s);
// One to three colours in capital hex digits, parted by slashes, such as "#FF0000/#FFFFFF".
const QRegularExpression colores(u"^#[0-9A-F]{6}(/#[0-9A-F]{6}){0,2}$"_s);

// A match as the results list it.
struct Linea {
    // Results stay as the text the service sent, so later steps compare them without conversion;
    // "-1" stands for no result. The group and the matchday come from the request, not from the
    // reply.
    QString grupo, local, visitante, resultadoLocal, resultadoVisitante, fecha;
    int jornada = 0;
};

} // namespace

class TestRecorrido final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        // The client needs the address the server thread reports, so it is built only once that is
        // known. An empty address fails here, and Qt Test then skips the test functions.
        _base = _hilo.arranca();
        QVERIFY(!_base.isEmpty());
        _http = std::make_unique<ClienteHttp>(_base);
    }

    // Each step leaves maps the next ones read, so the order is fixed: groups give the teams,
    // teams give squads and trajectories, matchdays give the matches, and matches give the people
    // to ask for. Failures are gathered in `_problemas` and reported together at the end, which
    // lets one run show several of them.
    void walkAsTheApp_everythingLinks() {
        QElapsedTimer reloj;
        reloj.start();
        recorreClub();
        // A failed check inside recorreClub() leaves only that method, not this one. Stopping here
        // keeps the later steps from running over an empty club.
        QVERIFY(!_cmpnom.isEmpty());
        recorreGrupos();
        recorreEquipos();
        recorreJornadas();
        enlazaTrayectorias();
        recorrePartidos();
        recorrePersonas();
        recorreImagenes();

        // The season must actually contain what the app has to cope with.
        comprueba(_sinActa > 0, u"no finished match answers matchRecord with 404"_s);
        comprueba(_alineacionCorta > 0, u"no finished match has a line-up of two or fewer"_s);
        comprueba(_dobleAmarilla > 0, u"no player booked twice in a match"_s);
        comprueba(_descansos > 0, u"no team rests on a matchday"_s);
        qInfo("walked %d requests in %lld ms", _peticiones, reloj.elapsed());
        // Shows at most 25 problems, since one wrong reply can set off many others.
        QVERIFY2(_problemas.isEmpty(), qPrintable(_problemas.mid(0, 25).join(u'\n')));
    }

    void unknownIds_answerAsTheService_data() {
        QTest::addColumn<QString>("endpoint");
        QTest::addColumn<QByteArray>("cuerpo");
        QTest::addColumn<QByteArray>("respuesta");
        const QByteArray vacio = R"({"datos":[]})";
        // The walk runs before this test and fills the map. When this test runs alone the map is
        // empty, and firstKey() must not be called on it, so the group is then left blank.
        const QByteArray grupo = _cmpnom.isEmpty() ? QByteArray() : _cmpnom.firstKey().toUtf8();
        QTest::newRow("team") << u"team"_s << QByteArray("param_id_equipo=1") << vacio;
        QTest::newRow("trajectory")
            << u"teamTrajectory"_s << QByteArray("param_id_equipo=1") << vacio;
        QTest::newRow("team classification")
            << u"teamClassification"_s << QByteArray("param_id_equipo=1&param_id_grupo=2") << vacio;
        QTest::newRow("classification")
            << u"classification"_s << QByteArray("param_id_grupo=2") << vacio;
        // The one endpoint here whose answer for an unknown group is not an empty list: `datos` is
        // the text "0".
        QTest::newRow("last matchday") << u"lastMatchDay"_s << QByteArray("param_id_grupo=2")
                                       << QByteArray(R"({"datos":"0"})");
        QTest::newRow("results") << u"results"_s << QByteArray("param_jornada=1&param_id_grupo=2")
                                 << vacio;
        // The group is a real one when the walk has run, so this row and the next try a bad
        // matchday alone, not an unknown group.
        QTest::newRow("matchday 0")
            << u"results"_s << QByteArray("param_jornada=0&param_id_grupo=" + grupo) << vacio;
        QTest::newRow("matchday not a number")
            << u"results"_s << QByteArray("param_jornada=x&param_id_grupo=" + grupo) << vacio;
        QTest::newRow("dates") << u"matchDayDates"_s << QByteArray("param_id_grupo=2") << vacio;
        QTest::newRow("scorers") << u"scorers"_s << QByteArray("param_id_grupo=2") << vacio;
        // The space before the id is deliberate: recorrePartidos() sends match ids in the same
        // form.
        QTest::newRow("preview") << u"preview"_s << QByteArray("param_id_partido= 1") << vacio;
        QTest::newRow("line-up") << u"lineUp"_s << QByteArray("param_id_partido= 1") << vacio;
        QTest::newRow("match record")
            << u"matchRecord"_s << QByteArray("param_id_partido= 1") << vacio;
        QTest::newRow("person") << u"player2"_s << QByteArray("param_id_jugador=1") << vacio;
        QTest::newRow("no parameters") << u"team"_s << QByteArray() << vacio;
        // The results list a resting team under match id "-1", so a client could ask for it; the
        // answer must be the same as for an unknown match.
        QTest::newRow("the rest is no match")
            << u"preview"_s << QByteArray("param_id_partido= -1") << vacio;
    }

    // An unknown id is not an HTTP error: the status stays 200 and the body says there is nothing.
    // The body is compared byte for byte, so even a change of spacing in the JSON fails.
    void unknownIds_answerAsTheService() {
        QFETCH(QString, endpoint);
        QFETCH(QByteArray, cuerpo);
        QFETCH(QByteArray, respuesta);
        const RespuestaHttp r = _http->post(u"/federacion/"_s + endpoint, cuerpo);
        QCOMPARE(r.error, QNetworkReply::NoError);
        QCOMPARE(r.estado, 200);
        QCOMPARE(r.tipo, QByteArray("application/json; charset=utf-8"));
        QCOMPARE(r.cuerpo, respuesta);
    }

    void outsideTheService_notFound_data() {
        QTest::addColumn<QString>("metodo");
        QTest::addColumn<QString>("ruta");
        QTest::addColumn<int>("estado");
        QTest::newRow("unknown endpoint") << u"POST"_s << u"/federacion/teams"_s << 404;
        QTest::newRow("endpoint by GET") << u"GET"_s << u"/federacion/team"_s << 404;
        QTest::newRow("unknown path") << u"GET"_s << u"/"_s << 404;
        QTest::newRow("crest of nobody") << u"GET"_s << u"/img/escudo/1.png"_s << 404;
        QTest::newRow("crest not png") << u"GET"_s << u"/img/escudo/104208.jpg"_s << 404;
        QTest::newRow("photo of nobody") << u"GET"_s << u"/img/foto/1.png"_s << 404;
        // The exception among these rows: another club's number is still answered, with status 200
        // and an empty bare array.
        QTest::newRow("other club") << u"POST"_s << u"/velmor/velmor.php?club=2"_s << 200;
    }

    void outsideTheService_notFound() {
        QFETCH(QString, metodo);
        QFETCH(QString, ruta);
        QFETCH(int, estado);
        const RespuestaHttp r =
            metodo == u"GET"_s ? _http->get(ruta) : _http->post(ruta, QByteArray());
        // Only the status is compared, not the client's error, because Qt's network classes report
        // a 404 as an error too and here it is the expected answer.
        QCOMPARE(r.estado, estado);
        if (estado == 200)
            QCOMPARE(r.cuerpo, QByteArray("[]"));
    }

private:
    // A person as the squad lists them.
    struct Miembro {
        // `esJugador` keeps the squad's text, "1" for a player and "0" for staff.
        QString equipo, nombre, esJugador;
    };
    // One row of a group's scorers, held until the person's own statistics have been read and the
    // two goal counts can be compared.
    struct Goleador {
        QString grupo, persona;
        int goles;
    };
    // What the group replies said, for the later steps.
    struct Grupo {
        // The keys also serve as the list of the group's teams, against which scorers and
        // matchdays are checked.
        QMap<QString, int> posicion; // team -> position in the standings
        // The last matchday as the service gives it, while `jornadas` counts the whole calendar.
        // Matchdays above `ultima` are still to come and must have no results.
        int ultima = 0;
        int jornadas = 0;
    };

    // Notes the failure and goes on, unlike QVERIFY, which would leave the calling method. It
    // hands the condition back so that callers can skip what makes no sense after a failure.
    bool comprueba(bool cierto, const QString &que) {
        if (!cierto)
            _problemas << que;
        return cierto;
    }

    static PeticionHttp federacion(const QString &endpoint, const QByteArray &cuerpo) {
        return {u"/federacion/"_s + endpoint, cuerpo};
    }

    // Callers match replies to requests by position, so this relies on the replies coming back in
    // the order of the list. It also keeps the count of requests; calls that go straight to
    // `_http` add to it themselves.
    QList<RespuestaHttp> envia(const QList<PeticionHttp> &peticiones) {
        _peticiones += int(peticiones.size());
        return _http->posts(peticiones);
    }

    // `datos` of a 200 JSON reply, checking the status and the declared type.
    QJsonValue datos(const RespuestaHttp &r, const QString &que) {
        // After a bad status there is nothing to read, so an undefined value is returned. Callers
        // turn that into an empty array or object, and their own checks may then add further
        // problems for the same reply.
        if (!comprueba(r.error == QNetworkReply::NoError && r.estado == 200,
                       que + u": status "_s + QString::number(r.estado)))
            return {};
        // A wrong type is noted but the body is still read, so its contents get checked as well.
        comprueba(r.tipo == "application/json; charset=utf-8", que + u": Content-Type"_s);
        const QJsonDocument doc = r.json();
        comprueba(doc.isObject() && doc.object().contains(u"datos"_s), que + u": no datos"_s);
        return doc.object().value(u"datos"_s);
    }

    // The members must be JSON text; `patron`, when given, must match them.
    bool textos(const QJsonObject &o, const QStringList &claves, const QString &que,
                const QRegularExpression *patron = nullptr) {
        // Stops at the first bad member. An absent one reads as undefined and fails as "not text",
        // and so does a bare JSON number: 7 is refused where "7" is wanted.
        for (const QString &k : claves) {
            const QJsonValue v = o.value(k);
            if (!comprueba(v.isString(), que + u": "_s + k + u" is not text"_s))
                return false;
            if (patron && !comprueba(patron->match(v.toString()).hasMatch(),
                                     que + u": "_s + k + u" = "_s + v.toString()))
                return false;
        }
        return true;
    }

    bool opcional(const QJsonObject &o, const QString &clave, const QString &que) {
        const QJsonValue v = o.value(clave);
        // An absent member reads as undefined, so all three permitted forms have to be named; a
        // number or an object fails.
        return comprueba(v.isUndefined() || v.isNull() || v.isString(),
                         que + u": "_s + clave + u" neither text, null nor absent"_s);
    }

    // Fills `_delClub` and `_cmpnom`, from which the rest of the walk starts. The reply is a bare
    // array without `datos`, so it is read directly instead of through datos().
    void recorreClub() {
        ++_peticiones;
        const RespuestaHttp r = _http->post(u"/velmor/velmor.php?club=1057"_s, QByteArray());
        QCOMPARE(r.estado, 200);
        QCOMPARE(r.tipo, QByteArray("application/json; charset=utf-8"));
        const QJsonArray equipos = r.json().array();
        QVERIFY(equipos.size() >= 10);
        for (const QJsonValue &v : equipos) {
            const QJsonObject e = v.toObject();
            textos(e, {u"id_equipo"_s}, u"club"_s, &digitos);
            textos(e, {u"nombre"_s}, u"club"_s);
            _delClub << e.value(u"id_equipo"_s).toString();
            const QJsonArray cmps = e.value(u"competiciones"_s).toArray();
            comprueba(!cmps.isEmpty(), u"club team without competitions"_s);
            for (const QJsonValue &c : cmps) {
                textos(c.toObject(), {u"id_grupo"_s}, u"club"_s, &digitos);
                textos(c.toObject(), {u"cmpnom"_s}, u"club"_s);
                // Keyed by group, so two club teams in one group leave a single entry and the
                // group is walked once.
                _cmpnom.insert(c[u"id_grupo"_s].toString(), c[u"cmpnom"_s].toString());
            }
        }
    }

    // Sends four requests per group in one batch. The replies are read back in the order of the
    // endpoint list, over the same sorted keys, so adding or moving an endpoint means changing the
    // reads below too.
    void recorreGrupos() {
        QList<PeticionHttp> peticiones;
        for (const QString &g : _cmpnom.keys())
            for (const QString &endpoint :
                 {u"classification"_s, u"lastMatchDay"_s, u"matchDayDates"_s, u"scorers"_s})
                peticiones << federacion(endpoint, "param_id_grupo=" + g.toUtf8());
        const QList<RespuestaHttp> r = envia(peticiones);
        qsizetype i = 0;
        for (const QString &g : _cmpnom.keys()) {
            const QString que = u"group "_s + g;
            Grupo &grupo = _grupos[g];
            // Has to come before scorers(), which looks up each scorer's team in the positions
            // filled here.
            standings(datos(r.at(i++), que).toArray(), que, grupo);
            const QString ultima = datos(r.at(i++), que).toString();
            comprueba(digitos.match(ultima).hasMatch(), que + u": lastMatchDay"_s);
            grupo.ultima = ultima.toInt();
            const QJsonArray jornadas = datos(r.at(i++), que).toArray();
            grupo.jornadas = int(jornadas.size());
            // Some matchdays must be played and at least one must remain: with 30 in the calendar,
            // `ultima` may run from 1 to 29.
            comprueba(grupo.ultima >= 1 && grupo.ultima < grupo.jornadas,
                      que + u": last matchday out of range"_s);
            static const QRegularExpression dia(u"^[0-9]{2}/[0-9]{2}/[0-9]{4}$"_s);
            for (int j = 0; j < jornadas.size(); ++j) {
                textos(jornadas.at(j).toObject(), {u"fecha"_s}, que, &dia);
                // Matchdays count from 1 and come as text, so index 0 must hold "1"; the number 1
                // would not be equal.
                comprueba(jornadas.at(j)[u"jornada"_s] == QString::number(j + 1),
                          que + u": matchdays"_s);
            }
            scorers(datos(r.at(i++), que).toArray(), que, g, grupo);
        }
    }

    // Checks that one group's table agrees with itself and stores each team's position and name
    // for the later steps.
    void standings(const QJsonArray &tabla, const QString &que, Grupo &grupo) {
        comprueba(tabla.size() >= 12 && tabla.size() <= 18, que + u": group size"_s);
        int golesFavor = 0, golesContra = 0;
        for (int i = 0; i < tabla.size(); ++i) {
            const QJsonObject f = tabla.at(i).toObject();
            // A row with unreadable figures is left out altogether, since the sums below would
            // mean nothing. The digits pattern has no sign, so negative values are refused as
            // well.
            if (!textos(f,
                        {u"id_equipo"_s, u"posicion"_s, u"puntos"_s, u"jugados"_s, u"ganados"_s,
                         u"perdidos"_s, u"goles_a_favor"_s, u"goles_en_contra"_s},
                        que, &digitos) ||
                !textos(f, {u"nombre_equipo"_s}, que))
                continue;
            const auto n = [&f](const char16_t *k) {
                return f.value(QStringView(k)).toString().toInt();
            };
            comprueba(n(u"posicion") == i + 1, que + u": positions out of order"_s);
            // Draws are not read from the row but derived: 10 played, 6 won and 2 lost leave 2
            // drawn, which must give 3 * 6 + 2 = 20 points. A negative count means that the wins
            // and losses exceed the matches.
            const int empatados = n(u"jugados") - n(u"ganados") - n(u"perdidos");
            comprueba(empatados >= 0 && n(u"puntos") == 3 * n(u"ganados") + empatados,
                      que + u": points do not follow wins and draws"_s);
            golesFavor += n(u"goles_a_favor");
            golesContra += n(u"goles_en_contra");
            const QString equipo = f.value(u"id_equipo"_s).toString();
            grupo.posicion.insert(equipo, n(u"posicion"));
            _nombreEquipo.insert(equipo, f.value(u"nombre_equipo"_s).toString());
        }
        // Every goal for one team is a goal against another of the same group, so over the whole
        // table both sums must be equal.
        comprueba(golesFavor == golesContra, que + u": goals for and against differ"_s);
    }

    void scorers(const QJsonArray &lista, const QString &que, const QString &g,
                 const Grupo &grupo) {
        comprueba(!lista.isEmpty(), que + u": no scorers"_s);
        // A starting bound above any expected tally, so that the first row passes. After it the
        // goals may stay level or fall, but not rise: 12, 9, 9, 4 is in order.
        int anterior = 1000;
        for (const QJsonValue &v : lista) {
            const QJsonObject s = v.toObject();
            textos(s, {u"posicion"_s, u"goles"_s, u"id_jugador"_s}, que, &digitos);
            textos(s, {u"nombre_jugador"_s, u"nombre_equipo"_s}, que);
            const int goles = s.value(u"goles"_s).toString().toInt();
            comprueba(goles <= anterior && goles > 0, que + u": scorers out of order"_s);
            anterior = goles;
            // The team id has not been checked as text before this; an absent one becomes an empty
            // string, which is not in the standings, and so fails here.
            comprueba(grupo.posicion.contains(s.value(u"id_equipo"_s).toString()),
                      que + u": scorer of a team outside the group"_s);
            _goleadores.append({g, s.value(u"id_jugador"_s).toString(), goles});
        }
    }

    // Every team of every standings answers team, teamTrajectory and teamClassification, and its
    // position per matchday ends where the standings put it.
    void recorreEquipos() {
        QStringList equipos;
        QList<std::pair<QString, QString>> enGrupo;
        for (auto g = _grupos.cbegin(); g != _grupos.cend(); ++g) {
            for (const QString &e : g->posicion.keys()) {
                // A team may stand in several groups. Its squad and trajectory are asked for once,
                // its classification once for each group it is in.
                if (!equipos.contains(e))
                    equipos << e;
                enGrupo.append({e, g.key()});
            }
        }
        // The batch has two parts: a pair of requests per team, then one request per team and
        // group. With 3 teams and 4 pairings, replies 0 to 5 belong to the teams and 6 to 9 to the
        // pairings, which is how `i` moves below.
        QList<PeticionHttp> peticiones;
        for (const QString &e : std::as_const(equipos)) {
            peticiones << federacion(u"team"_s, "param_id_equipo=" + e.toUtf8());
            peticiones << federacion(u"teamTrajectory"_s, "param_id_equipo=" + e.toUtf8());
        }
        for (const auto &[e, g] : std::as_const(enGrupo))
            peticiones << federacion(u"teamClassification"_s, "param_id_equipo=" + e.toUtf8() +
                                                                  "&param_id_grupo=" + g.toUtf8());
        const QList<RespuestaHttp> r = envia(peticiones);
        qsizetype i = 0;
        for (const QString &e : std::as_const(equipos)) {
            equipo(e, datos(r.at(i), u"team "_s + e)[0].toObject());
            trayectoria(e, datos(r.at(i + 1), u"trajectory "_s + e).toArray());
            i += 2;
        }
        for (const auto &[e, g] : std::as_const(enGrupo)) {
            const QString que = u"team "_s + e + u" in group "_s + g;
            const QJsonArray progreso = datos(r.at(i++), que).toArray();
            // There must be one position per matchday up to the last: an `ultima` of 12 wants 12
            // rows, "1" to "12". With another length the last row would not be the current
            // position, so the rest is skipped.
            if (!comprueba(progreso.size() == _grupos.value(g).ultima,
                           que + u": teamClassification length"_s))
                continue;
            for (int j = 0; j < progreso.size(); ++j) {
                textos(progreso.at(j).toObject(), {u"jornada"_s, u"posicion"_s}, que, &digitos);
                comprueba(progreso.at(j)[u"jornada"_s] == QString::number(j + 1),
                          que + u": teamClassification matchdays"_s);
            }
            // Two endpoints tell the same fact: the position after the latest matchday must be the
            // one in the standings.
            comprueba(progreso.last()[u"posicion"_s] ==
                          QString::number(_grupos.value(g).posicion.value(e)),
                      que + u": ends elsewhere than in the standings"_s);
        }
    }

    // Checks one team's sheet and records its squad in two forms: per person in `_plantillas` and
    // per team in `_plantillaDe`. The name is compared with the one standings() stored, so the
    // groups must have been read first.
    void equipo(const QString &id, const QJsonObject &e) {
        const QString que = u"team "_s + id;
        textos(e,
               {u"nombre_equipo"_s, u"competicion"_s, u"fase"_s, u"grupo"_s, u"camiseta"_s,
                u"pantalon"_s, u"medias"_s},
               que);
        textos(e, {u"camiseta_rgb"_s, u"pantalon_rgb"_s, u"medias_rgb"_s}, que, &colores);
        comprueba(e.value(u"nombre_equipo"_s) == _nombreEquipo.value(id),
                  que + u": named differently in the standings"_s);
        QSet<QString> plantilla;
        for (const QJsonValue &v : e.value(u"plantilla"_s).toArray()) {
            const QJsonObject m = v.toObject();
            textos(m, {u"id_jugador"_s}, que, &digitos);
            textos(m, {u"nombre_jugador"_s}, que);
            comprueba(m.value(u"es_jugador"_s) == u"1"_s || m.value(u"es_jugador"_s) == u"0"_s,
                      que + u": es_jugador"_s);
            const QString persona = m.value(u"id_jugador"_s).toString();
            plantilla << persona;
            // Holds one entry per person, so if two squads list the same id, the later one stays.
            // `_plantillaDe` keeps each squad whole, and the line-ups are checked against that.
            _plantillas.insert(persona, {id, m.value(u"nombre_jugador"_s).toString(),
                                         m.value(u"es_jugador"_s).toString()});
        }
        // Counts different people, staff included; an id listed twice counts once.
        comprueba(plantilla.size() >= 10, que + u": squad too small"_s);
        _plantillaDe.insert(id, plantilla);
    }

    void trayectoria(const QString &id, const QJsonArray &partidos) {
        const QString que = u"trajectory of "_s + id;
        comprueba(!partidos.isEmpty(), que + u" is empty"_s);
        for (const QJsonValue &v : partidos) {
            const QJsonObject p = v.toObject();
            textos(p, {u"id_partido"_s, u"jornada"_s, u"id_local"_s, u"id_visitante"_s}, que,
                   &digitos);
            textos(p, {u"fecha"_s}, que, &fechaHora);
            textos(p,
                   {u"nombre_competicion"_s, u"nombre_local"_s, u"nombre_visitante"_s,
                    u"resultado_local"_s, u"resultado_visitante"_s},
                   que);
            comprueba(p.value(u"id_local"_s) == id || p.value(u"id_visitante"_s) == id,
                      que + u": lists a match of others"_s);
            // Filed under the team and then under the match id, so a match between two walked
            // teams is stored twice, once from each side. enlazaTrayectorias() relies on that.
            _trayectorias[id].insert(p.value(u"id_partido"_s).toString(), p);
        }
    }

    void recorreJornadas() {
        QList<PeticionHttp> peticiones;
        // Goes over the whole calendar, not just up to `ultima`, so that matches still to come are
        // checked too.
        for (auto g = _grupos.cbegin(); g != _grupos.cend(); ++g)
            for (int j = 1; j <= g->jornadas; ++j)
                peticiones << federacion(u"results"_s, "param_jornada=" + QByteArray::number(j) +
                                                           "&param_id_grupo=" + g.key().toUtf8());
        const QList<RespuestaHttp> r = envia(peticiones);
        qsizetype i = 0;
        for (auto g = _grupos.cbegin(); g != _grupos.cend(); ++g) {
            for (int j = 1; j <= g->jornadas; ++j) {
                const QString que = u"group "_s + g.key() + u" matchday "_s + QString::number(j);
                jornada(datos(r.at(i++), que).toArray(), que, g.key(), j, *g);
            }
        }
    }

    // Checks one matchday of a group and stores its matches in `_partidos` for the steps that
    // follow. `juegan` gathers the teams met on the way, to be compared with the standings at the
    // end.
    void jornada(const QJsonArray &lista, const QString &que, const QString &g, int numero,
                 const Grupo &grupo) {
        QSet<QString> juegan;
        for (const QJsonValue &v : lista) {
            const QJsonObject p = v.toObject();
            textos(p,
                   {u"id_partido"_s, u"fecha"_s, u"id_local"_s, u"nombre_local"_s,
                    u"resultado_local"_s, u"id_visitante"_s, u"nombre_visitante"_s,
                    u"resultado_visitante"_s},
                   que);
            const QString id = p.value(u"id_partido"_s).toString();
            juegan << p.value(u"id_local"_s).toString();
            // A rest is listed like a match with id "-1" whose home side is the resting team. That
            // team is therefore counted first, and the entry is then left before the away side,
            // the date pattern and the result are looked at.
            if (id == u"-1"_s) {
                ++_descansos;
                continue;
            }
            juegan << p.value(u"id_visitante"_s).toString();
            const Linea l{g,
                          p.value(u"id_local"_s).toString(),
                          p.value(u"id_visitante"_s).toString(),
                          p.value(u"resultado_local"_s).toString(),
                          p.value(u"resultado_visitante"_s).toString(),
                          p.value(u"fecha"_s).toString(),
                          numero};
            textos(p, {u"fecha"_s}, que, &fechaHora);
            // Three rules follow. Both results are there or neither is; a result needs a matchday
            // up to `ultima`; and an unplayed match up to `ultima` must have the zero date. With
            // `ultima` at 12, "-1" on matchday 13 may have any date, but on matchday 9 it needs
            // "0000-00-00".
            const bool jugado = l.resultadoLocal != u"-1"_s;
            comprueba(jugado == (l.resultadoVisitante != u"-1"_s), que + u": half a result"_s);
            comprueba(!jugado || numero <= grupo.ultima, que + u": a result in the future"_s);
            comprueba(jugado || numero > grupo.ultima || l.fecha.startsWith(u"0000-00-00"_s),
                      que + u": unplayed past match with a date"_s);
            _partidos.insert(id, l);
        }
        const QStringList equipos = grupo.posicion.keys();
        // Resting teams are in the set too, so it must equal the group's teams exactly; a team
        // left out, or one from another group, makes the two differ.
        comprueba(QSet<QString>(equipos.cbegin(), equipos.cend()) == juegan,
                  que + u": not every team is listed once"_s);
    }

    // Every match of the results is in both teams' trajectories, with the same result and date.
    void enlazaTrayectorias() {
        qsizetype enTrayectorias = 0;
        for (const auto &partidos : std::as_const(_trayectorias))
            enTrayectorias += partidos.size();
        // Each match belongs to two trajectories, so 100 matches need 200 entries. This catches a
        // match that is only in a trajectory, which the loop below would not meet, as it goes over
        // the results.
        comprueba(enTrayectorias == 2 * _partidos.size(),
                  u"trajectories and results list different matches"_s);
        for (auto it = _partidos.cbegin(); it != _partidos.cend(); ++it) {
            for (const QString &equipo : {it->local, it->visitante}) {
                // A match missing from the trajectory gives an empty object, whose undefined
                // members equal none of the texts, so it is reported as differing.
                const QJsonObject t = _trayectorias.value(equipo).value(it.key());
                comprueba(t.value(u"resultado_local"_s) == it->resultadoLocal &&
                              t.value(u"resultado_visitante"_s) == it->resultadoVisitante &&
                              t.value(u"fecha"_s) == it->fecha &&
                              t.value(u"jornada"_s) == QString::number(it->jornada),
                          u"match "_s + it.key() + u" differs in the trajectory of "_s + equipo);
                // The app lists a team's matches by the competition name before its "-".
                const QString nombre = t.value(u"nombre_competicion"_s).toString();
                // The name must be exactly the one the club's reply gave for that group, as a
                // small difference would part the team from its matches.
                comprueba(nombre == _cmpnom.value(it->grupo),
                          u"match "_s + it.key() + u": competition named differently"_s);
            }
        }
    }

    // Works in three batches, each chosen from the answers to the one before: previews tell which
    // matches are finished, those are asked for their line-ups, and those with a usable line-up
    // are asked for their record.
    void recorrePartidos() {
        QStringList ids;
        // Takes the club's matches from the whole season, but for other teams only the last
        // matchday of their group, which keeps the number of requests down.
        for (auto it = _partidos.cbegin(); it != _partidos.cend(); ++it)
            if (_delClub.contains(it->local) || _delClub.contains(it->visitante) ||
                it->jornada == _grupos.value(it->grupo).ultima)
                ids << it.key();
        const auto cuerpo = [](const QString &id) -> QByteArray {
            return "param_id_partido= " + id.toUtf8();
        };
        QList<PeticionHttp> peticiones;
        for (const QString &id : ids)
            peticiones << federacion(u"preview"_s, cuerpo(id));
        const QList<RespuestaHttp> previas = envia(peticiones);
        QStringList finalizados;
        for (qsizetype i = 0; i < ids.size(); ++i)
            if (previa(ids.at(i), datos(previas.at(i), u"preview "_s + ids.at(i))[0].toObject()))
                finalizados << ids.at(i);

        peticiones.clear();
        for (const QString &id : std::as_const(finalizados))
            peticiones << federacion(u"lineUp"_s, cuerpo(id));
        const QList<RespuestaHttp> alineaciones = envia(peticiones);
        QStringList conActa;
        QList<QHash<QString, QString>> equipoDe; // person -> team, per match with a record
        for (qsizetype i = 0; i < finalizados.size(); ++i) {
            const QString &id = finalizados.at(i);
            QHash<QString, QString> equipos =
                alineacion(id, datos(alineaciones.at(i), u"lineUp "_s + id).toArray());
            // With two people or fewer there is no real line-up to check a record against, and its
            // goals and cards would all seem to name strangers. The match is counted and its
            // record is not asked for.
            if (equipos.size() <= 2) {
                ++_alineacionCorta;
                continue;
            }
            // Both lists grow together, so index `i` means the same match in each and in the
            // replies to the third batch.
            conActa << id;
            equipoDe << equipos;
        }

        peticiones.clear();
        for (const QString &id : std::as_const(conActa))
            peticiones << federacion(u"matchRecord"_s, cuerpo(id));
        const QList<RespuestaHttp> actas = envia(peticiones);
        for (qsizetype i = 0; i < conActa.size(); ++i) {
            // A missing record is a legitimate answer for a finished match. It has to be caught
            // before datos(), which would note the status as a problem.
            if (actas.at(i).estado == 404) {
                ++_sinActa;
                continue;
            }
            const QString &id = conActa.at(i);
            acta(id, datos(actas.at(i), u"matchRecord "_s + id)[0].toObject(), equipoDe.at(i));
        }
    }

    // Whether the match is finished, as the preview says.
    bool previa(const QString &id, const QJsonObject &p) {
        const QString que = u"match "_s + id;
        // The ids come from the keys of `_partidos`, so this finds an existing match and does not
        // insert an empty one.
        const Linea &l = _partidos[id];
        textos(p,
               {u"nombre_local"_s, u"nombre_visitante"_s, u"estado_partido"_s, u"fecha"_s,
                u"hora"_s, u"imagen_local"_s, u"imagen_visitante"_s},
               que);
        comprueba(p.value(u"id_local"_s) == l.local && p.value(u"id_visitante"_s) == l.visitante,
                  que + u": preview's teams"_s);
        comprueba(p.value(u"nombre_local"_s) == _nombreEquipo.value(l.local),
                  que + u": preview's home name"_s);
        // The address must be absolute and begin with the one this server was started on, so that
        // a client can fetch it as it stands.
        comprueba(p.value(u"imagen_local"_s).toString() ==
                      _base + u"/img/escudo/"_s + l.local + u".png"_s,
                  que + u": crest address"_s);
        for (const QString &k : {u"nombre_estadio"_s, u"direccion"_s, u"google_maps"_s})
            opcional(p, k, que);
        if (p.value(u"google_maps"_s).isString())
            comprueba(
                p.value(u"google_maps"_s).toString().startsWith(u"https://maps.google.com/?q="_s),
                que + u": map address"_s);
        const bool finalizado = p.value(u"estado_partido"_s) == u"Finalizado"_s;
        // The preview's state and the result in the matchday list come from different endpoints
        // and must tell the same story, in both directions.
        comprueba(finalizado == (l.resultadoLocal != u"-1"_s),
                  que + u": finished but no result, or the other way round"_s);
        return finalizado;
    }

    // Returns person -> team for one match. The caller judges by its size whether the line-up is
    // usable, and acta() then uses it to place everyone whom the record names.
    QHash<QString, QString> alineacion(const QString &id, const QJsonArray &lista) {
        const QString que = u"line-up of "_s + id;
        const Linea &l = _partidos[id];
        QHash<QString, QString> equipoDe;
        for (const QJsonValue &v : lista) {
            const QJsonObject a = v.toObject();
            textos(a, {u"id_jugador"_s, u"id_equipo"_s, u"dorsal"_s}, que, &digitos);
            textos(a,
                   {u"nombre_jugador"_s, u"tipo_humano"_s, u"titular"_s, u"es_capitan"_s,
                    u"es_portero"_s},
                   que);
            const QString persona = a.value(u"id_jugador"_s).toString();
            const QString equipo = a.value(u"id_equipo"_s).toString();
            comprueba(equipo == l.local || equipo == l.visitante, que + u": team"_s);
            // Looks in the squad of the team that the line-up names, so a person listed for the
            // wrong side fails even if the other team has them.
            comprueba(_plantillaDe.value(equipo).contains(persona),
                      que + u": "_s + persona + u" is not in the squad"_s);
            // "Jugador" and a squad entry of "1" must go together, and so must any other type and
            // a different entry. Someone in no squad has an empty entry and thus counts as staff
            // here.
            comprueba((a.value(u"tipo_humano"_s) == u"Jugador"_s) ==
                          (_plantillas.value(persona).esJugador == u"1"_s),
                      que + u": player or staff differs from the squad"_s);
            equipoDe.insert(persona, equipo);
        }
        return equipoDe;
    }

    // Every goal, card and substitution names someone of the line-up, and the goals add up.
    void acta(const QString &id, const QJsonObject &acta, const QHash<QString, QString> &equipoDe) {
        const QString que = u"match record of "_s + id;
        const Linea &l = _partidos[id];
        // Home goals at 0, away goals at 1.
        int goles[2] = {0, 0};
        for (const QJsonValue &v : acta.value(u"goles"_s).toArray()) {
            const QJsonObject g = v.toObject();
            textos(g, {u"minuto"_s, u"dorsal"_s}, que, &digitos);
            opcional(g, u"comentario"_s, que);
            comprueba(equipoDe.contains(g.value(u"id_jugador"_s).toString()),
                      que + u": scorer not in the line-up"_s);
            _nombrados << g.value(u"id_jugador"_s).toString();
            const QString equipo = g.value(u"id_equipo"_s).toString();
            // The goal's side need only be one of the two teams; it is not compared with the
            // scorer's own team, as is done for cards. A goal credited to the opponents therefore
            // passes.
            comprueba(equipo == l.local || equipo == l.visitante, que + u": goal's side"_s);
            ++goles[equipo == l.local ? 0 : 1];
        }
        // Compared as text, so the result must be written plainly: two goals match "2" but not
        // "02". An empty record fits only a match that ended "0" to "0".
        comprueba(QString::number(goles[0]) == l.resultadoLocal &&
                      QString::number(goles[1]) == l.resultadoVisitante,
                  que + u": goals do not add up to the result"_s);
        QHash<QString, int> amarillas;
        for (const QJsonValue &v : acta.value(u"amonestaciones"_s).toArray()) {
            const QJsonObject c = v.toObject();
            const QString persona = c.value(u"id_jugador"_s).toString();
            textos(c, {u"minuto"_s, u"dorsal"_s}, que, &digitos);
            comprueba(equipoDe.contains(persona),
                      que + u": card for "_s + persona + u" who is not in the line-up"_s);
            _nombrados << persona;
            comprueba(c.value(u"id_equipo"_s) == equipoDe.value(persona), que + u": card's side"_s);
            const QString tipo = c.value(u"tipo"_s).toString();
            comprueba(tipo == u"Tarjeta Amarilla"_s || tipo == u"Tarjeta Roja"_s,
                      que + u": card type "_s + tipo);
            // The count rises for yellow cards alone, and testing for exactly 2 counts a person
            // once per match, at the second booking.
            if (tipo == u"Tarjeta Amarilla"_s && ++amarillas[persona] == 2)
                ++_dobleAmarilla;
        }
        for (const QJsonValue &v : acta.value(u"sustituciones"_s).toArray()) {
            const QJsonObject c = v.toObject();
            textos(c, {u"minuto"_s, u"dorsal_entrante"_s, u"dorsal_saliente"_s}, que, &digitos);
            textos(c, {u"nombre_entrante"_s, u"nombre_saliente"_s}, que);
            for (const QString &k : {u"id_entrante"_s, u"id_saliente"_s}) {
                comprueba(equipoDe.contains(c.value(k).toString()),
                          que + u": substitution of someone not in the line-up"_s);
                _nombrados << c.value(k).toString();
            }
            // Whoever comes on must belong to the team of whoever goes off; each being in the
            // line-up does not show that by itself.
            comprueba(equipoDe.value(c.value(u"id_entrante"_s).toString()) ==
                          equipoDe.value(c.value(u"id_saliente"_s).toString()),
                      que + u": substitution across teams"_s);
        }
    }

    // Asks for the club's people and for everyone named in goals, cards, substitutions and
    // scorers. Scorers have to be added to `_nombrados` before the ids are picked, or those from
    // other clubs might be left out.
    void recorrePersonas() {
        for (const auto &[grupo, persona, goles] : std::as_const(_goleadores))
            _nombrados << persona;
        QStringList ids;
        // Goes over the squads, so each person asked for has a squad entry with which persona()
        // can compare the reply.
        for (auto it = _plantillas.cbegin(); it != _plantillas.cend(); ++it)
            if (_delClub.contains(it->equipo) || _nombrados.contains(it.key()))
                ids << it.key();
        // A guard against a walk that found hardly anything: with few names the checks below would
        // pass without proving much.
        comprueba(_nombrados.size() > 100, u"few people in the match records"_s);
        QList<PeticionHttp> peticiones;
        for (const QString &id : ids)
            peticiones << federacion(u"player2"_s, "param_id_jugador=" + id.toUtf8());
        const QList<RespuestaHttp> r = envia(peticiones);
        for (qsizetype i = 0; i < ids.size(); ++i)
            persona(ids.at(i), datos(r.at(i), u"person "_s + ids.at(i)).toObject());
        // Scorers' goals are their season statistics' goals in that group.
        for (const auto &[grupo, persona, goles] : std::as_const(_goleadores))
            comprueba(_golesPorGrupo.value(persona + u'/' + grupo, -1) == goles,
                      u"scorer "_s + persona + u" has other goals in his statistics"_s);
    }

    // Checks one person's reply against the squad entry and files the goals per group, which
    // recorrePersonas() then compares with the scorers' lists.
    void persona(const QString &id, const QJsonObject &p) {
        const QString que = u"person "_s + id;
        const Miembro &m = _plantillas[id];
        textos(p, {u"fecha_nacimiento"_s}, que, &nacimiento);
        comprueba(p.value(u"nombre"_s) == m.nombre, que + u": name differs from the squad's"_s);
        opcional(p, u"url_foto"_s, que);
        if (p.value(u"url_foto"_s).isString()) {
            comprueba(p.value(u"url_foto"_s).toString() == _base + u"/img/foto/"_s + id + u".png"_s,
                      que + u": photo address"_s);
            // Keeps at most 30 photos, since recorreImagenes() fetches them one after another.
            if (_fotos.size() < 30)
                _fotos << p.value(u"url_foto"_s).toString();
        }
        comprueba(p.value(u"estadisticas"_s).isArray(), que + u": no statistics"_s);
        const QJsonArray filas = p.value(u"estadisticas"_s).toArray();
        // Staff must still have the array, but an empty one. Returning here keeps them from the
        // rule for players, who need at least one row.
        if (m.esJugador != u"1"_s) {
            comprueba(filas.isEmpty(), que + u": statistics for staff"_s);
            return;
        }
        comprueba(!filas.isEmpty(), que + u": a player without statistics"_s);
        for (const QJsonValue &v : filas) {
            textos(v.toObject(), {u"goles"_s, u"amarillas"_s, u"dobles_amarillas"_s, u"rojas"_s},
                   que, &digitos);
            // The key joins person and group, such as "57/12", because a player may have goals in
            // several groups and each scorers' list counts its own alone.
            _golesPorGrupo.insert(id + u'/' + v[u"id_grupo"_s].toString(),
                                  v[u"goles"_s].toString().toInt());
        }
    }

    // Fetches the photos gathered by persona() and the crest of every team in the standings, not
    // just the club's.
    void recorreImagenes() {
        QStringList urls = _fotos;
        for (const QString &equipo : _nombreEquipo.keys())
            urls << _base + u"/img/escudo/"_s + equipo + u".png"_s;
        for (const QString &url : std::as_const(urls)) {
            ++_peticiones;
            // The client takes paths, so the server's address is cut from the front of the URL.
            const RespuestaHttp r = _http->get(url.mid(_base.size()));
            // The image is decoded as well, because a correct status and type would not reveal a
            // broken or empty body.
            comprueba(r.estado == 200 && r.tipo == "image/png" &&
                          !QImage::fromData(r.cuerpo, "PNG").isNull(),
                      url + u": not a PNG"_s);
        }
    }

    // Declared before `_http`, so it is destroyed after it: the client is gone before the server
    // thread it talks to.
    HiloServidor _hilo;
    QString _base;
    std::unique_ptr<ClienteHttp> _http;
    QStringList _problemas;
    int _peticiones = 0;

    QSet<QString> _delClub;         // the club's teams
    QMap<QString, QString> _cmpnom; // group -> the club's name for its competition
    QMap<QString, Grupo> _grupos;
    // Team -> name as the standings give it; the team sheets and the previews are held against it.
    QHash<QString, QString> _nombreEquipo;
    QHash<QString, QSet<QString>> _plantillaDe;
    QMap<QString, Miembro> _plantillas; // person -> where the squad lists them
    // Team -> match id -> the match as that team's trajectory lists it.
    QHash<QString, QHash<QString, QJsonObject>> _trayectorias;
    QMap<QString, Linea> _partidos;
    QList<Goleador> _goleadores;
    QSet<QString> _nombrados; // people in goals, cards, substitutions and scorers
    // "person/group" -> goals, from the person's own statistics.
    QHash<QString, int> _golesPorGrupo;
    QStringList _fotos;
    // How often the walk met each special case; walkAsTheApp_everythingLinks() wants all four
    // above zero.
    int _sinActa = 0, _alineacionCorta = 0, _dobleAmarilla = 0, _descansos = 0;
};

QTEST_MAIN(TestRecorrido)
#include "test_recorrido.moc"
