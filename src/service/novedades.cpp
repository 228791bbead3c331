#include "service/novedades.h"

Novedades &Novedades::instancia() {
    // Never destroyed: a reply may still arrive while the program ends.
    static auto *n = new Novedades;
    return *n;
}

void Novedades::vigila(const QString &direccion) {
    _direcciones.insert(direccion);
}
