#pragma once

#include <QString>
#include <QStringView>

// The images compiled into the app.
namespace imagenes {

// Resource path of one image, e.g. ruta(u"escudo.png") is ":/assets/images/escudo.png".
QString ruta(QStringView nombre);

} // namespace imagenes
