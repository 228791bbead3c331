// The club list and the team and group endpoints.
#include "json.h"

using namespace Qt::StringLiterals;

namespace muestra::json {

namespace {

QString n(int v) {
    return QString::number(v);
}

QString resultado(const Partido &p, bool local) {
    if (!p.finalizado())
        return u"-1"_s;
    return n(local ? p.golesLocal : p.golesVisitante);
}

QJsonObject lineaPartido(const Temporada &t, const Partido &p) {
    return {
        {u"id_partido"_s, p.id},
        {u"id_grupo"_s, p.grupo},
        {u"jornada"_s, n(p.jornada)},
        {u"fecha"_s, p.fechaHora()},
        {u"id_local"_s, p.local},
        {u"nombre_local"_s, t.equipo(p.local)->nombre},
        {u"resultado_local"_s, resultado(p, true)},
        {u"id_visitante"_s, p.visitante},
        {u"nombre_visitante"_s, t.equipo(p.visitante)->nombre},
        {u"resultado_visitante"_s, resultado(p, false)},
    };
}

const Grupo *grupoDe(const Temporada &t, const QString &id) {
    return id.isEmpty() ? nullptr : t.grupo(id);
}

} // namespace

QString urlEscudo(const QString &base, const QString &equipo) {
    return base + u"/img/escudo/" + equipo + u".png";
}

QString urlFoto(const QString &base, const QString &persona) {
    return base + u"/img/foto/" + persona + u".png";
}

void ponOpcional(QJsonObject &o, const QString &clave, const Opcional &valor) {
    if (valor.forma == Opcional::Forma::Texto)
        o.insert(clave, valor.texto);
    else if (valor.forma == Opcional::Forma::Nulo)
        o.insert(clave, QJsonValue::Null);
}

QJsonArray club(const Temporada &t) {
    QJsonArray equipos;
    for (const QString &id : t.equiposDelClub) {
        const Equipo *e = t.equipo(id);
        QJsonArray competiciones;
        for (const QString &g : e->grupos)
            competiciones.append(
                QJsonObject{{u"id_grupo"_s, g}, {u"cmpnom"_s, t.grupo(g)->nombre()}});
        equipos.append(QJsonObject{
            {u"id_equipo"_s, id},
            {u"nombre"_s, e->nombreClub},
            {u"categoria"_s, e->categoria},
            {u"competiciones"_s, competiciones},
        });
    }
    return equipos;
}

QJsonArray team(const Temporada &t, const QString &id, const QString &base) {
    const Equipo *e = t.equipo(id);
    if (!e)
        return {};
    const Grupo *g = t.grupo(e->grupos.first());
    QJsonArray plantilla;
    for (const QString &pid : e->plantilla) {
        const Persona *p = t.persona(pid);
        QJsonObject miembro{
            {u"id_jugador"_s, p->id},
            {u"nombre_jugador"_s, p->nombre},
            {u"es_jugador"_s, p->esJugador ? u"1"_s : u"0"_s},
            {u"dorsal"_s, n(p->dorsal)},
        };
        if (p->esJugador)
            miembro.insert(u"demarcacion"_s, p->demarcacion);
        else
            miembro.insert(u"cargo"_s, p->tipoHumano);
        plantilla.append(miembro);
    }
    const Equipacion &k = e->equipacion;
    return {QJsonObject{
        {u"id_equipo"_s, e->id},
        {u"nombre_equipo"_s, e->nombre},
        {u"categoria"_s, e->categoria},
        {u"id_grupo"_s, g->id},
        {u"competicion"_s, g->competicion},
        {u"fase"_s, g->fase},
        {u"grupo"_s, g->grupo},
        {u"url_escudo"_s, urlEscudo(base, e->id)},
        {u"camiseta"_s, k.camiseta},
        {u"camiseta_rgb"_s, k.camisetaRgb},
        {u"pantalon"_s, k.pantalon},
        {u"pantalon_rgb"_s, k.pantalonRgb},
        {u"medias"_s, k.medias},
        {u"medias_rgb"_s, k.mediasRgb},
        {u"plantilla"_s, plantilla},
    }};
}

QJsonArray teamTrajectory(const Temporada &t, const QString &equipo) {
    QJsonArray lista;
    for (const Partido *p : t.trayectoria(equipo)) {
        QJsonObject o = lineaPartido(t, *p);
        o.insert(u"nombre_competicion"_s, t.grupo(p->grupo)->nombre());
        lista.append(o);
    }
    return lista;
}

QJsonArray teamClassification(const Temporada &t, const QString &equipo, const QString &grupo) {
    const Grupo *g = grupoDe(t, grupo);
    if (!g || !g->equipos.contains(equipo))
        return {};
    QJsonArray lista;
    for (int j = 1; j <= g->ultimaJornada; ++j) {
        for (const FilaClasificacion &f : t.clasificacion(g->id, j)) {
            if (f.equipo == equipo) {
                lista.append(QJsonObject{{u"jornada"_s, n(j)},
                                         {u"posicion"_s, n(f.posicion)},
                                         {u"puntos"_s, n(f.puntos)}});
                break;
            }
        }
    }
    return lista;
}

QJsonArray classification(const Temporada &t, const QString &grupo, const QString &base) {
    const Grupo *g = grupoDe(t, grupo);
    if (!g)
        return {};
    QJsonArray lista;
    for (const FilaClasificacion &f : t.clasificacion(g->id)) {
        lista.append(QJsonObject{
            {u"id_equipo"_s, f.equipo},
            {u"posicion"_s, n(f.posicion)},
            {u"nombre_equipo"_s, t.equipo(f.equipo)->nombre},
            {u"url_escudo"_s, urlEscudo(base, f.equipo)},
            {u"puntos"_s, n(f.puntos)},
            {u"jugados"_s, n(f.jugados)},
            {u"ganados"_s, n(f.ganados)},
            {u"empatados"_s, n(f.empatados)},
            {u"perdidos"_s, n(f.perdidos)},
            {u"goles_a_favor"_s, n(f.golesFavor)},
            {u"goles_en_contra"_s, n(f.golesContra)},
        });
    }
    return lista;
}

QString lastMatchDay(const Temporada &t, const QString &grupo) {
    const Grupo *g = grupoDe(t, grupo);
    return n(g ? g->ultimaJornada : 0);
}

QJsonArray results(const Temporada &t, const QString &grupo, const QString &jornada) {
    const Grupo *g = grupoDe(t, grupo);
    bool ok = false;
    const int numero = jornada.toInt(&ok);
    if (!g || !ok || numero < 1 || numero > g->jornadas.size())
        return {};
    const Jornada &j = g->jornadas.at(numero - 1);
    QJsonArray lista;
    for (const QString &id : j.partidos)
        lista.append(lineaPartido(t, *t.partido(id)));
    if (!j.descansa.isEmpty()) {
        // The team without a match is listed against "Descansa", with no match behind it.
        lista.append(QJsonObject{
            {u"id_partido"_s, u"-1"_s},
            {u"id_grupo"_s, g->id},
            {u"jornada"_s, n(j.numero)},
            {u"fecha"_s, QString(j.fecha.toString(u"yyyy-MM-dd"_s) + u" 00:00:00")},
            {u"id_local"_s, j.descansa},
            {u"nombre_local"_s, t.equipo(j.descansa)->nombre},
            {u"resultado_local"_s, u"-1"_s},
            {u"id_visitante"_s, u"0"_s},
            {u"nombre_visitante"_s, u"Descansa"_s},
            {u"resultado_visitante"_s, u"-1"_s},
        });
    }
    return lista;
}

QJsonArray matchDayDates(const Temporada &t, const QString &grupo) {
    const Grupo *g = grupoDe(t, grupo);
    if (!g)
        return {};
    QJsonArray lista;
    for (const Jornada &j : g->jornadas)
        lista.append(QJsonObject{{u"jornada"_s, n(j.numero)},
                                 {u"fecha"_s, j.fecha.toString(u"dd/MM/yyyy"_s)}});
    return lista;
}

QJsonArray scorers(const Temporada &t, const QString &grupo) {
    const Grupo *g = grupoDe(t, grupo);
    if (!g)
        return {};
    QJsonArray lista;
    for (const Goleador &s : t.goleadores(g->id)) {
        lista.append(QJsonObject{
            {u"posicion"_s, n(s.posicion)},
            {u"goles"_s, n(s.goles)},
            {u"id_jugador"_s, s.persona},
            {u"nombre_jugador"_s, t.persona(s.persona)->nombre},
            {u"id_equipo"_s, s.equipo},
            {u"nombre_equipo"_s, t.equipo(s.equipo)->nombre},
        });
    }
    return lista;
}

} // namespace muestra::json
