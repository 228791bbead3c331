#pragma once

#include <QList>

#include <cstdint>

namespace muestra {

// A small deterministic generator (SplitMix64): the same seed gives the same season on every
// machine and every run, which the standard engines' distributions do not promise.
class Azar final {
public:
    explicit Azar(std::uint64_t semilla) : _estado(semilla) {}

    std::uint64_t siguiente();
    // Uniform in [desde, hasta], both included.
    int entero(int desde, int hasta);
    // Uniform in [0, 1).
    double real();
    bool probabilidad(double p) { return real() < p; }
    // Poisson-distributed count with mean `media`.
    int poisson(double media);

    template <typename T> const T &elige(const QList<T> &lista) {
        return lista.at(entero(0, int(lista.size()) - 1));
    }
    template <typename T> void baraja(QList<T> &lista) {
        for (qsizetype i = lista.size() - 1; i > 0; --i)
            lista.swapItemsAt(i, entero(0, int(i)));
    }
    // A new generator whose sequence does not depend on how much of this one is used later.
    Azar rama() { return Azar(siguiente()); }

private:
    std::uint64_t _estado;
};

} // namespace muestra
