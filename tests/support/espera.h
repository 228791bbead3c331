#pragma once

#include "core/resultado.h"

#include <QCoroTask>

// Runs a load to its end in a nested event loop, error or not.
template <typename T> Resultado<T> espera(QCoro::Task<T> tarea) {
    return QCoro::waitFor(capturar(std::move(tarea)));
}
