#include "service/novedades.h"

Novedades &Novedades::instancia() {
    // Never destroyed: a reply may still arrive while the program ends.
    static auto *n = new Novedades;
    return *n;
}

void Novedades::vigila(const QString &final) {
    _finales.insert(final);
}

bool Novedades::vigilada(const QString &direccion) const {
    for (const QString &final : _finales)
        if (direccion.endsWith(final))
            return true;
    return false;
}

#include "moc_novedades.cpp"
