#pragma once

#include "widgets/lamina.h"

#include <QStringList>

// Every text a sheet lays out, header and data line included, in order.
inline QStringList textosLamina(const lamina::Lamina &l) {
    QStringList r;
    for (const lamina::Colocado &c : lamina::dispon(l).textos)
        r << c.texto;
    return r;
}
