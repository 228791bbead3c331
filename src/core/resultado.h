#pragma once

#include "core/errores.h"

#include <QCoroTask>

#include <optional>

// The outcome of a deferred result: a value, or the text of the error it failed with.
template <typename T> struct Resultado {
    std::optional<T> valor;
    QString error;

    bool ok() const { return valor.has_value(); }
};

// Awaits `tarea` and turns whatever it throws into an error text, so that nobody has to
// catch around a callback.
template <typename T> QCoro::Task<Resultado<T>> capturar(QCoro::Task<T> tarea) {
    Resultado<T> r;
    try {
        r.valor = co_await tarea;
    } catch (...) {
        r.error = textoError(std::current_exception());
    }
    co_return r;
}
