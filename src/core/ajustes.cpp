#include "core/ajustes.h"

#include "core/ajustes_build.h"

namespace ajustes {

QString nombreClub() {
    return QStringLiteral(BURNALEDA_CLUB_NAME);
}
QString idClub() {
    return QStringLiteral(BURNALEDA_CLUB_ID);
}
QString direccionClub() {
    return QStringLiteral(BURNALEDA_CLUB_URL);
}
QString direccionDatos() {
    return QStringLiteral(BURNALEDA_DATA_URL);
}
QString agenteUsuario() {
    return QStringLiteral(BURNALEDA_USER_AGENT);
}

QString idAplicacion() {
    return QStringLiteral(BURNALEDA_APP_ID);
}

QString rutaBusAplicacion() {
    // As desktop launchers derive it: "-" is not allowed in an object path.
    QString ruta = u'/' + idAplicacion();
    ruta.replace(u'.', u'/').replace(u'-', u'_');
    return ruta;
}

} // namespace ajustes
