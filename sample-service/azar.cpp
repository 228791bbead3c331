/*
 * Turns a 64-bit state into integers, doubles and Poisson counts, each call to siguiente() moving
 * the state one step.
 */
#include "azar.h"

#include <cmath>

namespace muestra {

std::uint64_t Azar::siguiente() {
    std::uint64_t z = (_estado += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

int Azar::entero(int desde, int hasta) {
    if (hasta <= desde)
        return desde;
    const auto ancho = std::uint64_t(hasta - desde) + 1;
    return desde + int(siguiente() % ancho);
}

double Azar::real() {
    return double(siguiente() >> 11) * (1.0 / 9007199254740992.0);
}

// Multiplies uniform draws until the product falls to exp(-media), so the number of draws varies;
// the count stops at 20.
int Azar::poisson(double media) {
    const double limite = std::exp(-media);
    int k = 0;
    double p = real();
    while (p > limite && k < 20) {
        ++k;
        p *= real();
    }
    return k;
}

} // namespace muestra
