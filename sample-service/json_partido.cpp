// The match endpoints and the person.
#include "json.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace muestra::json {

namespace {

QString n(int v) {
    return QString::number(v);
}

QString sino(bool v) {
    return v ? u"1"_s : u"0"_s;
}

QString estadoPartido(Estado e) {
    switch (e) {
    case Estado::Finalizado:
        return u"Finalizado"_s;
    case Estado::Aplazado:
        return u"Aplazado"_s;
    case Estado::Pendiente:
        break;
    }
    return u"Pendiente"_s;
}

} // namespace

QJsonArray preview(const Temporada &t, const QString &id, const QString &base) {
    const Partido *p = t.partido(id);
    if (!p)
        return {};
    const Equipo *local = t.equipo(p->local);
    const Equipo *visitante = t.equipo(p->visitante);
    QJsonObject o{
        {u"id_partido"_s, p->id},
        {u"id_grupo"_s, p->grupo},
        {u"nombre_competicion"_s, t.grupo(p->grupo)->nombre()},
        {u"jornada"_s, n(p->jornada)},
        {u"estado_partido"_s, estadoPartido(p->estado)},
        {u"fecha"_s, p->fecha.isValid() ? p->fecha.toString(u"dd/MM/yyyy"_s) : u"00/00/0000"_s},
        {u"hora"_s, p->hora.isValid() ? p->hora.toString(u"HH:mm:ss"_s) : u"00:00:00"_s},
        {u"id_local"_s, p->local},
        {u"nombre_local"_s, local->nombre},
        {u"imagen_local"_s, urlEscudo(base, p->local)},
        {u"id_visitante"_s, p->visitante},
        {u"nombre_visitante"_s, visitante->nombre},
        {u"imagen_visitante"_s, urlEscudo(base, p->visitante)},
        {u"resultado_local"_s, p->finalizado() ? n(p->golesLocal) : u"-1"_s},
        {u"resultado_visitante"_s, p->finalizado() ? n(p->golesVisitante) : u"-1"_s},
    };
    const Campo &campo = t.campos.at(local->campo);
    ponOpcional(o, u"nombre_estadio"_s, campo.nombre);
    ponOpcional(o, u"direccion"_s, campo.direccion);
    ponOpcional(o, u"google_maps"_s, campo.mapa);
    return {o};
}

QJsonArray lineUp(const Temporada &t, const QString &id) {
    const Partido *p = t.partido(id);
    if (!p)
        return {};
    QJsonArray lista;
    for (const Alineado &a : p->alineacion) {
        lista.append(QJsonObject{
            {u"id_jugador"_s, a.persona},
            {u"id_equipo"_s, a.equipo},
            {u"nombre_jugador"_s, t.persona(a.persona)->nombre},
            {u"tipo_humano"_s, a.tipoHumano},
            {u"titular"_s, sino(a.titular)},
            {u"dorsal"_s, n(a.dorsal)},
            {u"es_capitan"_s, sino(a.capitan)},
            {u"es_portero"_s, sino(a.portero)},
        });
    }
    return lista;
}

QJsonArray matchRecord(const Temporada &t, const QString &id) {
    const Partido *p = t.partido(id);
    if (!p || !p->finalizado() || p->acta != Acta::Completa)
        return {};
    QHash<QString, const Alineado *> alineados;
    for (const Alineado &a : p->alineacion)
        alineados.insert(a.persona, &a);
    const auto dorsal = [&](const QString &persona) { return n(alineados.value(persona)->dorsal); };
    const auto nombre = [&](const QString &persona) { return t.persona(persona)->nombre; };

    QJsonArray goles;
    for (const Gol &g : p->goles) {
        QJsonObject o{
            {u"id_equipo"_s, g.equipo},
            {u"id_jugador"_s, g.persona},
            {u"nombre_jugador"_s, nombre(g.persona)},
            {u"dorsal"_s, dorsal(g.persona)},
            {u"minuto"_s, n(g.minuto)},
        };
        ponOpcional(o, u"comentario"_s, g.comentario);
        goles.append(o);
    }
    QJsonArray tarjetas;
    for (const Tarjeta &c : p->tarjetas) {
        tarjetas.append(QJsonObject{
            {u"id_equipo"_s, alineados.value(c.persona)->equipo},
            {u"id_jugador"_s, c.persona},
            {u"nombre_jugador"_s, nombre(c.persona)},
            {u"dorsal"_s, dorsal(c.persona)},
            {u"tipo"_s, c.roja ? u"Tarjeta Roja"_s : u"Tarjeta Amarilla"_s},
            {u"minuto"_s, n(c.minuto)},
        });
    }
    QJsonArray cambios;
    for (const Cambio &c : p->cambios) {
        cambios.append(QJsonObject{
            {u"id_equipo"_s, c.equipo},
            {u"id_entrante"_s, c.entra},
            {u"nombre_entrante"_s, nombre(c.entra)},
            {u"dorsal_entrante"_s, dorsal(c.entra)},
            {u"id_saliente"_s, c.sale},
            {u"nombre_saliente"_s, nombre(c.sale)},
            {u"dorsal_saliente"_s, dorsal(c.sale)},
            {u"minuto"_s, n(c.minuto)},
        });
    }
    return {QJsonObject{
        {u"id_partido"_s, p->id},
        {u"goles"_s, goles},
        {u"amonestaciones"_s, tarjetas},
        {u"sustituciones"_s, cambios},
    }};
}

QJsonObject player2(const Temporada &t, const QString &id, const QString &base) {
    const Persona *p = t.persona(id);
    if (!p)
        return {};
    const Equipo *e = t.equipo(p->equipo);
    QJsonArray filas;
    for (const Estadistica &s : t.estadisticas(p->id)) {
        filas.append(QJsonObject{
            {u"id_grupo"_s, s.grupo},
            {u"nombre_competicion"_s, t.grupo(s.grupo)->nombre()},
            {u"partidos"_s, n(s.partidos)},
            {u"goles"_s, n(s.goles)},
            {u"amarillas"_s, n(s.amarillas)},
            {u"dobles_amarillas"_s, n(s.doblesAmarillas)},
            {u"rojas"_s, n(s.rojas)},
        });
    }
    QJsonObject o{
        {u"id_jugador"_s, p->id},
        {u"nombre"_s, p->nombre},
        {u"fecha_nacimiento"_s, p->nacimiento},
        {u"id_equipo"_s, e->id},
        {u"nombre_equipo"_s, e->nombre},
        {u"tipo_humano"_s, p->tipoHumano},
        {u"estadisticas"_s, filas},
    };
    Opcional foto = p->foto;
    if (foto.presente())
        foto.texto = urlFoto(base, p->id);
    ponOpcional(o, u"url_foto"_s, foto);
    return o;
}

} // namespace muestra::json
