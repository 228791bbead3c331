/*
 * Looks for a category's word in a name to get the match minutes, from which the break follows.
 */
#include "federacion/categoria.h"

int duracionPartido(const QString &nombre) {
    const QString n = nombre.toCaseFolded();
    // Most specific first: "prebenjamín" holds "benjamín", "fútbol 7" can name any of them.
    static const struct {
        const char16_t *palabra;
        int minutos;
    } tabla[] = {{u"prebenjam", 40}, {u"benjam", 50}, {u"alev", 50},     {u"fútbol 7", 50},
                 {u"futbol 7", 50},  {u"f-7", 50},    {u"infantil", 70}, {u"cadete", 80},
                 {u"juvenil", 90},   {u"senior", 90}, {u"sénior", 90},   {u"aficionado", 90}};
    // The first hit wins: "Benjamín F-7" stops at "benjam", 50.
    for (const auto &fila : tabla)
        if (n.contains(QStringView(fila.palabra)))
            return fila.minutos;
    return 90;
}

// Cadetes, at 80, get 15; infantiles, at 70, get 10.
int descansoPartido(int duracion) {
    return duracion >= 80 ? 15 : 10;
}
