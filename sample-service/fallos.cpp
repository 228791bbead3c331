/*
 * Turns a comma-separated text into a Fallo and applies it to responses. Fallo::lee parses and
 * checks the text, aplicaA decides whether a request is hit, and altera returns the response with
 * its status, body and charset changed; texto writes the settings back in the syntax lee reads.
 * The delay and the drop, cut and hang actions are only parsed and printed here, and altera does
 * not act on them.
 */
#include "fallos.h"

#include "servicio.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace muestra {

namespace {

// Read in both directions, by lee from name to value and by texto from value to name. Normal has
// no entry, so texto prints no body item for it.
const QList<std::pair<QString, Fallo::Cuerpo>> cuerpos = {
    {u"garbage"_s, Fallo::Cuerpo::Basura},
    {u"html"_s, Fallo::Cuerpo::Html},
    {u"truncated"_s, Fallo::Cuerpo::Truncado},
    {u"empty"_s, Fallo::Cuerpo::Vacio},
    {u"wrong-types"_s, Fallo::Cuerpo::TiposCambiados},
    {u"huge"_s, Fallo::Cuerpo::Enorme},
};

QJsonValue cambiaTipos(const QJsonValue &v) {
    // Up to 15 digits fit a double exactly, so the conversion does not round: "12" becomes 12,
    // while "2025-04-13" stays text.
    static const QRegularExpression entero(u"^-?[0-9]{1,15}$"_s);
    if (v.isString() && entero.match(v.toString()).hasMatch())
        return double(v.toString().toLongLong());
    if (v.isArray()) {
        QJsonArray a;
        for (const QJsonValue &x : v.toArray())
            a.append(cambiaTipos(x));
        return a;
    }
    if (v.isObject()) {
        QJsonObject o = v.toObject();
        for (auto it = o.begin(); it != o.end(); ++it)
            it.value() = cambiaTipos(it.value());
        return o;
    }
    return v;
}

QByteArray conTiposCambiados(const QByteArray &cuerpo) {
    const QJsonDocument doc = QJsonDocument::fromJson(cuerpo);
    if (doc.isObject())
        return QJsonDocument(cambiaTipos(doc.object()).toObject()).toJson(QJsonDocument::Compact);
    if (doc.isArray())
        return QJsonDocument(cambiaTipos(doc.array()).toArray()).toJson(QJsonDocument::Compact);
    // A body that does not parse as a JSON object or array goes back as it came.
    return cuerpo;
}

// Latin-1 bytes of the body, with at least one byte that is not valid UTF-8 on its own.
QByteArray enLatin1Invalido(const QByteArray &cuerpo) {
    QByteArray latin1 = QString::fromUtf8(cuerpo).toLatin1();
    const bool tieneAltos =
        std::any_of(latin1.cbegin(), latin1.cend(), [](char c) { return uchar(c) >= 0x80; });
    if (tieneAltos)
        return latin1;
    // Plain ASCII reads the same in both encodings, so a member with the byte F3 is put right
    // after the first brace. {} must take it without a comma, while {"a":1} needs one before the
    // next member. Without a brace the byte goes at the end.
    const qsizetype llave = latin1.indexOf('{');
    if (llave < 0)
        return latin1 + "\xF3";
    const bool vacio = latin1.mid(llave + 1).trimmed().startsWith('}');
    latin1.insert(llave + 1, vacio ? QByteArray("\"aviso\":\"Versi\xF3n\"")
                                   : QByteArray("\"aviso\":\"Versi\xF3n\","));
    return latin1;
}

} // namespace

const QStringList &destinosDeFallo() {
    static const QStringList lista = [] {
        QStringList l = Servicio::endpoints();
        l << u"club"_s << u"img"_s;
        return l;
    }();
    return lista;
}

std::optional<Fallo> Fallo::lee(const QString &texto, QString *error) {
    const auto falla = [error](const QString &por) -> std::optional<Fallo> {
        if (error)
            *error = por;
        return std::nullopt;
    };
    // toInt fails on an empty text, so a bare "status" or "times" without a value is refused along
    // with negative numbers.
    const auto numero = [](const QString &v, int *salida) {
        bool ok = false;
        *salida = v.toInt(&ok);
        return ok && *salida >= 0;
    };

    // "endpoint=club,status=503,times=2" gives endpoint club, estado 503 and veces 2. A repeated
    // key overwrites the earlier one, and drop, cut and hang share accion, so the last of them
    // counts.
    Fallo f;
    for (const QString &bruto : texto.split(u',', Qt::SkipEmptyParts)) {
        const QString item = bruto.trimmed();
        const qsizetype igual = item.indexOf(u'=');
        const QString clave = igual < 0 ? item : item.left(igual).trimmed();
        const QString valor = igual < 0 ? QString() : item.mid(igual + 1).trimmed();
        if (clave == "endpoint"_L1) {
            if (valor != "*"_L1 && !destinosDeFallo().contains(valor))
                return falla(u"unknown endpoint \""_s + valor + u"\"; one of: *, "_s +
                             destinosDeFallo().join(u", "));
            f.endpoint = valor;
        } else if (clave == "id"_L1) {
            f.id = valor;
        } else if (clave == "status"_L1) {
            if (!numero(valor, &f.estado) || f.estado < 100 || f.estado > 599)
                return falla(u"status must be a number from 100 to 599"_s);
        } else if (clave == "delay-ms"_L1) {
            if (!numero(valor, &f.retrasoMs))
                return falla(u"delay-ms must be a whole number of milliseconds"_s);
        } else if (clave == "times"_L1) {
            // Zero is refused because aplicaA reads veces == 0 as a fault that no longer applies.
            if (!numero(valor, &f.veces) || f.veces == 0)
                return falla(u"times must be a positive whole number"_s);
        } else if (clave == "drop"_L1 && igual < 0) {
            f.accion = Accion::Cortar;
        } else if (clave == "cut"_L1 && igual < 0) {
            f.accion = Accion::CortarAMitad;
        } else if (clave == "hang"_L1 && igual < 0) {
            f.accion = Accion::Colgar;
        } else if (clave == "bad-charset"_L1 && igual < 0) {
            f.charset = Juego::Latin1ComoUtf8;
        } else if (clave == "no-charset"_L1 && igual < 0) {
            f.charset = Juego::SinCharset;
        } else if (clave == "charset"_L1 && valor == "latin1"_L1) {
            f.charset = Juego::Latin1;
        } else if (clave == "body"_L1) {
            const auto it = std::find_if(cuerpos.cbegin(), cuerpos.cend(),
                                         [&valor](const auto &c) { return c.first == valor; });
            if (it == cuerpos.cend())
                return falla(
                    u"body must be garbage, html, truncated, empty, wrong-types or huge"_s);
            f.cuerpo = it->second;
        } else {
            return falla(u"unknown item \""_s + item + u'"');
        }
    }
    if (f.endpoint.isEmpty())
        return falla(u"endpoint=NAME is required"_s);
    return f;
}

QString Fallo::texto() const {
    QStringList items{u"endpoint="_s + endpoint};
    if (!id.isEmpty())
        items << u"id="_s + id;
    if (estado)
        items << u"status="_s + QString::number(estado);
    if (retrasoMs)
        items << u"delay-ms="_s + QString::number(retrasoMs);
    if (accion == Accion::Cortar)
        items << u"drop"_s;
    if (accion == Accion::CortarAMitad)
        items << u"cut"_s;
    if (accion == Accion::Colgar)
        items << u"hang"_s;
    for (const auto &[nombre, valor] : cuerpos)
        if (valor == cuerpo)
            items << u"body="_s + nombre;
    if (charset == Juego::Latin1ComoUtf8)
        items << u"bad-charset"_s;
    if (charset == Juego::Latin1)
        items << u"charset=latin1"_s;
    if (charset == Juego::SinCharset)
        items << u"no-charset"_s;
    if (veces > 0)
        items << u"times="_s + QString::number(veces);
    return items.join(u',');
}

bool Fallo::aplicaA(const QString &destino, const Formulario &form) const {
    if (veces == 0)
        return false;
    if (endpoint != "*"_L1 && endpoint != destino)
        return false;
    // An empty id lets any form through.
    return id.isEmpty() || form.algunValorEs(id);
}

Respuesta Fallo::altera(Respuesta r) const {
    if (estado)
        r.estado = estado;
    // The body is settled before the charset, because the second switch re-encodes whatever the
    // first one left: with body=html and charset=latin1 the two-byte á of the page becomes one
    // byte.
    switch (cuerpo) {
    case Cuerpo::Normal:
        break;
    case Cuerpo::Basura:
        r.cuerpo = "<br />\n<b>Warning</b>:  mysqli_connect(): (HY000/2002): Connection refused "
                   "in <b>/var/www/html/conexion.php</b> on line <b>12</b><br />\n{\"datos\":[";
        break;
    case Cuerpo::Html:
        r.cuerpo = "<!DOCTYPE html>\n<html><head><title>Error</title></head><body><h1>Servicio "
                   "en mantenimiento</h1><p>Vuelva a intentarlo m\xC3\xA1s tarde.</p></body>"
                   "</html>\n";
        break;
    case Cuerpo::Truncado:
        // A 101-byte body keeps 50 bytes; the cut goes by bytes and may split a UTF-8 character.
        r.cuerpo.truncate(r.cuerpo.size() / 2);
        break;
    case Cuerpo::Vacio:
        r.cuerpo.clear();
        break;
    case Cuerpo::TiposCambiados:
        r.cuerpo = conTiposCambiados(r.cuerpo);
        break;
    case Cuerpo::Enorme:
        // Spaces after a JSON value are legal whitespace, so the 8 MiB added make the body large
        // without making it malformed.
        r.cuerpo += QByteArray(8 * 1024 * 1024, ' ');
        break;
    }
    switch (charset) {
    case Juego::Normal:
        break;
    case Juego::Latin1ComoUtf8:
        // tipo is left as it is, so a declared utf-8 no longer matches the bytes.
        r.cuerpo = enLatin1Invalido(r.cuerpo);
        break;
    case Juego::Latin1:
        r.cuerpo = QString::fromUtf8(r.cuerpo).toLatin1();
        // The type follows the bytes here; it changes only if it contains exactly charset=utf-8.
        r.tipo.replace("charset=utf-8", "charset=ISO-8859-1");
        break;
    case Juego::SinCharset:
        r.tipo.replace("; charset=utf-8", "");
        break;
    }
    return r;
}

} // namespace muestra
