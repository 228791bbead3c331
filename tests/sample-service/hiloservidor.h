#pragma once

#include "generador.h"
#include "servidor.h"

#include <QThread>

#include <future>

// The sample service in a thread of its own, as it would run in a process of its own: the
// client's work and the service's overlap.
class HiloServidor final : public QThread {
public:
    ~HiloServidor() override {
        quit();
        wait();
    }

    // Starts the service on a free port; its base address, empty when it cannot listen.
    QString arranca() {
        auto futuro = _base.get_future();
        start();
        return futuro.get();
    }

protected:
    void run() override {
        muestra::ServidorMuestra servidor(muestra::generaTemporada());
        const bool escucha = servidor.escucha(0) != 0;
        _base.set_value(escucha ? servidor.base() : QString());
        if (escucha)
            exec();
    }

private:
    std::promise<QString> _base;
};
