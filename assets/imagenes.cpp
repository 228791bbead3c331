/*
 * Joins the fixed resource folder and a name, without looking the file up.
 */
#include "imagenes.h"

namespace imagenes {

QString ruta(QStringView nombre) {
    return QStringLiteral(":/assets/images/") + nombre;
}

} // namespace imagenes
