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
    // A kick-off moved earlier is watched from the new time.
    if (!ultima.isValid() || ultima < p.inicio)
        return p.inicio;
    return ultima.addMSecs(intervaloTras(p.inicio, ultima));
}

} // namespace

Plan planifica(const QList<PartidoVigilado> &partidos, const QStringList &favoritos,
               const QHash<QString, QDateTime> &ultimaPeticion, const QDateTime &ahora,
               const QTimeZone &zona) {
    Plan plan;
    const QDate hoy = ahora.toTimeZone(zona).date();
    const QDateTime medianoche = hoy.addDays(1).startOfDay(zona);
    const QDateTime cierre(hoy, QTime(horaCierreTramoLargo, 0), zona);
    const QDateTime recordatorio(hoy, QTime(horaRecordatorio, 0), zona);
    // A result that does not come by the evening comes another day: no polling until midnight.
    const auto permitida = [&](const PartidoVigilado &p, const QDateTime &momento) {
        return momento < medianoche &&
               (p.inicio.msecsTo(momento) < tramoCortoMs || momento <= cierre);
    };
    const auto mira = [&](const QDateTime &cuando) {
        if (!plan.siguiente.isValid() || cuando < plan.siguiente)
            plan.siguiente = cuando;
    };
    for (const PartidoVigilado &p : partidos) {
        if (!p.inicio.isValid() || !favoritos.contains(p.idEquipo) ||
            p.inicio.toTimeZone(zona).date() != hoy)
            continue;
        if (ahora >= recordatorio && ahora < p.inicio)
            plan.recordar << p.idPartido;
        else if (ahora < recordatorio && recordatorio < p.inicio)
            mira(recordatorio);

        const QDateTime ultima = ultimaPeticion.value(p.idEquipo);
        const std::optional<QDateTime> vence = vencimiento(p, ultima);
        if (!vence || !permitida(p, std::max(*vence, ahora)))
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
            if (!permitida(p, siguiente))
                continue;
        }
        mira(siguiente);
    }
    return plan;
}

bool saltoDeReloj(const QDateTime &anterior, const QDateTime &ahora, qint64 transcurridoMs) {
    if (!anterior.isValid() || !ahora.isValid())
        return false;
    return std::abs(anterior.msecsTo(ahora) - transcurridoMs) >= saltoMinimoMs;
}

} // namespace horario
