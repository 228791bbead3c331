#pragma once

#include "formulario.h"
#include "respuesta.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace muestra {

// A fault to answer some requests with, written as comma-separated items:
//   endpoint=NAME   required: one of the twelve endpoints, "club" (the club script), "img"
//                   (crests and photos) or "*" (every request)
//   id=VALUE        only requests with a parameter of this value (a team, group, match...)
//   status=N        answer with this status; the body stays as it was
//   delay-ms=N      answer N milliseconds late
//   drop            close the connection without answering
//   cut             send the headers and half of the body, then close
//   hang            never answer; the connection stays open until the client gives up
//   body=KIND       garbage (a PHP warning), html (an error page), truncated (the first half),
//                   empty, wrong-types (digit strings as JSON numbers), huge (8 MiB of padding)
//   bad-charset     the body in Latin-1 while the header says utf-8
//   charset=latin1  the body in Latin-1, declared as ISO-8859-1
//   no-charset      "application/json" with no charset (clients then read Latin-1)
//   times=N         only the next N matching requests
// e.g. "endpoint=classification,status=500" or "endpoint=results,delay-ms=3000".
struct Fallo {
    enum class Accion { Responder, Cortar, CortarAMitad, Colgar };
    enum class Cuerpo { Normal, Basura, Html, Truncado, Vacio, TiposCambiados, Enorme };
    enum class Juego { Normal, Latin1ComoUtf8, Latin1, SinCharset };

    QString endpoint;
    QString id;
    int estado = 0; // 0 keeps the reply's own status
    int retrasoMs = 0;
    Accion accion = Accion::Responder;
    Cuerpo cuerpo = Cuerpo::Normal;
    Juego charset = Juego::Normal;
    int veces = -1; // -1: every time

    // Reads the text above; on an error gives nothing and says why in `error`.
    static std::optional<Fallo> lee(const QString &texto, QString *error = nullptr);
    // The same fault written back as text.
    QString texto() const;

    bool aplicaA(const QString &endpoint, const Formulario &form) const;
    // The reply as this fault changes it: status, body and content type.
    Respuesta altera(Respuesta r) const;
};

// The endpoint names a fault may be given for, besides "*".
const QStringList &destinosDeFallo();

} // namespace muestra
