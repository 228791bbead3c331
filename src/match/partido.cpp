#include "match/partido.h"

#include "app/errores.h"

Partido::Partido(const QJsonObject &entrada) : resumen(entrada) {
    const QJsonValue id = entrada.value(QLatin1String("id_partido"));
    if (!id.isString())
        throw ErrorTipo(QStringLiteral("Error de tipo: falta el texto id_partido"));
    idPartido = id.toString();
}

std::shared_ptr<Partido> &tuPartido() {
    static std::shared_ptr<Partido> partido =
        std::make_shared<Partido>(QJsonObject{{QStringLiteral("id_partido"), QString()}});
    return partido;
}
