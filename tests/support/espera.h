#pragma once

#include "core/resultado.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

#include <QCoroTask>

// Runs a load to its end in a nested event loop, error or not.
template <typename T> Resultado<T> espera(QCoro::Task<T> tarea) {
    return QCoro::waitFor(capturar(std::move(tarea)));
}

// Runs the event loop until `cumplido()` holds or `ms` have passed; whether it held. Unlike
// QTRY_* and qWaitFor, it never sleeps between checks, so that tests that wait for many short
// exchanges do not add a sleep to each.
template <typename F> bool esperaHasta(F cumplido, int ms = 10000) {
    const QDeadlineTimer plazo(ms);
    QTimer latido;
    latido.start(2);
    while (!cumplido()) {
        if (plazo.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}
