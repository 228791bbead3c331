#pragma once

#include "formulario.h"
#include "respuesta.h"
#include "temporada.h"

#include <QHash>
#include <QString>
#include <QStringList>

namespace muestra {

// Answers the club script, the twelve endpoints and the images from one season, as the real
// services would. No networking here: the server hands requests in and writes the replies out.
class Servicio final {
public:
    explicit Servicio(const Temporada &temporada) : _t(temporada) {}

    // The address the images are served from, "http://127.0.0.1:<port>".
    void setBase(const QString &base) { _base = base; }
    const QString &base() const { return _base; }

    // The club script's team list for `?club=<idClub>`; "[]" for another club.
    Respuesta club(const QString &idClub) const;
    // POST <base>/federacion/<endpoint> with a form body.
    Respuesta federacion(const QString &endpoint, const Formulario &form) const;
    // GET <base>/img/<tipo>/<fichero>: "escudo" or "foto", "<id>.png".
    Respuesta imagen(const QString &tipo, const QString &fichero) const;

    static const QStringList &endpoints();

private:
    const Temporada &_t;
    QString _base;
    mutable QHash<QString, QByteArray> _imagenes;
};

} // namespace muestra
