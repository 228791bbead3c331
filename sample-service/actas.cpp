/*
 * Plays one match in memory, filling in score, line-ups and events from two squads, the rules and
 * a random generator. juegaPartido first draws the score and the kind of record, and two of the
 * three kinds return early with less data. For a full record convoca turns each squad into a Lado,
 * the running state of one side; events are then drawn as slots, sorted by minute and replayed
 * against both sides. Adding, dropping or moving a draw from azar changes what follows it.
 */
#include "actas.h"

#include <QHash>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace muestra {

namespace {

struct Lado {
    QString equipo;
    QStringList enCampo;
    QStringList banquillo;
    QHash<QString, int> entrada; // minute each player came on
    QHash<QString, int> amarillas;
    QString portero;
};

enum class Suceso { Gol, GolPropia, Amarilla, SegundaAmarilla, Roja, Cambio };

// An event whose minute and side (0 home, 1 away) are fixed but whose player is still open, since
// who is on the pitch depends on the events before it.
struct Hueco {
    int minuto;
    int lado;
    Suceso suceso;
};

QList<Alineado> convoca(const Plantilla &plantilla, const Reglas &reglas, Azar &azar, Lado &lado) {
    QList<const Persona *> porteros, campo;
    for (const Persona *p : plantilla.jugadores)
        (p->portero ? porteros : campo).append(p);
    azar.baraja(campo);

    const int titulares = reglas.futbol7 ? 7 : 11;
    // One starting place belongs to the goalkeeper, so the bench is limited to the outfield
    // players beyond the other ten, or six in futbol7. With 15 outfield players and 11 starters,
    // at most 5 are left.
    const int suplentes = std::min(int(campo.size()) - (titulares - 1),
                                   reglas.futbol7 ? azar.entero(3, 5) : azar.entero(4, 7));
    // Without a goalkeeper the first shuffled outfield player takes the post and leaves campo, so
    // he cannot be picked twice.
    const Persona *portero = porteros.isEmpty()                                 ? campo.takeFirst()
                             : (porteros.size() > 1 && azar.probabilidad(0.15)) ? porteros.at(1)
                                                                                : porteros.at(0);
    QList<const Persona *> once{portero};
    once.append(campo.mid(0, titulares - 1));
    QList<const Persona *> banco = campo.mid(titulares - 1, suplentes);
    for (const Persona *p : porteros)
        if (p != portero && azar.probabilidad(0.7))
            banco.prepend(p);

    // The armband goes to the squad's captain when he starts, otherwise to another starter.
    const Persona *capitan = nullptr;
    for (const Persona *p : once)
        if (p->capitan)
            capitan = p;
    // The draw starts at 1 because index 0 of once is the goalkeeper.
    if (!capitan)
        capitan = once.at(azar.entero(1, int(once.size()) - 1));

    QList<Alineado> lista;
    const auto anade = [&](const Persona *p, bool titular) {
        Alineado a;
        a.persona = p->id;
        a.equipo = plantilla.equipo;
        a.tipoHumano = p->tipoHumano;
        a.titular = titular;
        a.dorsal = p->dorsal;
        a.capitan = p == capitan;
        a.portero = p == portero;
        lista.append(a);
    };
    for (const Persona *p : once) {
        anade(p, true);
        lado.enCampo.append(p->id);
        lado.entrada.insert(p->id, 0);
    }
    for (const Persona *p : banco) {
        anade(p, false);
        lado.banquillo.append(p->id);
    }
    for (const Persona *p : plantilla.tecnicos)
        if (p->tipoHumano == "Entrenador"_L1 || azar.probabilidad(0.75))
            anade(p, false);
    lado.equipo = plantilla.equipo;
    lado.portero = portero->id;
    return lista;
}

// A scorer on the pitch, forwards more likely than defenders; never the goalkeeper.
QString goleador(const Lado &lado, const QHash<QString, const Persona *> &personas, Azar &azar) {
    // Each player enters the draw as many times as his weight: two forwards, four midfielders and
    // four others give 10 + 12 + 4 = 26 entries, so a given forward is picked with chance 5 in 26.
    QList<QString> bombo;
    for (const QString &id : lado.enCampo) {
        const QString &d = personas.value(id)->demarcacion;
        const int peso = id == lado.portero         ? 0
                         : d == "Delantero"_L1      ? 5
                         : d == "Centrocampista"_L1 ? 3
                                                    : 1;
        for (int i = 0; i < peso; ++i)
            bombo.append(id);
    }
    return bombo.isEmpty() ? lado.enCampo.first() : azar.elige(bombo);
}

// One draw is split into bands: 8% penalty, 4% free kick, 3% a dash, 55% an empty text, 15% nulo()
// and the last 15% a default Opcional. Own goals return before the draw and use none.
Opcional comentarioGol(Suceso s, Azar &azar) {
    if (s == Suceso::GolPropia)
        return Opcional::de(u"En propia puerta"_s);
    const double p = azar.real();
    if (p < 0.08)
        return Opcional::de(u"De penalti"_s);
    if (p < 0.12)
        return Opcional::de(u"De falta directa"_s);
    if (p < 0.15)
        return Opcional::de(u"-"_s);
    if (p < 0.70)
        return Opcional::de(QString());
    if (p < 0.85)
        return Opcional::nulo();
    return {};
}

} // namespace

void juegaPartido(Partido &partido, const Plantilla &local, const Plantilla &visitante,
                  const Reglas &reglas, Azar &azar) {
    partido.estado = Estado::Finalizado;
    // A strength of 1.2 against 1.0 gives about 1.157; with mediaGoles 1.4 the home mean is then
    // about 1.86 goals and the away mean about 1.09. Equal sides still get 1.61 and 1.26.
    const double ventaja = std::pow(local.fuerza / visitante.fuerza, 0.8);
    partido.golesLocal = azar.poisson(reglas.mediaGoles * ventaja * 1.15);
    partido.golesVisitante = azar.poisson(reglas.mediaGoles / ventaja * 0.9);

    const double p = azar.real();
    partido.acta = p < 0.04 ? Acta::SinAlineacion : p < 0.08 ? Acta::SinActa : Acta::Completa;
    if (partido.acta == Acta::SinAlineacion) {
        // Only the coaches were entered; sometimes not even they.
        if (azar.probabilidad(0.5)) {
            for (const Plantilla *pl : {&local, &visitante}) {
                Alineado a;
                a.persona = pl->tecnicos.first()->id;
                a.equipo = pl->equipo;
                a.tipoHumano = pl->tecnicos.first()->tipoHumano;
                partido.alineacion.append(a);
            }
        }
        return;
    }

    Lado lados[2];
    partido.alineacion = convoca(local, reglas, azar, lados[0]);
    partido.alineacion += convoca(visitante, reglas, azar, lados[1]);
    if (partido.acta == Acta::SinActa)
        return;

    QHash<QString, const Persona *> personas;
    for (const Plantilla *pl : {&local, &visitante})
        for (const Persona *per : pl->jugadores)
            personas.insert(per->id, per);
    const int fin = reglas.duracion;
    QList<Hueco> huecos;
    const int goles[2] = {partido.golesLocal, partido.golesVisitante};
    for (int lado = 0; lado < 2; ++lado) {
        // One slot per goal of the score already drawn; the replay appends a Gol for each of them,
        // so goles and the result agree.
        for (int i = 0; i < goles[lado]; ++i)
            huecos.append({azar.entero(1, fin), lado,
                           azar.probabilidad(0.03) ? Suceso::GolPropia : Suceso::Gol});
        const int cambios = std::min(int(lados[lado].banquillo.size()), azar.entero(0, 5));
        for (int i = 0; i < cambios; ++i)
            huecos.append({azar.entero(fin / 2 + 1, fin - 2), lado, Suceso::Cambio});
        for (int i = azar.poisson(reglas.mediaAmarillas); i > 0; --i)
            huecos.append({azar.entero(5, fin), lado, Suceso::Amarilla});
        if (!reglas.futbol7 && azar.probabilidad(0.03))
            huecos.append({azar.entero(20, fin), lado, Suceso::Roja});
    }
    if (!reglas.futbol7 && azar.probabilidad(0.10))
        huecos.append({azar.entero(fin / 2, fin), azar.entero(0, 1), Suceso::SegundaAmarilla});
    // The replay needs ascending minutes, since each event reads who is on the pitch. A stable
    // sort keeps events of the same minute in the order they were added, so a seed gives one
    // result.
    std::stable_sort(huecos.begin(), huecos.end(),
                     [](const Hueco &a, const Hueco &b) { return a.minuto < b.minuto; });

    for (const Hueco &h : huecos) {
        Lado &lado = lados[h.lado];
        Lado &rival = lados[1 - h.lado];
        switch (h.suceso) {
        case Suceso::Gol:
        case Suceso::GolPropia: {
            Gol g;
            g.equipo = lado.equipo;
            g.minuto = h.minuto;
            g.propiaPuerta = h.suceso == Suceso::GolPropia;
            g.persona = goleador(g.propiaPuerta ? rival : lado, personas, azar);
            g.comentario = comentarioGol(h.suceso, azar);
            partido.goles.append(g);
            break;
        }
        case Suceso::Cambio: {
            QStringList salen = lado.enCampo;
            salen.removeAll(lado.portero);
            if (salen.isEmpty() || lado.banquillo.isEmpty())
                break;
            Cambio c;
            c.equipo = lado.equipo;
            c.minuto = h.minuto;
            c.sale = azar.elige(salen);
            // The player who comes on leaves the bench and the one who goes off is not put back on
            // it, so nobody returns to the pitch.
            c.entra = lado.banquillo.takeAt(azar.entero(0, int(lado.banquillo.size()) - 1));
            lado.enCampo.removeAll(c.sale);
            lado.enCampo.append(c.entra);
            lado.entrada.insert(c.entra, h.minuto);
            partido.cambios.append(c);
            break;
        }
        case Suceso::Amarilla: {
            // Only players without a card qualify, so a second yellow arises solely in the next
            // case, which also sends the player off.
            QStringList limpios;
            for (const QString &id : lado.enCampo)
                if (!lado.amarillas.contains(id))
                    limpios.append(id);
            if (limpios.isEmpty())
                break;
            const QString id = azar.elige(limpios);
            lado.amarillas.insert(id, h.minuto);
            partido.tarjetas.append({id, false, h.minuto});
            break;
        }
        case Suceso::SegundaAmarilla: {
            // A player already booked, or one on the pitch long enough to have been booked
            // earlier (that first card is added now and sorted into place below).
            QStringList candidatos;
            for (const QString &id : lado.enCampo)
                if (lado.amarillas.contains(id))
                    candidatos.append(id);
            // The margin of 2 keeps the range for the earlier card from being empty: someone who
            // came on at 60 qualifies from minute 63, and his first card falls at 61 or 62.
            if (candidatos.isEmpty())
                for (const QString &id : lado.enCampo)
                    if (lado.entrada.value(id) + 2 < h.minuto)
                        candidatos.append(id);
            if (candidatos.isEmpty())
                break;
            const QString id = azar.elige(candidatos);
            if (!lado.amarillas.contains(id)) {
                const int primera = azar.entero(lado.entrada.value(id) + 1, h.minuto - 1);
                lado.amarillas.insert(id, primera);
                partido.tarjetas.append({id, false, primera});
            }
            partido.tarjetas.append({id, false, h.minuto});
            lado.enCampo.removeAll(id);
            break;
        }
        case Suceso::Roja: {
            QStringList candidatos = lado.enCampo;
            // The goalkeeper is never shown a straight red, and with fewer than five outfield
            // players the card is dropped.
            candidatos.removeAll(lado.portero);
            if (candidatos.size() < 5)
                break;
            const QString id = azar.elige(candidatos);
            partido.tarjetas.append({id, true, h.minuto});
            lado.enCampo.removeAll(id);
            break;
        }
        }
    }
    // Needed because an invented first yellow is appended after cards of later minutes.
    std::stable_sort(partido.tarjetas.begin(), partido.tarjetas.end(),
                     [](const Tarjeta &a, const Tarjeta &b) { return a.minuto < b.minuto; });
}

} // namespace muestra
