// The match endpoints and the person.
#include "json.h"

#include "textojson.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace muestra::json {

namespace {

// Flags travel as the strings "1" and "0", like the other values of the service.
QString sino(bool v) {
    return v ? u"1"_s : u"0"_s;
}

// The switch names each state and has no default, which lets the compiler warn when Estado gains a
// value that isn't handled. Pendiente leaves the switch and shares the final return.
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

QByteArray preview(const Temporada &t, const QString &id, const QString &base) {
    const Partido *p = t.partido(id);
    if (!p)
        return lista({});
    const Equipo *local = t.equipo(p->local);
    const Equipo *visitante = t.equipo(p->visitante);
    // A match stores no ground of its own here: it is played at the home team's. The value of
    // local->campo must therefore name an existing entry of `campos`, and both teams must exist,
    // since their pointers are used unchecked.
    const Campo &campo = t.campos.at(local->campo);
    // Gaps are filled with fixed texts so that each field is still sent: 00/00/0000 for a date
    // that isn't set, 00:00:00 for a time, and "-1" for the goals unless the match is finished.
    // Date and time are tested separately, so a match can have a day and no hour yet.
    return lista({objeto({
        {"id_partido"_L1, p->id},
        {"id_grupo"_L1, p->grupo},
        {"nombre_competicion"_L1, t.grupo(p->grupo)->nombre()},
        {"jornada"_L1, n(p->jornada)},
        {"estado_partido"_L1, estadoPartido(p->estado)},
        {"fecha"_L1, p->fecha.isValid() ? p->fecha.toString(u"dd/MM/yyyy"_s) : u"00/00/0000"_s},
        {"hora"_L1, p->hora.isValid() ? p->hora.toString(u"HH:mm:ss"_s) : u"00:00:00"_s},
        {"id_local"_L1, p->local},
        {"nombre_local"_L1, local->nombre},
        {"imagen_local"_L1, urlEscudo(base, p->local)},
        {"id_visitante"_L1, p->visitante},
        {"nombre_visitante"_L1, visitante->nombre},
        {"imagen_visitante"_L1, urlEscudo(base, p->visitante)},
        {"resultado_local"_L1, p->finalizado() ? n(p->golesLocal) : u"-1"_s},
        {"resultado_visitante"_L1, p->finalizado() ? n(p->golesVisitante) : u"-1"_s},
        {"nombre_estadio"_L1, campo.nombre},
        {"direccion"_L1, campo.direccion},
        {"google_maps"_L1, campo.mapa},
    })});
}

QByteArray lineUp(const Temporada &t, const QString &id) {
    const Partido *p = t.partido(id);
    if (!p)
        return lista({});
    QList<QByteArray> alineacion;
    // The state of the match isn't looked at: whatever line-up is stored goes out, and an empty
    // one gives the same reply as an unknown match. The shirt number is the one worn in this
    // match, from the line-up entry, not the one in the person's record.
    for (const Alineado &a : p->alineacion) {
        alineacion.append(objeto({
            {"id_jugador"_L1, a.persona},
            {"id_equipo"_L1, a.equipo},
            {"nombre_jugador"_L1, t.persona(a.persona)->nombre},
            {"tipo_humano"_L1, a.tipoHumano},
            {"titular"_L1, sino(a.titular)},
            {"dorsal"_L1, n(a.dorsal)},
            {"es_capitan"_L1, sino(a.capitan)},
            {"es_portero"_L1, sino(a.portero)},
        }));
    }
    return lista(alineacion);
}

QByteArray matchRecord(const Temporada &t, const QString &id) {
    const Partido *p = t.partido(id);
    // The null test must stay first, because the other two follow the pointer. A finished match
    // whose record isn't Acta::Completa also gives the empty list.
    if (!p || !p->finalizado() || p->acta != Acta::Completa)
        return lista({});
    // Index from person to line-up entry, so that goals, cards and changes find numbers and teams
    // without searching the list each time. It holds pointers into p->alineacion, valid because
    // the season is const here. If a person were listed twice, the later entry would win.
    QHash<QString, const Alineado *> alineados;
    for (const Alineado &a : p->alineacion)
        alineados.insert(a.persona, &a);
    // value() gives a null pointer for a person who isn't in the index, and it is followed at
    // once. Everyone who scores, is booked, comes on or goes off must therefore appear in the
    // match's line-up.
    const auto dorsal = [&](const QString &persona) { return n(alineados.value(persona)->dorsal); };
    const auto nombre = [&](const QString &persona) { return t.persona(persona)->nombre; };

    QList<QByteArray> goles;
    for (const Gol &g : p->goles) {
        goles.append(objeto({
            {"id_equipo"_L1, g.equipo},
            {"id_jugador"_L1, g.persona},
            {"nombre_jugador"_L1, nombre(g.persona)},
            {"dorsal"_L1, dorsal(g.persona)},
            {"minuto"_L1, n(g.minuto)},
            {"comentario"_L1, g.comentario},
        }));
    }
    QList<QByteArray> tarjetas;
    for (const Tarjeta &c : p->tarjetas) {
        // The team of a card is read from the line-up entry of the person booked, whereas goals
        // and changes bring their own team.
        tarjetas.append(objeto({
            {"id_equipo"_L1, alineados.value(c.persona)->equipo},
            {"id_jugador"_L1, c.persona},
            {"nombre_jugador"_L1, nombre(c.persona)},
            {"dorsal"_L1, dorsal(c.persona)},
            {"tipo"_L1, c.roja ? u"Tarjeta Roja"_s : u"Tarjeta Amarilla"_s},
            {"minuto"_L1, n(c.minuto)},
        }));
    }
    QList<QByteArray> cambios;
    for (const Cambio &c : p->cambios) {
        cambios.append(objeto({
            {"id_equipo"_L1, c.equipo},
            {"id_entrante"_L1, c.entra},
            {"nombre_entrante"_L1, nombre(c.entra)},
            {"dorsal_entrante"_L1, dorsal(c.entra)},
            {"id_saliente"_L1, c.sale},
            {"nombre_saliente"_L1, nombre(c.sale)},
            {"dorsal_saliente"_L1, dorsal(c.sale)},
            {"minuto"_L1, n(c.minuto)},
        }));
    }
    // The three lists are present even when empty, so a complete record of a goalless match still
    // has its `goles` field, with nothing in it.
    return lista({objeto({
        {"id_partido"_L1, p->id},
        {"goles"_L1, Valor::crudo(lista(goles))},
        {"amonestaciones"_L1, Valor::crudo(lista(tarjetas))},
        {"sustituciones"_L1, Valor::crudo(lista(cambios))},
    })});
}

QByteArray player2(const Temporada &t, const QString &id, const QString &base) {
    const Persona *p = t.persona(id);
    if (!p)
        return {};
    // The team is used unchecked below, so each person must belong to a team of the season, staff
    // included.
    const Equipo *e = t.equipo(p->equipo);
    QList<QByteArray> filas;
    for (const Estadistica &s : t.estadisticas(p->id)) {
        filas.append(objeto({
            {"id_grupo"_L1, s.grupo},
            {"nombre_competicion"_L1, t.grupo(s.grupo)->nombre()},
            {"partidos"_L1, n(s.partidos)},
            {"goles"_L1, n(s.goles)},
            {"amarillas"_L1, n(s.amarillas)},
            {"dobles_amarillas"_L1, n(s.doblesAmarillas)},
            {"rojas"_L1, n(s.rojas)},
        }));
    }
    // Works on a copy because the season is const. Only the text of a photo that is present is
    // replaced by its address; an absent one is sent on just as the season has it.
    Opcional foto = p->foto;
    if (foto.presente())
        foto.texto = urlFoto(base, p->id);
    return objeto({
        {"id_jugador"_L1, p->id},
        {"nombre"_L1, p->nombre},
        {"fecha_nacimiento"_L1, p->nacimiento},
        {"url_foto"_L1, foto},
        {"id_equipo"_L1, e->id},
        {"nombre_equipo"_L1, e->nombre},
        {"tipo_humano"_L1, p->tipoHumano},
        {"estadisticas"_L1, Valor::crudo(lista(filas))},
    });
}

} // namespace muestra::json
