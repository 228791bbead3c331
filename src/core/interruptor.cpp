#include "core/interruptor.h"

#include "core/errores.h"
#include "core/preferencias.h"

#include <QString>

#include <optional>

namespace avisos {
namespace {

const QString clave = QStringLiteral("avisosFavoritos");

// Read once per preferences file: the club page reads it at every rebuild of its list.
struct Leido {
    QString ruta;
    bool valor = true;
};

std::optional<Leido> &leido() {
    static std::optional<Leido> l;
    return l;
}

} // namespace

bool activos() {
    const QString ruta = preferencias::ruta();
    if (leido() && leido()->ruta == ruta)
        return leido()->valor;
    bool valor = true;
    try {
        valor = preferencias::texto(clave) != u"no";
    } catch (const ErrorPreferencias &) {
    }
    leido() = Leido{ruta, valor};
    return valor;
}

void relee() {
    leido().reset();
}

void fijaActivos(bool valor) {
    leido() = Leido{preferencias::ruta(), valor};
    preferencias::escribeSinEsperar(clave, valor ? QStringLiteral("si") : QStringLiteral("no"));
}

} // namespace avisos
