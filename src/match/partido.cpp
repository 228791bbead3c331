/*
 * Builds a match record from its list entry and holds the shared one, returned by reference so
 * that a caller can replace it.
 */
#include "match/partido.h"

#include "core/json.h"

Partido::Partido(const QJsonObject &entrada)
    : resumen(entrada), idPartido(json::textoRequerido(entrada, QLatin1String("id_partido"))) {}

std::shared_ptr<Partido> &tuPartido() {
    static std::shared_ptr<Partido> partido =
        std::make_shared<Partido>(QJsonObject{{QStringLiteral("id_partido"), QString()}});
    return partido;
}
