#pragma once

#include <QByteArray>

namespace muestra {

// One reply of the service before it goes on the wire.
struct Respuesta {
    int estado = 200;
    QByteArray tipo = "application/json; charset=utf-8";
    QByteArray cuerpo;
};

} // namespace muestra
