/*
 * Turns a team's line-ups and match records into one row of figures per player, and words those
 * figures as Spanish text. The sum goes match by match: the line-up sets up a short-lived state
 * for each player, then substitutions, cards and goals change it, and only at the end does it
 * become call-ups and minutes. An event therefore counts only for someone the same match's line-up
 * has already named. The rows keep the order of first appearance, and a hash from player id to row
 * index finds them again.
 */
#include "team/plantilla.h"

#include "core/json.h"
#include "service/texto.h"

#include <QHash>
#include <QMap>

#include <algorithm>

namespace {

// Bounds the match length, and also a minute together with its added time.
constexpr int minutoMaximo = 130;

// Trimmed, so that an id with stray spaces still equals the same id in another list.
QString texto(const QJsonObject &o, const char *clave) {
    return json::textoOEntero(o, QLatin1String(clave)).trimmed();
}

// What one player did in one match.
struct EnPartido {
    bool titular = false;
    // Stays empty for a starter, and for a substitute with no readable minute of coming on.
    std::optional<int> entra;
    // Substituted, and sent off: the minutes that end the player's match.
    QList<int> salidas;
    // Yellows and reds so far in this match; above zero, the next yellow sends the player off.
    int tarjetas = 0;
    bool expulsado = false;
};

// Only exactly 1 takes the singular: "1 gol", but "0 goles".
QString cuenta(int n, const QString &uno, const QString &varios) {
    return conMiles(n) + u' ' + (n == 1 ? uno : varios);
}

} // namespace

QString conMiles(int n) {
    QString r = QString::number(n);
    // Goes from right to left, so an insertion never shifts the places still to visit. The lower
    // bound keeps a point from following a minus sign: "-100" starts at i = 1, which is not above
    // 1, and stays whole.
    for (qsizetype i = r.size() - 3; i > (n < 0 ? 1 : 0); i -= 3)
        r.insert(i, u'.');
    return r;
}

std::optional<int> minutoActa(const QString &texto, int duracion) {
    const QString t = texto.trimmed();
    const QString base = t.section(u'+', 0, 0).trimmed().remove(u'\'');
    bool bien = false;
    const int minuto = base.toInt(&bien);
    if (!bien || minuto < 0 || minuto > minutoMaximo)
        return std::nullopt;
    // Added time has to read as a number but adds nothing: "45+2" gives 45, "45+x" gives none.
    if (t.contains(u'+')) {
        const int anadido = t.section(u'+', 1).trimmed().remove(u'\'').toInt(&bien);
        if (!bien || anadido < 0 || anadido > minutoMaximo - minuto)
            return std::nullopt;
    }
    return std::min(minuto, qMax(0, duracion));
}

QList<CifrasJugador> cifrasTemporada(const QList<ActaTemporada> &actas, const QString &idEquipo,
                                     const QList<PersonaPlantilla> &actuales) {
    QList<CifrasJugador> filas;
    // Holds indices, not references: rows are only ever appended, so an index stays right when the
    // list moves in memory.
    QHash<QString, qsizetype> posicion;
    // Per player: how often each shirt number was worn, and the match it was last worn in.
    QHash<QString, QMap<QString, QPair<int, int>>> dorsales;

    for (qsizetype a = 0; a < actas.size(); ++a) {
        const ActaTemporada &acta = actas.at(a);
        // A length of 0 becomes 1 and one of 200 becomes 130.
        const int duracion = qBound(1, acta.duracion, minutoMaximo);
        QHash<QString, EnPartido> partido;
        QStringList orden;

        for (const QJsonValue &v : acta.alineacion) {
            const QJsonObject e = v.toObject();
            const QString id = texto(e, "id_jugador");
            // Whoever is skipped here gets no entry in `partido`, so the lists of events further
            // down pass over them too.
            if (id.isEmpty() || texto(e, "id_equipo") != idEquipo ||
                json::texto(e, QLatin1String("tipo_humano")) != u"Jugador")
                continue;
            if (!posicion.contains(id)) {
                posicion.insert(id, filas.size());
                filas.append(CifrasJugador{id, {}, {}});
            }
            // Taken after the append above, which may move the rows.
            CifrasJugador &f = filas[posicion.value(id)];
            const QString nombre = json::texto(e, QLatin1String("nombre_jugador"));
            // A later match overwrites the name, but a blank one leaves the earlier name in place.
            if (!nombre.trimmed().isEmpty())
                f.nombre = fixName(nombre);
            const QString dorsal = texto(e, "dorsal");
            if (!dorsal.isEmpty() && dorsal != u"0") {
                auto &d = dorsales[id][dorsal];
                // Count first, match index second: the choice of shirt number at the end compares
                // the pairs in that order.
                d = {d.first + 1, int(a)};
            }
            // Listed twice in one line-up: one call-up, a starter if either entry says so.
            if (!partido.contains(id))
                orden << id;
            partido[id].titular |= json::texto(e, QLatin1String("titular")) == u"1";
        }

        const auto lista = [&](const char *clave) {
            return acta.acta.value(QLatin1String(clave)).toArray();
        };
        for (const QJsonValue &v : lista("sustituciones")) {
            const QJsonObject c = v.toObject();
            const std::optional<int> minuto = minutoActa(texto(c, "minuto"), duracion);
            if (!minuto)
                continue;
            const QString entra = texto(c, "id_entrante");
            const QString sale = texto(c, "id_saliente");
            // Only the first entry of a substitute counts. contains() goes before operator[],
            // which would otherwise create a state for someone outside the line-up.
            if (partido.contains(entra) && !partido[entra].titular && !partido[entra].entra)
                partido[entra].entra = *minuto;
            if (partido.contains(sale))
                partido[sale].salidas << *minuto;
        }
        // In the record's order: a yellow after any earlier card of the same match is the second.
        for (const QJsonValue &v : lista("amonestaciones")) {
            const QJsonObject t = v.toObject();
            const QString id = texto(t, "id_jugador");
            if (!partido.contains(id))
                continue;
            EnPartido &p = partido[id];
            const QString tipo = json::texto(t, QLatin1String("tipo"));
            bool expulsa = false;
            if (tipo == u"Tarjeta Amarilla") {
                ++filas[posicion.value(id)].amarillas;
                // Read before the count goes up below. With two yellows, the first finds 0 and the
                // second finds 1, which gives two yellows and one sending-off.
                expulsa = p.tarjetas > 0;
            } else if (tipo == u"Tarjeta Roja") {
                expulsa = true;
            } else {
                continue;
            }
            ++p.tarjetas;
            // A red after a second yellow adds neither another sending-off nor another exit
            // minute.
            if (expulsa && !p.expulsado) {
                p.expulsado = true;
                ++filas[posicion.value(id)].expulsiones;
                // Without a readable minute the sending-off still counts, but it takes no minutes
                // away.
                if (const std::optional<int> minuto = minutoActa(texto(t, "minuto"), duracion))
                    p.salidas << *minuto;
            }
        }
        // A goal credited to the other side (an own goal) is no goal of the player's.
        for (const QJsonValue &v : lista("goles")) {
            const QJsonObject g = v.toObject();
            const QString id = texto(g, "id_jugador");
            if (partido.contains(id) && texto(g, "id_equipo") == idEquipo)
                ++filas[posicion.value(id)].goles;
        }

        for (const QString &id : std::as_const(orden)) {
            const EnPartido &p = partido.value(id);
            CifrasJugador &f = filas[posicion.value(id)];
            ++f.convocatorias;
            if (p.titular)
                ++f.titularidades;
            // A substitute with no entry minute was called up but gets no match and no minutes.
            const std::optional<int> desde = p.titular ? std::optional<int>(0) : p.entra;
            if (!desde)
                continue;
            ++f.partidos;
            int hasta = duracion;
            // The earliest exit from the entry on ends the match: on at 60 and sent off at 80
            // gives 20 minutes. Exits before the entry are passed over.
            for (int s : p.salidas)
                if (s >= *desde)
                    hasta = std::min(hasta, s);
            // Coming on at 90 in a match of 90 counts as a match with 0 minutes.
            f.minutos += std::max(0, hasta - *desde);
        }
    }

    for (CifrasJugador &f : filas) {
        const auto &d = dorsales.value(f.idJugador);
        // Pairs compare by count, then by match index: {3, 10} beats {3, 7}, and {4, 2} beats
        // both. The starting pair loses to any number worn.
        QPair<int, int> mejor{0, -1};
        for (auto it = d.cbegin(); it != d.cend(); ++it)
            if (it.value() > mejor) {
                mejor = it.value();
                f.dorsal = it.key();
            }
    }
    for (const PersonaPlantilla &p : actuales) {
        if (p.idJugador.isEmpty() || posicion.contains(p.idJugador))
            continue;
        // Recorded here too, so that a person listed twice in `actuales` gets one row.
        posicion.insert(p.idJugador, filas.size());
        CifrasJugador f;
        f.idJugador = p.idJugador;
        f.nombre = p.nombre;
        filas.append(f);
    }
    return filas;
}

QString textoTemporada(const CifrasJugador &c, const QString &temporada) {
    return u"Temporada "_qs + temporada + u": "_qs +
           cuenta(c.partidos, u"partido"_qs, u"partidos"_qs) + u", "_qs +
           cuenta(c.minutos, u"minuto"_qs, u"minutos"_qs) + u", "_qs +
           cuenta(c.goles, u"gol"_qs, u"goles"_qs);
}

QString temporadaDe(const QDate &dia) {
    if (!dia.isValid())
        return {};
    // July opens a season: 30 June 2027 gives 2026, and 1 July 2027 gives 2027.
    const int inicio = dia.month() >= 7 ? dia.year() : dia.year() - 1;
    // The second year keeps two digits: 2008 gives "2008-09" and 2099 gives "2099-00".
    return QString::number(inicio) + u'-' +
           QStringLiteral("%1").arg((inicio + 1) % 100, 2, 10, QChar(u'0'));
}
