/*
 * Pairs team indices into rounds and, separately, lists the dates for matchdays; neither function
 * uses the other's result.
 */
#include "calendario.h"

namespace muestra {

QList<QList<Emparejamiento>> todosContraTodos(int equipos, bool idaYVuelta) {
    const int n = equipos % 2 == 0 ? equipos : equipos + 1; // the extra slot is the rest
    QList<int> ruleda;
    for (int i = 1; i < n; ++i)
        ruleda.append(i);

    QList<QList<Emparejamiento>> rondas;
    // Index 0 stays put while the others turn one place per round. With 4 teams round 0 pairs 0-3
    // and 2-1, round 1 pairs 2-0 and 3-1; the parity of r + k swaps home and away.
    for (int r = 0; r < n - 1; ++r) {
        QList<int> orden{0};
        orden.append(ruleda);
        QList<Emparejamiento> ronda;
        for (int k = 0; k < n / 2; ++k) {
            const int a = orden.at(k);
            const int b = orden.at(n - 1 - k);
            if (a >= equipos || b >= equipos)
                continue;
            ronda.append((r + k) % 2 == 0 ? Emparejamiento{a, b} : Emparejamiento{b, a});
        }
        rondas.append(ronda);
        ruleda.prepend(ruleda.takeLast());
    }
    if (idaYVuelta) {
        const qsizetype ida = rondas.size();
        for (qsizetype r = 0; r < ida; ++r) {
            QList<Emparejamiento> vuelta;
            for (const auto &[local, visitante] : rondas.at(r))
                vuelta.append({visitante, local});
            rondas.append(vuelta);
        }
    }
    return rondas;
}

QList<QDate> fechasJornadas(QDate primera, int cuantas, int cadaDias) {
    const auto descanso = [](QDate d) {
        // A January date belongs to the break that began the December before, which runs from 21
        // December to 7 January.
        const QDate navidad(d.month() == 1 ? d.year() - 1 : d.year(), 12, 21);
        if (d >= navidad && d <= navidad.addDays(17))
            return true;
        return d >= QDate(2025, 4, 13) && d <= QDate(2025, 4, 20); // Holy Week
    };
    QList<QDate> fechas;
    // Dates in a break do not count towards cuantas, so the list ends later.
    for (QDate d = primera; fechas.size() < cuantas; d = d.addDays(cadaDias))
        if (!descanso(d))
            fechas.append(d);
    return fechas;
}

} // namespace muestra
