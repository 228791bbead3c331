// The club list and the team and group endpoints.
#include "json.h"

#include "textojson.h"

using namespace Qt::StringLiterals;

namespace muestra::json {

namespace {

// A side's goals as text, or "-1" unless the match is finished. The marker keeps a match without a
// result apart from a goalless one, which sends "0", and the stored goals are read only once
// finalizado() holds.
QString resultado(const Partido &p, bool local) {
    if (!p.finalizado())
        return u"-1"_s;
    return n(local ? p.golesLocal : p.golesVisitante);
}

// A match as the results and the trajectories list it; `competicion` only in trajectories.
QByteArray lineaPartido(const Temporada &t, const Partido &p, const Valor &competicion) {
    // Both team pointers are followed without a test, so the two ids of a match must belong to
    // teams of the season. The competition name comes from the caller because only teamTrajectory
    // has one to give; results passes Valor::nada().
    return objeto({
        {"id_partido"_L1, p.id},
        {"id_grupo"_L1, p.grupo},
        {"jornada"_L1, n(p.jornada)},
        {"fecha"_L1, p.fechaHora()},
        {"nombre_competicion"_L1, competicion},
        {"id_local"_L1, p.local},
        {"nombre_local"_L1, t.equipo(p.local)->nombre},
        {"resultado_local"_L1, resultado(p, true)},
        {"id_visitante"_L1, p.visitante},
        {"nombre_visitante"_L1, t.equipo(p.visitante)->nombre},
        {"resultado_visitante"_L1, resultado(p, false)},
    });
}

// An empty id gives null without asking the season, so callers handle a missing group parameter
// and an unknown group with the same test. The pointer refers into the season and must not outlive
// it.
const Grupo *grupoDe(const Temporada &t, const QString &id) {
    return id.isEmpty() ? nullptr : t.grupo(id);
}

} // namespace

// The pieces are joined as they are: `base` must come without a final slash and the id without
// escaping. Team 12 ends in /img/escudo/12.png.
QString urlEscudo(const QString &base, const QString &equipo) {
    return base + u"/img/escudo/" + equipo + u".png";
}

QString urlFoto(const QString &base, const QString &persona) {
    return base + u"/img/foto/" + persona + u".png";
}

// Teams go out in the order of equiposDelClub. Each id there, and each group id of those teams,
// must exist in the season, because the lookups are used unchecked. The name sent is nombreClub,
// while team() sends nombre.
QByteArray club(const Temporada &t) {
    QList<QByteArray> equipos;
    for (const QString &id : t.equiposDelClub) {
        const Equipo *e = t.equipo(id);
        // The nested list is finished JSON text before it joins the team's object, so it goes in
        // through Valor::crudo and not as an ordinary string value.
        QList<QByteArray> competiciones;
        for (const QString &g : e->grupos)
            competiciones.append(objeto({{"id_grupo"_L1, g}, {"cmpnom"_L1, t.grupo(g)->nombre()}}));
        equipos.append(objeto({
            {"id_equipo"_L1, id},
            {"nombre"_L1, e->nombreClub},
            {"categoria"_L1, e->categoria},
            {"competiciones"_L1, Valor::crudo(lista(competiciones))},
        }));
    }
    return lista(equipos);
}

QByteArray team(const Temporada &t, const QString &id, const QString &base) {
    const Equipo *e = t.equipo(id);
    if (!e)
        return lista({});
    // The reply has room for one group, so a team in several is described by its first. The team's
    // group list must not be empty, since first() needs an element.
    const Grupo *g = t.grupo(e->grupos.first());
    QList<QByteArray> plantilla;
    for (const QString &pid : e->plantilla) {
        const Persona *p = t.persona(pid);
        // A squad entry fills either demarcacion or cargo, depending on esJugador, and gives
        // Valor::nada() for the other. The explicit Valor(...) gives both branches of each choice
        // the same type.
        plantilla.append(objeto({
            {"id_jugador"_L1, p->id},
            {"nombre_jugador"_L1, p->nombre},
            {"es_jugador"_L1, p->esJugador ? u"1"_s : u"0"_s},
            {"dorsal"_L1, n(p->dorsal)},
            {"demarcacion"_L1, p->esJugador ? Valor(p->demarcacion) : Valor::nada()},
            {"cargo"_L1, p->esJugador ? Valor::nada() : Valor(p->tipoHumano)},
        }));
    }
    const Equipacion &k = e->equipacion;
    return lista({objeto({
        {"id_equipo"_L1, e->id},
        {"nombre_equipo"_L1, e->nombre},
        {"categoria"_L1, e->categoria},
        {"id_grupo"_L1, g->id},
        {"competicion"_L1, g->competicion},
        {"fase"_L1, g->fase},
        {"grupo"_L1, g->grupo},
        {"url_escudo"_L1, urlEscudo(base, e->id)},
        {"camiseta"_L1, k.camiseta},
        {"camiseta_rgb"_L1, k.camisetaRgb},
        {"pantalon"_L1, k.pantalon},
        {"pantalon_rgb"_L1, k.pantalonRgb},
        {"medias"_L1, k.medias},
        {"medias_rgb"_L1, k.mediasRgb},
        {"plantilla"_L1, Valor::crudo(lista(plantilla))},
    })});
}

// The matches keep the order trayectoria gives them. Each line takes its competition name from the
// match's own group, so a team that plays in two groups gets the right name on each match.
QByteArray teamTrajectory(const Temporada &t, const QString &equipo) {
    QList<QByteArray> partidos;
    for (const Partido *p : t.trayectoria(equipo))
        partidos.append(lineaPartido(t, *p, t.grupo(p->grupo)->nombre()));
    return lista(partidos);
}

QByteArray teamClassification(const Temporada &t, const QString &equipo, const QString &grupo) {
    const Grupo *g = grupoDe(t, grupo);
    // The group pointer is tested first because the second test follows it. A team that isn't in
    // the group gets the same empty list as an unknown group, before any table is asked for.
    if (!g || !g->equipos.contains(equipo))
        return lista({});
    QList<QByteArray> jornadas;
    // One table is requested for each match day, and the team's row is picked out of it. With
    // ultimaJornada at 3 the tables of days 1, 2 and 3 give up to three entries, oldest first;
    // with 0 the loop doesn't run and the list is empty.
    for (int j = 1; j <= g->ultimaJornada; ++j) {
        for (const FilaClasificacion &f : t.clasificacion(g->id, j)) {
            if (f.equipo == equipo) {
                jornadas.append(objeto({{"jornada"_L1, n(j)},
                                        {"posicion"_L1, n(f.posicion)},
                                        {"puntos"_L1, n(f.puntos)}}));
                break;
            }
        }
    }
    return lista(jornadas);
}

QByteArray classification(const Temporada &t, const QString &grupo, const QString &base) {
    const Grupo *g = grupoDe(t, grupo);
    if (!g)
        return lista({});
    QList<QByteArray> filas;
    // Rows keep the order of the table, and posicion is the row's own value, not its index in the
    // list.
    for (const FilaClasificacion &f : t.clasificacion(g->id)) {
        filas.append(objeto({
            {"id_equipo"_L1, f.equipo},
            {"posicion"_L1, n(f.posicion)},
            {"nombre_equipo"_L1, t.equipo(f.equipo)->nombre},
            {"url_escudo"_L1, urlEscudo(base, f.equipo)},
            {"puntos"_L1, n(f.puntos)},
            {"jugados"_L1, n(f.jugados)},
            {"ganados"_L1, n(f.ganados)},
            {"empatados"_L1, n(f.empatados)},
            {"perdidos"_L1, n(f.perdidos)},
            {"goles_a_favor"_L1, n(f.golesFavor)},
            {"goles_en_contra"_L1, n(f.golesContra)},
        }));
    }
    return lista(filas);
}

QByteArray lastMatchDay(const Temporada &t, const QString &grupo) {
    const Grupo *g = grupoDe(t, grupo);
    // A single text value and not a list: an empty or unknown group answers 0.
    return texto(n(g ? g->ultimaJornada : 0));
}

QByteArray results(const Temporada &t, const QString &grupo, const QString &jornada) {
    const Grupo *g = grupoDe(t, grupo);
    bool ok = false;
    const int numero = jornada.toInt(&ok);
    // Match days count from 1 while the list counts from 0. In a group of 30 days, "30" reads
    // index 29, and "0", "31" or text that isn't a number gives an empty list. The null test has
    // to come before the size is read.
    if (!g || !ok || numero < 1 || numero > g->jornadas.size())
        return lista({});
    const Jornada &j = g->jornadas.at(numero - 1);
    QList<QByteArray> partidos;
    for (const QString &id : j.partidos)
        partidos.append(lineaPartido(t, *t.partido(id), Valor::nada()));
    // An empty `descansa` means that no team sits this day out. Otherwise the extra line goes
    // after the real matches.
    if (!j.descansa.isEmpty()) {
        // The team without a match is listed against "Descansa", with no match behind it.
        partidos.append(objeto({
            {"id_partido"_L1, u"-1"_s},
            {"id_grupo"_L1, g->id},
            {"jornada"_L1, n(j.numero)},
            {"fecha"_L1, QString(j.fecha.toString(u"yyyy-MM-dd"_s) + u" 00:00:00")},
            {"id_local"_L1, j.descansa},
            {"nombre_local"_L1, t.equipo(j.descansa)->nombre},
            {"resultado_local"_L1, u"-1"_s},
            {"id_visitante"_L1, u"0"_s},
            {"nombre_visitante"_L1, u"Descansa"_s},
            {"resultado_visitante"_L1, u"-1"_s},
        }));
    }
    return lista(partidos);
}

QByteArray matchDayDates(const Temporada &t, const QString &grupo) {
    const Grupo *g = grupoDe(t, grupo);
    if (!g)
        return lista({});
    // Every match day of the group is listed, played or not. The date is written day first, so 9
    // February 2025 gives "09/02/2025", unlike the year-first date of the rest line in results.
    QList<QByteArray> jornadas;
    for (const Jornada &j : g->jornadas)
        jornadas.append(
            objeto({{"jornada"_L1, n(j.numero)}, {"fecha"_L1, j.fecha.toString(u"dd/MM/yyyy"_s)}}));
    return lista(jornadas);
}

QByteArray scorers(const Temporada &t, const QString &grupo) {
    const Grupo *g = grupoDe(t, grupo);
    if (!g)
        return lista({});
    QList<QByteArray> goleadores;
    // Names are looked up row by row through unchecked pointers, so each scorer and team in the
    // ranking must exist in the season.
    for (const Goleador &s : t.goleadores(g->id)) {
        goleadores.append(objeto({
            {"posicion"_L1, n(s.posicion)},
            {"goles"_L1, n(s.goles)},
            {"id_jugador"_L1, s.persona},
            {"nombre_jugador"_L1, t.persona(s.persona)->nombre},
            {"id_equipo"_L1, s.equipo},
            {"nombre_equipo"_L1, t.equipo(s.equipo)->nombre},
        }));
    }
    return lista(goleadores);
}

} // namespace muestra::json
