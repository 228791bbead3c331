/*
 * Picks sample cases out of a season and prints them. destacados walks the matches of the club's
 * teams first and then all matches, and a field once filled is kept, so a club match wins over
 * another when both fit. resumen runs that search again on each call and sets its finds between
 * the list of club teams and the totals.
 */
#include "destacados.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace muestra {

namespace {

// Counts yellows per player in card order and stops at the first to reach two; a straight red does
// not count. jugador is written only when the result is true.
bool dobleAmarilla(const Partido &p, QString *jugador) {
    QHash<QString, int> amarillas;
    for (const Tarjeta &t : p.tarjetas) {
        if (!t.roja && ++amarillas[t.persona] == 2) {
            *jugador = t.persona;
            return true;
        }
    }
    return false;
}

// The ground is looked up through the home team, which must exist in the season. Any one of name,
// address or map is enough for it to count as known.
bool sinCampo(const Temporada &t, const Partido &p) {
    const Campo &c = t.campos.at(t.equipo(p.local)->campo);
    return !c.nombre.presente() && !c.direccion.presente() && !c.mapa.presente();
}

void siVacio(QString &campo, const QString &valor) {
    if (campo.isEmpty())
        campo = valor;
}

} // namespace

Destacados destacados(const Temporada &t) {
    Destacados d;
    for (const QString &id : t.equiposDelClub) {
        const Equipo *e = t.equipo(id);
        if (e->grupos.size() > 1)
            siVacio(d.equipoDosCompeticiones, id);
        for (const Partido *p : t.trayectoria(id)) {
            QString jugador;
            // Match and player must come from the same record, so both are set together behind one
            // isEmpty test rather than each through siVacio. That test comes before dobleAmarilla
            // to spare the card count.
            if (p->finalizado() && p->acta == Acta::Completa && d.partidoDobleAmarilla.isEmpty() &&
                dobleAmarilla(*p, &jugador)) {
                d.partidoDobleAmarilla = p->id;
                d.jugadorDobleAmarilla = jugador;
            }
            if (p->finalizado() && p->acta == Acta::Completa &&
                std::any_of(p->tarjetas.cbegin(), p->tarjetas.cend(),
                            [](const Tarjeta &c) { return c.roja; }))
                siVacio(d.partidoRoja, p->id);
            if (p->finalizado() && p->acta == Acta::SinActa)
                siVacio(d.partidoSinActa, p->id);
            if (p->finalizado() && p->acta == Acta::SinAlineacion)
                siVacio(d.partidoSinAlineacion, p->id);
            if (p->estado == Estado::Aplazado)
                siVacio(d.partidoAplazado, p->id);
            // A match without a date does not count here; the day must be known and only the hour
            // open.
            if (p->estado == Estado::Pendiente && p->fecha.isValid() && !p->hora.isValid())
                siVacio(d.partidoHoraPorFijar, p->id);
            if (sinCampo(t, *p))
                siVacio(d.partidoSinCampo, p->id);
        }
    }
    // Then the whole season, for what the club's matches lack.
    for (const Partido &p : t.partidos) {
        QString jugador;
        // The emptiness test keeps a find of the first pass, and dobleAmarilla runs only until one
        // match has filled the field.
        if (d.partidoDobleAmarilla.isEmpty() && p.finalizado() && p.acta == Acta::Completa &&
            dobleAmarilla(p, &jugador)) {
            d.partidoDobleAmarilla = p.id;
            d.jugadorDobleAmarilla = jugador;
        }
        if (p.estado == Estado::Aplazado)
            siVacio(d.partidoAplazado, p.id);
        if (p.finalizado() && p.acta == Acta::SinActa)
            siVacio(d.partidoSinActa, p.id);
        if (p.finalizado() && p.acta == Acta::SinAlineacion)
            siVacio(d.partidoSinAlineacion, p.id);
        if (sinCampo(t, p))
            siVacio(d.partidoSinCampo, p.id);
    }
    for (const Equipo &e : t.equipos)
        if (!e.delClub)
            siVacio(d.equipoRival, e.id);
    for (const QString &id : t.equiposDelClub) {
        for (const QString &pid : t.equipo(id)->plantilla) {
            const Persona *p = t.persona(pid);
            // Staff qualify with or without a photo. Players need one, and birth years from 2001
            // to 2010 fit neither case: 1998 goes to adultoConFoto, 2012 to menorConFoto, and 2005
            // is passed over.
            if (!p->esJugador)
                siVacio(d.tecnico, pid);
            else if (p->foto.presente() && p->fechaNacimiento.year() <= 2000)
                siVacio(d.adultoConFoto, pid);
            else if (p->foto.presente() && p->fechaNacimiento.year() >= 2011)
                siVacio(d.menorConFoto, pid);
        }
    }
    return d;
}

QString resumen(const Temporada &t) {
    QString s = t.nombreClub + u" (club " + t.idClub + u"), season as of " +
                t.hoy.toString(Qt::ISODate) + u"\n\nTeams of the club (team id: groups):\n";
    for (const QString &id : t.equiposDelClub) {
        const Equipo *e = t.equipo(id);
        QStringList grupos;
        for (const QString &g : e->grupos)
            grupos << g + u" " + t.grupo(g)->nombre() + u" (last matchday " +
                          QString::number(t.grupo(g)->ultimaJornada) + u")";
        s += u"  " + id + u"  " + e->nombreClub + u": " + grupos.join(u"; ") + u'\n';
    }
    const Destacados d = destacados(t);
    const QList<std::pair<QString, QString>> casos = {
        {u"team with two competitions"_s, d.equipoDosCompeticiones},
        {u"team of another club"_s, d.equipoRival},
        {u"match with a second yellow"_s,
         d.partidoDobleAmarilla + u" (player "_s + d.jugadorDobleAmarilla + u')'},
        {u"match with a straight red"_s, d.partidoRoja},
        {u"finished, matchRecord 404"_s, d.partidoSinActa},
        {u"finished, line-up of <= 2"_s, d.partidoSinAlineacion},
        {u"postponed, no date"_s, d.partidoAplazado},
        {u"kick-off time not fixed"_s, d.partidoHoraPorFijar},
        {u"ground unknown"_s, d.partidoSinCampo},
        {u"adult with a photo"_s, d.adultoConFoto},
        {u"minor with url_foto"_s, d.menorConFoto},
        {u"staff member"_s, d.tecnico},
    };
    s += u"\nCases worth a look:\n"_s;
    // The longest label has 26 characters, so padding to 28 leaves at least two spaces before the
    // identifier.
    for (const auto &[que, id] : casos)
        s += u"  "_s + que.leftJustified(28) + id + u'\n';
    s += u"\nTotals: "_s + QString::number(t.equipos.size()) + u" teams, " +
         QString::number(t.grupos.size()) + u" groups, " + QString::number(t.partidos.size()) +
         u" matches, " + QString::number(t.personas.size()) + u" people\n";
    return s;
}

} // namespace muestra
