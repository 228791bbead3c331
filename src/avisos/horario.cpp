#include "avisos/horario.h"

#include <optional>

namespace horario {
namespace {

// The interval that follows a request made at `momento` for a match that began at `inicio`.
qint64 intervaloTras(const QDateTime &inicio, const QDateTime &momento) {
    return inicio.msecsTo(momento) < tramoCortoMs ? intervaloCortoMs : intervaloLargoMs;
}

// When the match next needs a request, or none when its watch is over.
std::optional<QDateTime> vencimiento(const PartidoVigilado &p, const QDateTime &ultima) {
    // The request that showed the result came before it; one more after that, then no more.
    if (p.resultadoVisto.isValid() && ultima.isValid() && ultima > p.resultadoVisto)
        return std::nullopt;
    if (!ultima.isValid() || ultima < p.inicio)
        return p.inicio;
    return ultima.addMSecs(intervaloTras(p.inicio, ultima));
}

} // namespace

Plan planifica(const QList<PartidoVigilado> &partidos, const QStringList &favoritos,
               const QHash<QString, QDateTime> &ultimaPeticion, const QDateTime &ahora,
               const QTimeZone &zona) {
    Plan plan;
    const QDateTime local = ahora.toTimeZone(zona);
    const QDate hoy = local.date();
    const QDateTime medianoche = hoy.addDays(1).startOfDay(zona);
    for (const PartidoVigilado &p : partidos) {
        if (!p.inicio.isValid() || !favoritos.contains(p.idEquipo) ||
            p.inicio.toTimeZone(zona).date() != hoy)
            continue;
        const QDateTime ultima = ultimaPeticion.value(p.idEquipo);
        const std::optional<QDateTime> vence = vencimiento(p, ultima);
        if (!vence || *vence >= medianoche)
            continue;
        QDateTime siguiente = *vence;
        if (*vence <= ahora) {
            if (!plan.pedir.contains(p.idEquipo))
                plan.pedir << p.idEquipo;
            // Asked now: the next one follows from now, unless that request ends the watch.
            const bool ultimaVez = p.resultadoVisto.isValid() && ahora > p.resultadoVisto;
            if (ultimaVez)
                continue;
            siguiente = ahora.addMSecs(intervaloTras(p.inicio, ahora));
            if (siguiente >= medianoche)
                continue;
        }
        if (!plan.siguiente.isValid() || siguiente < plan.siguiente)
            plan.siguiente = siguiente;
    }
    return plan;
}

} // namespace horario
