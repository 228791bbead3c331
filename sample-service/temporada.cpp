/*
 * Answers look-ups on the season and derives its tables from the match results. indexa fills
 * private hashes from the public lists, and the query methods then read those hashes. The hashes
 * store list positions, and queries return pointers into the lists, so the lists must not be
 * reordered or resized after indexing. Standings, scorers and statistics are computed once there
 * and do not follow later changes to a match.
 */
#include "temporada.h"

#include <algorithm>

namespace muestra {

// Date and time fall back separately: a known date without a time ends in 00:00:00, which looks
// the same as a midnight kick-off.
QString Partido::fechaHora() const {
    const QString dia = fecha.isValid() ? fecha.toString(QStringLiteral("yyyy-MM-dd"))
                                        : QStringLiteral("0000-00-00");
    const QString hh =
        hora.isValid() ? hora.toString(QStringLiteral("HH:mm:ss")) : QStringLiteral("00:00:00");
    return dia + u' ' + hh;
}

namespace {

template <typename T>
const T *busca(const QList<T> &lista, const QHash<QString, qsizetype> &indice, const QString &id) {
    const auto it = indice.constFind(id);
    return it == indice.constEnd() ? nullptr : &lista.at(*it);
}

// Adds one match as seen by one side, so each match needs two calls with the goals swapped. A 3-1
// gives the first side 3 points and the other none; a 2-2 gives each 1.
void suma(FilaClasificacion &fila, int favor, int contra) {
    ++fila.jugados;
    fila.golesFavor += favor;
    fila.golesContra += contra;
    if (favor > contra) {
        ++fila.ganados;
        fila.puntos += 3;
    } else if (favor == contra) {
        ++fila.empatados;
        fila.puntos += 1;
    } else {
        ++fila.perdidos;
    }
}

} // namespace

const Persona *Temporada::persona(const QString &id) const {
    return busca(personas, _personas, id);
}

const Equipo *Temporada::equipo(const QString &id) const {
    return busca(equipos, _equipos, id);
}

const Grupo *Temporada::grupo(const QString &id) const {
    return busca(grupos, _grupos, id);
}

const Partido *Temporada::partido(const QString &id) const {
    return busca(partidos, _partidos, id);
}

const QList<FilaClasificacion> &Temporada::clasificacion(const QString &grupo, int jornada) const {
    static const QList<FilaClasificacion> vacia;
    const auto it = _clasificaciones.constFind(grupo);
    if (it == _clasificaciones.constEnd() || it->isEmpty())
        return vacia;
    // The list index is the matchday, with index 0 holding the table before any match. If the last
    // is 5, asking for 3 gives 3, while 0 or 7 gives 5.
    const int ultima = int(it->size()) - 1;
    if (jornada <= 0 || jornada > ultima)
        jornada = ultima;
    return it->at(jornada);
}

const QList<Goleador> &Temporada::goleadores(const QString &grupo) const {
    static const QList<Goleador> vacia;
    const auto it = _goleadores.constFind(grupo);
    return it == _goleadores.constEnd() ? vacia : *it;
}

QList<Estadistica> Temporada::estadisticas(const QString &id) const {
    QList<Estadistica> filas;
    const Persona *p = persona(id);
    if (!p || !p->esJugador)
        return filas;
    const Equipo *e = equipo(p->equipo);
    if (!e)
        return filas;
    const auto porGrupo = _estadisticas.value(id);
    for (const QString &g : e->grupos) {
        // A group where the player has no record yields a row of zeros. The group id is set here
        // because the stored rows are created by counting and never receive it.
        Estadistica fila = porGrupo.value(g);
        fila.grupo = g;
        filas.append(fila);
    }
    return filas;
}

QList<const Partido *> Temporada::trayectoria(const QString &equipo) const {
    QList<const Partido *> lista;
    for (qsizetype i : _trayectorias.value(equipo))
        lista.append(&partidos.at(i));
    return lista;
}

// The four look-ups come first because the later steps call partido, equipo, grupo and persona.
// Trajectories and statistics are added to without being cleared, which is why this must run only
// once. If an id is repeated, the last entry wins.
void Temporada::indexa() {
    for (qsizetype i = 0; i < personas.size(); ++i)
        _personas.insert(personas.at(i).id, i);
    for (qsizetype i = 0; i < equipos.size(); ++i)
        _equipos.insert(equipos.at(i).id, i);
    for (qsizetype i = 0; i < grupos.size(); ++i)
        _grupos.insert(grupos.at(i).id, i);
    for (qsizetype i = 0; i < partidos.size(); ++i)
        _partidos.insert(partidos.at(i).id, i);

    for (const Grupo &g : grupos) {
        // Standings after each matchday, counting the matches of that matchday and the ones
        // before it that were played.
        QHash<QString, FilaClasificacion> filas;
        // Gives each team a row before any match, so one that has not played still appears, with
        // zeros.
        for (const QString &e : g.equipos)
            filas[e].equipo = e;
        QList<QList<FilaClasificacion>> porJornada;
        // The rows accumulate from one matchday to the next, and each pass stores a sorted copy.
        // An ultimaJornada of 3 gives four tables, and the group needs at least that many
        // matchdays.
        for (int j = 0; j <= g.ultimaJornada; ++j) {
            if (j > 0) {
                for (const QString &id : g.jornadas.at(j - 1).partidos) {
                    const Partido *p = partido(id);
                    // A match counts in the matchday it belongs to, whatever its date. Ids listed
                    // in a matchday must exist in partidos, as the pointer is used directly.
                    if (!p->finalizado())
                        continue;
                    suma(filas[p->local], p->golesLocal, p->golesVisitante);
                    suma(filas[p->visitante], p->golesVisitante, p->golesLocal);
                }
            }
            QList<FilaClasificacion> tabla;
            for (const QString &e : g.equipos)
                tabla.append(filas.value(e));
            // Points decide first, then goal difference, then goals scored, then name. With 10
            // points and +4 each, 12 goals rank above 9.
            std::stable_sort(tabla.begin(), tabla.end(),
                             [this](const FilaClasificacion &a, const FilaClasificacion &b) {
                                 if (a.puntos != b.puntos)
                                     return a.puntos > b.puntos;
                                 const int da = a.golesFavor - a.golesContra;
                                 const int db = b.golesFavor - b.golesContra;
                                 if (da != db)
                                     return da > db;
                                 if (a.golesFavor != b.golesFavor)
                                     return a.golesFavor > b.golesFavor;
                                 // Compares the stored text by character code, so a name starting
                                 // with a character reference sorts by its '&', ahead of letters.
                                 return equipo(a.equipo)->nombre < equipo(b.equipo)->nombre;
                             });
            for (qsizetype i = 0; i < tabla.size(); ++i)
                tabla[i].posicion = int(i) + 1;
            porJornada.append(tabla);
        }
        _clasificaciones.insert(g.id, porJornada);
    }

    for (qsizetype i = 0; i < partidos.size(); ++i) {
        const Partido &p = partidos.at(i);
        // Added before the checks below, so pending and postponed matches are part of a team's
        // trajectory too.
        _trayectorias[p.local].append(i);
        _trayectorias[p.visitante].append(i);
        if (!p.finalizado() || p.acta == Acta::SinAlineacion)
            continue;
        for (const Alineado &a : p.alineacion) {
            if (a.tipoHumano != QLatin1String("Jugador"))
                continue;
            const bool entra = std::any_of(p.cambios.cbegin(), p.cambios.cend(),
                                           [&a](const Cambio &c) { return c.entra == a.persona; });
            // An appearance means starting or coming on; a substitute who stays on the bench gets
            // none.
            if (a.titular || entra)
                ++_estadisticas[a.persona][p.grupo].partidos;
        }
        // A match with SinActa has already counted for appearances, but its goals and cards are
        // left out.
        if (p.acta != Acta::Completa)
            continue;
        for (const Gol &gol : p.goles)
            if (!gol.propiaPuerta)
                ++_estadisticas[gol.persona][p.grupo].goles;
        // Yellows are gathered per match before being counted: one in one match and two in another
        // make 1 amarilla and 1 dobleAmarilla, not 3 amarillas.
        QHash<QString, int> amarillas;
        for (const Tarjeta &t : p.tarjetas) {
            if (t.roja)
                ++_estadisticas[t.persona][p.grupo].rojas;
            else
                ++amarillas[t.persona];
        }
        for (auto it = amarillas.cbegin(); it != amarillas.cend(); ++it) {
            if (it.value() >= 2)
                ++_estadisticas[it.key()][p.grupo].doblesAmarillas;
            else
                ++_estadisticas[it.key()][p.grupo].amarillas;
        }
    }

    const auto fechaOrden = [this](const Partido *p) {
        if (p->fecha.isValid())
            return p->fecha;
        // A match without a date is placed by its matchday's date. Matchday numbers start at 1,
        // hence the subtraction.
        return grupo(p->grupo)->jornadas.at(p->jornada - 1).fecha;
    };
    for (auto it = _trayectorias.begin(); it != _trayectorias.end(); ++it) {
        std::stable_sort(it->begin(), it->end(), [&](qsizetype a, qsizetype b) {
            const Partido *pa = &partidos.at(a);
            const Partido *pb = &partidos.at(b);
            const QDate fa = fechaOrden(pa), fb = fechaOrden(pb);
            if (fa != fb)
                return fa < fb;
            // On equal dates the order in partidos decides.
            return a < b;
        });
    }

    for (const Grupo &g : grupos) {
        QHash<QString, Goleador> porPersona;
        QStringList orden; // first appearance, so ties break the same way every run
        for (const Jornada &j : g.jornadas) {
            for (const QString &id : j.partidos) {
                const Partido *p = partido(id);
                if (!p->finalizado() || p->acta != Acta::Completa)
                    continue;
                for (const Gol &gol : p->goles) {
                    if (gol.propiaPuerta)
                        continue;
                    Goleador &fila = porPersona[gol.persona];
                    // An empty persona marks a row just created by the lookup. The team comes from
                    // the person's record, not from the goal.
                    if (fila.persona.isEmpty()) {
                        fila.persona = gol.persona;
                        fila.equipo = persona(gol.persona)->equipo;
                        orden.append(gol.persona);
                    }
                    ++fila.goles;
                }
            }
        }
        QList<Goleador> lista;
        for (const QString &id : orden)
            lista.append(porPersona.value(id));
        std::stable_sort(lista.begin(), lista.end(), [this](const Goleador &a, const Goleador &b) {
            if (a.goles != b.goles)
                return a.goles > b.goles;
            return persona(a.persona)->nombre < persona(b.persona)->nombre;
        });
        constexpr qsizetype maximo = 25;
        // Cut after sorting, so players level on goals at the limit are kept or dropped by name.
        if (lista.size() > maximo)
            lista.resize(maximo);
        // Equal goals share a position and the next one skips ahead: 9, 7, 7, 5 goals give 1, 2,
        // 2, 4.
        for (qsizetype i = 0; i < lista.size(); ++i)
            lista[i].posicion = (i > 0 && lista.at(i).goles == lista.at(i - 1).goles)
                                    ? lista.at(i - 1).posicion
                                    : int(i) + 1;
        _goleadores.insert(g.id, lista);
    }
}

} // namespace muestra
