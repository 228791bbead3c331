/*
 * Turns a parsed request into a complete reply, reading the season and leaving the formatting to
 * the json and image functions. Federation data is wrapped by datos, while the club list goes out
 * without that wrapper. The season is held by reference and must outlive the service, and setBase
 * has to come before the requests whose answers are built with that address.
 */
#include "servicio.h"

#include "imagenes.h"
#include "json.h"
#include "textojson.h"

using namespace Qt::StringLiterals;

namespace muestra {

namespace {

QByteArray datos(const QByteArray &valor) {
    return "{\"datos\":" + valor + '}';
}

Respuesta noEncontrado() {
    return {404, "text/html; charset=utf-8",
            "<!DOCTYPE html>\n<html><head><title>404 Not Found</title></head><body>"
            "<h1>Not Found</h1></body></html>\n"};
}

} // namespace

const QStringList &Servicio::endpoints() {
    // Kept apart from the chain of names in federacion, which does not consult it: a new endpoint
    // needs both an entry here and a branch there.
    static const QStringList lista = {
        u"team"_s,         u"teamTrajectory"_s, u"teamClassification"_s, u"classification"_s,
        u"lastMatchDay"_s, u"results"_s,        u"matchDayDates"_s,      u"scorers"_s,
        u"preview"_s,      u"lineUp"_s,         u"matchRecord"_s,        u"player2"_s,
    };
    return lista;
}

Respuesta Servicio::club(const QString &idClub) const {
    // Another club gets status 200 with an empty list, not a 404.
    return {200, "application/json; charset=utf-8",
            idClub == _t.idClub ? json::club(_t) : json::lista({})};
}

Respuesta Servicio::federacion(const QString &endpoint, const Formulario &f) const {
    const QString equipo = f.valor(u"param_id_equipo"_s);
    const QString grupo = f.valor(u"param_id_grupo"_s);
    const QString partido = f.valor(u"param_id_partido"_s);
    QByteArray cuerpo;
    if (endpoint == "team"_L1) {
        cuerpo = datos(json::team(_t, equipo, _base));
    } else if (endpoint == "teamTrajectory"_L1) {
        cuerpo = datos(json::teamTrajectory(_t, equipo));
    } else if (endpoint == "teamClassification"_L1) {
        cuerpo = datos(json::teamClassification(_t, equipo, grupo));
    } else if (endpoint == "classification"_L1) {
        cuerpo = datos(json::classification(_t, grupo, _base));
    } else if (endpoint == "lastMatchDay"_L1) {
        cuerpo = datos(json::lastMatchDay(_t, grupo));
    } else if (endpoint == "results"_L1) {
        cuerpo = datos(json::results(_t, grupo, f.valor(u"param_jornada"_s)));
    } else if (endpoint == "matchDayDates"_L1) {
        cuerpo = datos(json::matchDayDates(_t, grupo));
    } else if (endpoint == "scorers"_L1) {
        cuerpo = datos(json::scorers(_t, grupo));
    } else if (endpoint == "preview"_L1) {
        cuerpo = datos(json::preview(_t, partido, _base));
    } else if (endpoint == "lineUp"_L1) {
        cuerpo = datos(json::lineUp(_t, partido));
    } else if (endpoint == "matchRecord"_L1) {
        // A finished match whose record the federation has not published.
        const Partido *p = _t.partido(partido);
        // Both SinAlineacion and SinActa end here. Unlike noEncontrado, this 404 carries JSON, an
        // empty list inside datos.
        if (p && p->finalizado() && p->acta != Acta::Completa)
            return {404, "application/json; charset=utf-8", datos(json::lista({}))};
        cuerpo = datos(json::matchRecord(_t, partido));
    } else if (endpoint == "player2"_L1) {
        const QByteArray persona = json::player2(_t, f.valor(u"param_id_jugador"_s), _base);
        // An empty result has to become a list, since datos would otherwise produce {"datos":},
        // which is not JSON.
        cuerpo = datos(persona.isEmpty() ? json::lista({}) : persona);
    } else {
        return noEncontrado();
    }
    return {200, "application/json; charset=utf-8", cuerpo};
}

Respuesta Servicio::imagen(const QString &tipo, const QString &fichero) const {
    if (!fichero.endsWith(u".png"_s))
        return noEncontrado();
    const QString id = fichero.chopped(4);
    const QString clave = tipo + u'/' + id;
    // Images are drawn on first request and kept under a key such as "escudo/12", so a later
    // change to the team or person does not redraw them. Failures are not kept.
    auto it = _imagenes.constFind(clave);
    if (it == _imagenes.constEnd()) {
        QByteArray png;
        if (tipo == "escudo"_L1) {
            if (const Equipo *e = _t.equipo(id))
                png = pngEscudo(*e);
        } else if (tipo == "foto"_L1) {
            if (const Persona *p = _t.persona(id); p && p->foto.presente())
                png = pngFoto(*p);
        }
        // An unknown kind, an unknown id and a person without a photo all leave png empty and
        // share this 404.
        if (png.isEmpty())
            return noEncontrado();
        it = _imagenes.insert(clave, png);
    }
    return {200, "image/png", *it};
}

} // namespace muestra
