#pragma once

#include <QByteArray>
#include <QString>

#include <QCoroTask>

// The bytes of an image on the web (a person's photo, a team's crest), fetched with a GET on a
// client of its own. Only http and https addresses are fetched; anything else, a status other
// than 200, a body over `tamanoMaximoImagen` or a server that stops sending throws ErrorRed.
QCoro::Task<QByteArray> descargaImagen(QString direccion);

// No photo or crest comes near this.
inline constexpr qint64 tamanoMaximoImagen = 8 * 1024 * 1024;

// The transfer time-out of later image loads; tests shorten it.
void fijaTiempoMaximoImagenMs(int ms);
