/*
 * Builds one made-up season from a seed and a day. A single Generador fills grounds and clubs,
 * creates teams with their squads, puts them in groups, then schedules every group and at last
 * plays the rounds up to the day. All of it gathers in one Temporada, whose lists refer to each
 * other by id, with hash tables from id to position. Adding, dropping or reordering a draw changes
 * what follows for the same seed.
 */
#include "generador.h"

#include "actas.h"
#include "azar.h"
#include "calendario.h"
#include "nombres.h"

#include <QHash>
#include <QSet>

using namespace Qt::StringLiterals;

namespace muestra {

namespace {

// Code compares the address of a Categoria with those of senior, femenino and juvenil, so hand
// these constants on by reference or pointer; a copy would count as another category.
struct Categoria {
    QString nombre;
    bool futbol7;
    bool mujeres;
    int nacidosDesde, nacidosHasta;
    int jugadoresMin, jugadoresMax;
    // A Sunday in each category below; Saturday matches are dated one day earlier than their
    // round.
    QDate primeraJornada;
    Reglas reglas;
    QStringList horasSabado, horasDomingo;
    bool sinDorsales; // young teams often leave shirt numbers out
};

// Must stay above the categories, which copy these lists at start-up: constants in one file are
// initialised from top to bottom.
const QStringList tarde = {u"16:00"_s, u"16:30"_s, u"17:00"_s, u"17:30"_s, u"18:00"_s};
const QStringList manana = {u"10:00"_s, u"10:30"_s, u"11:00"_s, u"11:30"_s, u"12:00"_s};

const Categoria senior{u"Senior"_s,
                       false,
                       false,
                       1987,
                       2006,
                       19,
                       23,
                       QDate(2024, 9, 15),
                       Reglas{90, false, 1.35, 2.2},
                       tarde,
                       {u"11:30"_s, u"12:00"_s, u"17:00"_s},
                       false};
const Categoria femenino{u"Femenino"_s,
                         false,
                         true,
                         1990,
                         2007,
                         18,
                         21,
                         QDate(2024, 9, 22),
                         Reglas{90, false, 1.5, 1.2},
                         {u"16:00"_s, u"18:00"_s},
                         {u"12:00"_s, u"16:30"_s},
                         false};
const Categoria juvenil{u"Juvenil"_s,
                        false,
                        false,
                        2006,
                        2008,
                        18,
                        22,
                        QDate(2024, 9, 22),
                        Reglas{90, false, 1.6, 1.8},
                        tarde,
                        {u"10:30"_s, u"11:00"_s, u"12:00"_s},
                        false};
const Categoria cadete{
    u"Cadete"_s, false,  false, 2009, 2010, 18, 21, QDate(2024, 9, 29), Reglas{80, false, 1.7, 1.4},
    manana,      manana, false};
const Categoria infantil{u"Infantil"_s,
                         false,
                         false,
                         2011,
                         2012,
                         17,
                         20,
                         QDate(2024, 9, 29),
                         Reglas{70, false, 1.8, 0.9},
                         manana,
                         manana,
                         true};
const Categoria alevin{u"Alevín"_s,
                       true,
                       false,
                       2013,
                       2014,
                       10,
                       13,
                       QDate(2024, 10, 6),
                       Reglas{50, true, 2.6, 0.2},
                       manana,
                       {u"10:00"_s},
                       true};
const Categoria benjamin{u"Benjamín"_s,
                         true,
                         false,
                         2015,
                         2016,
                         9,
                         12,
                         QDate(2024, 10, 6),
                         Reglas{50, true, 3.0, 0.1},
                         manana,
                         {u"10:00"_s},
                         true};

struct DefGrupo {
    QString competicion, fase, grupo;
    int equipos;
    // A cup takes rivals from the league drawn before it, so list a team's league first.
    bool copa;
    bool conFiliales; // second-level groups, where other clubs field their B teams
};

struct DefEquipo {
    QString nombreClub;
    QString nombreFederacion;
    const Categoria *categoria;
    double fuerza;
    QList<DefGrupo> grupos;
};

const QString regular = u"Fase Regular"_s;

// The club's teams, in the order the club lists them.
const QList<DefEquipo> equiposBurnaleda = {
    {u"Burnaleda CF"_s,
     u"Burnaleda C.F."_s,
     &senior,
     1.25,
     {{u"Primera Regional"_s, regular, u"Grupo 2"_s, 16, false, false},
      {u"Copa Regional Aficionados"_s, u"Fase de Grupos"_s, u"Grupo 3"_s, 12, true, false}}},
    {u"Burnaleda CF B"_s,
     u"Burnaleda C.F. B"_s,
     &senior,
     0.95,
     {{u"Segunda Regional"_s, regular, u"Grupo 5"_s, 13, false, true}}},
    {u"Burnaleda CF Femenino"_s,
     u"Burnaleda C.F."_s,
     &femenino,
     1.3,
     {{u"Liga Regional Femenina"_s, regular, u"Grupo 1"_s, 12, false, false},
      {u"Copa Delegación Femenina"_s, u"Fase Previa"_s, u"Grupo Único"_s, 12, true, false}}},
    {u"Burnaleda CF Juvenil A"_s,
     u"Burnaleda C.F."_s,
     &juvenil,
     1.15,
     {{u"Juvenil Primera Regional"_s, regular, u"Grupo 3"_s, 16, false, false},
      {u"Copa Juvenil Provincial"_s, u"Fase de Grupos"_s, u"Grupo 2"_s, 12, true, false}}},
    {u"Burnaleda CF Juvenil B"_s,
     u"Burnaleda C.F. B"_s,
     &juvenil,
     0.9,
     {{u"Juvenil Segunda Regional"_s, regular, u"Grupo 7"_s, 14, false, true}}},
    {u"Burnaleda CF Cadete A"_s,
     u"Burnaleda C.F."_s,
     &cadete,
     1.2,
     {{u"Cadete Primera Regional"_s, regular, u"Grupo 1"_s, 18, false, false}}},
    {u"Burnaleda CF Cadete B"_s,
     u"Burnaleda C.F. B"_s,
     &cadete,
     1.0,
     {{u"Cadete Segunda Regional"_s, regular, u"Grupo 4"_s, 15, false, true}}},
    {u"Burnaleda CF Infantil A"_s,
     u"Burnaleda C.F."_s,
     &infantil,
     1.1,
     {{u"Infantil Primera Regional"_s, regular, u"Grupo 2"_s, 14, false, false}}},
    {u"Burnaleda CF Infantil B"_s,
     u"Burnaleda C.F. B"_s,
     &infantil,
     0.9,
     {{u"Infantil Segunda Regional"_s, regular, u"Grupo 6"_s, 12, false, true}}},
    {u"Burnaleda CF Alevín A"_s,
     u"Burnaleda C.F."_s,
     &alevin,
     1.3,
     {{u"Alevín Fútbol 7 Primera"_s, regular, u"Grupo 1"_s, 12, false, false}}},
    {u"Burnaleda CF Alevín B"_s,
     u"Burnaleda C.F. B"_s,
     &alevin,
     0.8,
     {{u"Alevín Fútbol 7 Segunda"_s, regular, u"Grupo 5"_s, 12, false, true}}},
    {u"Burnaleda CF Benjamín"_s,
     u"Burnaleda C.F."_s,
     &benjamin,
     1.0,
     {{u"Benjamín Fútbol 7"_s, regular, u"Grupo 8"_s, 12, false, false}}},
};

// The day the fixed season stands at; another day moves the whole calendar by whole weeks.
const QDate hoyFijo(2025, 2, 13);

struct Club {
    QString nombre; // as the federation stores it
    QString pueblo;
    Equipacion equipacion;
    int campo;
};

// One object serves for one season, as genera moves _t out. Members are initialised in the order
// declared, so _azar must stay above _ids, and _hoy above _desplazamiento.
class Generador final {
public:
    // The shift runs from Monday to Monday, so it is a multiple of 7 and keeps weekdays: 13
    // February 2025 counts from the 10th and 20 February from the 17th, which gives 7.
    Generador(std::uint64_t semilla, QDate hoy)
        : _azar(semilla), _hoy(hoy.isValid() ? hoy : hoyFijo),
          _desplazamiento(lunesDe(hoyFijo).daysTo(lunesDe(_hoy))) {}

    Temporada genera();

private:
    // Adds at least one before use, so ids of one kind rise and do not repeat; the counters hold
    // the last number given, and the first team's falls in 104201 to 104225.
    QString nuevoId(int &contador, int saltoMaximo) {
        contador += _ids.entero(1, saltoMaximo);
        return QString::number(contador);
    }
    int nuevoCampo(const QString &pueblo);
    Equipo &nuevoEquipo(int club, const QString &nombre, const Categoria &cat, double fuerza);
    void creaPlantilla(Equipo &equipo, const Categoria &cat);
    Persona nuevaPersona(const Equipo &equipo, const Categoria &cat, bool jugador, bool mujer);
    Grupo &nuevoGrupo(const DefGrupo &def, const Categoria &cat);
    void anadeAGrupo(Grupo &grupo, const QString &equipo);
    void programa(Grupo &grupo, const Categoria &cat);
    void juega(Grupo &grupo, const Categoria &cat);
    Plantilla plantilla(const QString &equipo) const;

    static QDate lunesDe(QDate d) { return d.addDays(1 - d.dayOfWeek()); }

    Azar _azar;
    QDate _hoy;
    qint64 _desplazamiento;
    Azar _ids = _azar.rama();
    Temporada _t;
    QList<Club> _clubes; // 0 is Burnaleda
    // Position of each team in _t.equipos; it stays right only while teams are appended and not
    // removed or reordered. _personas works alike.
    QHash<QString, qsizetype> _equipos;
    QHash<QString, qsizetype> _personas;
    QHash<QString, QSet<int>> _clubesPorCategoria; // a club fields one team per category here
    int _sigEquipo = 104200, _sigPersona = 561000, _sigGrupo = 21800, _sigPartido = 3410000;
};

// Appends a rival's ground and returns its position. Burnaleda's two grounds must be in the list
// already, as genera counts on them being 0 and 1.
int Generador::nuevoCampo(const QString &pueblo) {
    static const QStringList vias = {u"Calle"_s, u"Avenida"_s, u"Camino"_s, u"Paseo"_s};
    static const QStringList calles = {
        u"de la Estación"_s, u"del Parque"_s,         u"de los Deportes"_s, u"Real"_s,
        u"del Río"_s,        u"de la Constitución"_s, u"de Andalucía"_s,    u"del Ejido"_s};
    Campo c;
    const int tipo = _azar.entero(0, 2);
    c.nombre = Opcional::de(tipo == 0   ? u"Campo Municipal de "_s + pueblo
                            : tipo == 1 ? u"Polideportivo Municipal de "_s + pueblo
                                        : u"Estadio Municipal "_s +
                                              nombrePersona(_azar, false).section(u' ', 0, 0));
    // Two draws make one five-digit number: 41 and 27 give 41027.
    c.direccion = Opcional::de(_azar.elige(vias) + u' ' + _azar.elige(calles) + u", s/n, " +
                               QString::number(_azar.entero(10, 52) * 1000 + _azar.entero(1, 999))
                                   .rightJustified(5, u'0') +
                               u' ' + pueblo);
    const double lat = 36.6 + _azar.real() * 2.0;
    const double lon = -6.4 + _azar.real() * 3.2;
    c.mapa = Opcional::de(u"https://maps.google.com/?q="_s + QString::number(lat, 'f', 6) + u',' +
                          QString::number(lon, 'f', 6));
    // Not every club has told the federation where it plays.
    const double p = _azar.real();
    // One draw picks at most one kind of gap. The limits are cumulative, so the order of the tests
    // matters: 0.12 fails the first two and clears name and address but keeps the map. The bands
    // are 6, 4, 5, 7 and 8 in 100, which leaves 70 complete.
    if (p < 0.06) {
        c.nombre = c.direccion = c.mapa = Opcional::nulo();
    } else if (p < 0.10) {
        c.nombre = c.direccion = c.mapa = {};
    } else if (p < 0.15) {
        c.nombre = c.direccion = {};
    } else if (p < 0.22) {
        c.direccion = c.mapa = Opcional::nulo();
    } else if (p < 0.30) {
        c.mapa = {};
    }
    _t.campos.append(c);
    return int(_t.campos.size()) - 1;
}

// The team must have its id by now, as the person keeps it. The caller stores the result; nothing
// is added to the season here.
Persona Generador::nuevaPersona(const Equipo &equipo, const Categoria &cat, bool jugador,
                                bool mujer) {
    Persona p;
    p.id = nuevoId(_sigPersona, 9);
    p.nombre = conRarezas(nombrePersona(_azar, mujer), _azar);
    p.equipo = equipo.id;
    p.esJugador = jugador;
    int desde = jugador ? cat.nacidosDesde : 1962;
    int hasta = jugador ? cat.nacidosHasta : 1996;
    if (jugador && &cat == &senior && _azar.probabilidad(0.05))
        desde = hasta = 2007; // a youngster already playing with the first team
    // For a youngster both years are 2007, so the offset goes up to 364 days.
    const QDate inicio(desde, 1, 1);
    p.fechaNacimiento = inicio.addDays(_azar.entero(0, int(inicio.daysTo(QDate(hasta, 12, 31)))));
    p.nacimiento = p.fechaNacimiento.toString(u"yyyy-MM-dd"_s);
    if (_azar.probabilidad(0.08))
        p.nacimiento += u" 00:00:00"_s;
    // Three forms of a photo field: an empty text, null, or the untouched default. Players split
    // 65, 15 and 20 in 100, staff 50, 25 and 25.
    const double f = _azar.real();
    if (f < (jugador ? 0.65 : 0.5))
        p.foto = Opcional::de({});
    else if (f < (jugador ? 0.8 : 0.75))
        p.foto = Opcional::nulo();
    return p;
}

void Generador::creaPlantilla(Equipo &equipo, const Categoria &cat) {
    const int n = _azar.entero(cat.jugadoresMin, cat.jugadoresMax);
    // Numbers 2 to n + 6 without 13 are n + 4, enough for n - 2 outfield players: a squad of 20
    // has 24 for 18. In eleven-a-side teams 1 and 13 go to the goalkeepers.
    QList<int> dorsales;
    for (int d = 2; d <= n + 6; ++d)
        if (d != 13)
            dorsales.append(d);
    _azar.baraja(dorsales);
    // Players 0 and 1 are the goalkeepers, so the captain is an outfield player.
    const int capitan = _azar.entero(2, n - 1);
    for (int i = 0; i < n; ++i) {
        Persona p = nuevaPersona(equipo, cat, true, cat.mujeres);
        p.tipoHumano = u"Jugador"_s;
        p.portero = i < 2;
        // Drawn for goalkeepers too, who ignore it; skipping it would shift the later draws.
        const double puesto = _azar.real();
        p.demarcacion = p.portero       ? u"Portero"_s
                        : puesto < 0.35 ? u"Defensa"_s
                        : puesto < 0.7  ? u"Centrocampista"_s
                                        : u"Delantero"_s;
        p.dorsal = i == 0 ? 1 : i == 1 ? (cat.futbol7 ? 12 : 13) : dorsales.at(i - 2);
        if (cat.sinDorsales && _azar.probabilidad(0.2))
            p.dorsal = 0;
        p.capitan = i == capitan;
        equipo.plantilla.append(p.id);
        // The size before the append is the position the person will take, so the insert comes
        // first.
        _personas.insert(p.id, _t.personas.size());
        _t.personas.append(p);
    }
    QStringList cargos{u"Entrenador"_s};
    // In seven-a-side teams && stops before the draw, so no random number is used up.
    if (!cat.futbol7 && _azar.probabilidad(0.5))
        cargos.append(u"Segundo Entrenador"_s);
    if (_azar.probabilidad(0.85))
        cargos.append(u"Delegado"_s);
    if (&cat == &senior && _azar.probabilidad(0.3))
        cargos.append(u"Preparador Físico"_s);
    for (const QString &cargo : cargos) {
        Persona p = nuevaPersona(equipo, cat, false, _azar.probabilidad(cat.mujeres ? 0.5 : 0.15));
        p.tipoHumano = cargo;
        equipo.plantilla.append(p.id);
        _personas.insert(p.id, _t.personas.size());
        _t.personas.append(p);
    }
}

// The reference points into _t.equipos and holds only until the next team is appended, when the
// list may move its storage.
Equipo &Generador::nuevoEquipo(int club, const QString &nombre, const Categoria &cat,
                               double fuerza) {
    Equipo e;
    e.id = nuevoId(_sigEquipo, 25);
    e.nombre = nombre;
    e.club = club;
    e.categoria = cat.nombre;
    e.equipacion = _clubes.at(club).equipacion;
    e.campo = _clubes.at(club).campo;
    e.fuerza = fuerza;
    const bool sabado = cat.futbol7 || _azar.probabilidad(0.5);
    e.diaLocal = sabado ? u"sabado"_s : u"domingo"_s;
    e.horaLocal =
        QTime::fromString(_azar.elige(sabado ? cat.horasSabado : cat.horasDomingo), u"HH:mm"_s);
    // Needs the id, which each person copies, and comes before the append, which copies the
    // finished team.
    creaPlantilla(e, cat);
    _equipos.insert(e.id, _t.equipos.size());
    _t.equipos.append(e);
    return _t.equipos.last();
}

Grupo &Generador::nuevoGrupo(const DefGrupo &def, const Categoria &cat) {
    Grupo g;
    g.id = nuevoId(_sigGrupo, 40);
    g.competicion = def.competicion;
    g.fase = def.fase;
    g.grupo = def.grupo;
    g.categoria = cat.nombre;
    g.copa = def.copa;
    g.futbol7 = cat.futbol7;
    g.duracion = cat.reglas.duracion;
    _t.grupos.append(g);
    return _t.grupos.last();
}

// Links team and group both ways. The team must be registered: an unknown id looks up as 0, the
// first team.
void Generador::anadeAGrupo(Grupo &grupo, const QString &equipo) {
    grupo.equipos.append(equipo);
    _t.equipos[_equipos.value(equipo)].grupos.append(grupo.id);
}

void Generador::programa(Grupo &grupo, const Categoria &cat) {
    QList<int> orden;
    for (int i = 0; i < grupo.equipos.size(); ++i)
        orden.append(i);
    // The pairings below are positions in orden, whose values are places in grupo.equipos; the
    // shuffle keeps the order of joining, Burnaleda first, from settling the fixtures.
    _azar.baraja(orden);
    const auto rondas = todosContraTodos(int(grupo.equipos.size()), !grupo.copa);
    // Leagues start on a Sunday with a step of 7, cups on a Wednesday, 9 October 2024, with 14; a
    // shift in whole weeks keeps both weekdays.
    const QList<QDate> fechas =
        grupo.copa
            ? fechasJornadas(QDate(2024, 10, 9).addDays(_desplazamiento), int(rondas.size()), 14)
            : fechasJornadas(cat.primeraJornada.addDays(_desplazamiento), int(rondas.size()), 7);
    static const QStringList horasCopa = {u"19:30"_s, u"20:00"_s, u"20:30"_s, u"21:00"_s};

    for (int r = 0; r < rondas.size(); ++r) {
        Jornada j;
        j.numero = r + 1;
        j.fecha = fechas.at(r);
        QList<bool> juega(grupo.equipos.size(), false);
        for (const auto &[l, v] : rondas.at(r)) {
            Partido p;
            p.id = nuevoId(_sigPartido, 3);
            p.grupo = grupo.id;
            p.jornada = j.numero;
            p.local = grupo.equipos.at(orden.at(l));
            p.visitante = grupo.equipos.at(orden.at(v));
            juega[orden.at(l)] = juega[orden.at(v)] = true;
            const Equipo &casa = _t.equipos.at(_equipos.value(p.local));
            if (grupo.copa) {
                p.fecha = j.fecha;
                p.hora = QTime::fromString(_azar.elige(horasCopa), u"HH:mm"_s);
            } else if (_azar.probabilidad(0.1)) {
                // Moved to the other day of the weekend by agreement.
                const bool sabado = casa.diaLocal != u"sabado"_s;
                // j.fecha is the Sunday: for a home team that plays on Saturdays, the round of 22
                // September 2024 moves from the 21st to the 22nd, at an hour from the Sunday list.
                p.fecha = sabado ? j.fecha.addDays(-1) : j.fecha;
                p.hora = QTime::fromString(_azar.elige(sabado ? cat.horasSabado : cat.horasDomingo),
                                           u"HH:mm"_s);
            } else {
                p.fecha = casa.diaLocal == u"sabado"_s ? j.fecha.addDays(-1) : j.fecha;
                p.hora = casa.horaLocal;
            }
            j.partidos.append(p.id);
            _t.partidos.append(p);
        }
        // A team without a match has the bye. With an odd number, as in the groups of 13 and 15,
        // somebody is left over in each round.
        for (int i = 0; i < juega.size(); ++i)
            if (!juega.at(i))
                j.descansa = grupo.equipos.at(i);
        grupo.jornadas.append(j);
    }
}

// Holds pointers into _t.personas, so nobody may be added to that list while the result is in use;
// juega runs when all squads exist.
Plantilla Generador::plantilla(const QString &id) const {
    const Equipo &e = _t.equipos.at(_equipos.value(id));
    Plantilla pl;
    pl.equipo = id;
    pl.fuerza = e.fuerza;
    for (const QString &p : e.plantilla) {
        const Persona *per = &_t.personas.at(_personas.value(p));
        (per->esJugador ? pl.jugadores : pl.tecnicos).append(per);
    }
    return pl;
}

// Rounds must come in date order: the last one played sets ultimaJornada, which decides how the
// later ones are treated.
void Generador::juega(Grupo &grupo, const Categoria &cat) {
    QHash<QString, qsizetype> indice;
    for (qsizetype i = 0; i < _t.partidos.size(); ++i)
        if (_t.partidos.at(i).grupo == grupo.id)
            indice.insert(_t.partidos.at(i).id, i);

    for (const Jornada &j : grupo.jornadas) {
        // The round's date decides, not the match's: on Saturday 15 February 2025 the round of
        // Sunday the 16th is unplayed, its Saturday matches included.
        const bool jugada = j.fecha <= _hoy;
        if (jugada)
            grupo.ultimaJornada = j.numero;
        for (const QString &id : j.partidos) {
            Partido &p = _t.partidos[indice.value(id)];
            // A postponed match loses day and hour, yet its round still counts as the last one
            // played.
            if (jugada && _azar.probabilidad(0.015)) {
                p.estado = Estado::Aplazado; // waiting for a new date
                p.fecha = {};
                p.hora = {};
            } else if (jugada) {
                juegaPartido(p, plantilla(p.local), plantilla(p.visitante), cat.reglas, _azar);
            } else if (j.numero > grupo.ultimaJornada + 2) {
                // Further ahead the kick-off time is not fixed yet, now and then not even the day.
                p.hora = {};
                // After round 20, say, 21 and 22 keep their hours; from 23 on they are cleared,
                // and about 4 in 100 matches lose the day too.
                if (_azar.probabilidad(0.04))
                    p.fecha = {};
            }
        }
    }
}

// The order of the steps is fixed: Burnaleda's grounds and club take the first positions, the
// other clubs follow, and teams and groups are complete before scheduling starts.
Temporada Generador::genera() {
    _t.idClub = u"1057"_s;
    _t.nombreClub = u"Burnaleda CF"_s;
    _t.hoy = _hoy;

    // Burnaleda plays at two grounds of its own.
    Campo estadio{Opcional::de(u"Estadio Municipal de Burnaleda"_s),
                  Opcional::de(u"Avenida de la Constitución, s/n, 41927 Burnaleda"_s),
                  Opcional::de(u"https://maps.google.com/?q=37.411200,-5.987100"_s)};
    Campo ciudad{Opcional::de(u"Ciudad Deportiva Burnaleda - Campo 2"_s),
                 Opcional::de(u"Camino de los Huertos, 14, 41927 Burnaleda"_s), Opcional::nulo()};
    _t.campos = {estadio, ciudad};
    const Equipacion verdiblanca{
        u"Verde y blanca a rayas"_s,   u"#1B7A3A/#FFFFFF"_s,        u"Blanco"_s, u"#FFFFFF"_s,
        u"Verdes, blancas y negras"_s, u"#1B7A3A/#FFFFFF/#000000"_s};
    _clubes.append({u"Burnaleda C.F."_s, u"Burnaleda"_s, verdiblanca, 0});
    for (const QString &pueblo : pueblos(_azar)) {
        Club c;
        c.pueblo = pueblo;
        c.nombre = conRarezas(nombreClubRival(_azar, pueblo), _azar);
        c.equipacion = equipacionAlAzar(_azar);
        c.campo = nuevoCampo(pueblo);
        _clubes.append(c);
    }

    QList<std::pair<qsizetype, const Categoria *>> grupos;
    for (const DefEquipo &def : equiposBurnaleda) {
        // Cadete and younger teams use ground 1, the others ground 0.
        const bool cantera =
            def.categoria != &senior && def.categoria != &femenino && def.categoria != &juvenil;
        Equipo &propio = nuevoEquipo(0, def.nombreFederacion, *def.categoria, def.fuerza);
        propio.delClub = true;
        propio.nombreClub = def.nombreClub;
        propio.campo = cantera ? 1 : 0;
        // Copied now: appending rivals to the same list may leave propio dangling.
        const QString idPropio = propio.id;
        _t.equiposDelClub.append(idPropio);

        QStringList liga; // the other teams of the league group, for the cup draw
        for (const DefGrupo &dg : def.grupos) {
            QList<int> clubes;
            for (int c = 1; c < _clubes.size(); ++c)
                clubes.append(c);
            _azar.baraja(clubes);
            nuevoGrupo(dg, *def.categoria);
            const qsizetype g = _t.grupos.size() - 1;
            anadeAGrupo(_t.grupos[g], idPropio);
            QStringList rivales;
            if (dg.copa) {
                // The cup reuses up to five league rivals as the same teams, which then belong to
                // both groups.
                QStringList sorteo = liga;
                _azar.baraja(sorteo);
                rivales = sorteo.mid(0, 5);
            }
            // Shared by Burnaleda's teams of one category, so a club drawn for the first team is
            // not drawn again for the B team. Juvenil may need 15 + 6 + 13 = 34 clubs; if they run
            // out, the group stays smaller.
            QSet<int> &usados = _clubesPorCategoria[def.categoria->nombre];
            for (int c : std::as_const(clubes)) {
                // Burnaleda's team is in the group already: a cup of 12 needs 11 rivals, five from
                // the league and six new.
                if (rivales.size() >= dg.equipos - 1)
                    break;
                if (usados.contains(c))
                    continue;
                usados.insert(c);
                QString nombre = _clubes.at(c).nombre;
                if (dg.conFiliales && _azar.probabilidad(0.3))
                    nombre += u" B"_s;
                else if (def.categoria->mujeres && _azar.probabilidad(0.2))
                    nombre += u" Femenino"_s;
                rivales.append(
                    nuevoEquipo(c, nombre, *def.categoria, 0.6 + _azar.real() * 0.85).id);
            }
            for (const QString &e : std::as_const(rivales))
                anadeAGrupo(_t.grupos[g], e);
            if (!dg.copa)
                liga = rivales;
            grupos.append({g, def.categoria});
        }
    }

    // Draws in juega depend on the day and those in programa do not, so scheduling all groups
    // first gives one seed the same pairings on any day.
    for (const auto &[g, cat] : grupos)
        programa(_t.grupos[g], *cat);
    for (const auto &[g, cat] : grupos)
        juega(_t.grupos[g], *cat);
    _t.indexa();
    // Without std::move a member would be copied on return.
    return std::move(_t);
}

} // namespace

Temporada generaTemporada(std::uint64_t semilla, QDate hoy) {
    return Generador(semilla, hoy).genera();
}

} // namespace muestra
