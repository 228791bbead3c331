#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QLatin1String>
#include <QString>

// Guards for reading decoded replies without trusting their shape. The services send every
// value as a text; anything else is treated as absent.
namespace json {

// A reply body without the shape its reader expects.
struct FormaInvalida {};

// The body parsed as JSON; throws FormaInvalida when it is not.
QJsonValue documento(const QString &texto);
// The `datos` member of an object reply; throws FormaInvalida when the body is no object.
QJsonValue datos(const QString &texto);
// `datos` as a list; throws FormaInvalida otherwise.
QJsonArray listaDatos(const QString &texto);
// Element `i` of `lista` as an object; throws FormaInvalida otherwise.
QJsonObject objetoEn(const QJsonArray &lista, qsizetype i);

// The text at `clave`; throws ErrorTipo ("Error de tipo: falta el texto <clave>") when it is
// missing or of another kind.
QString textoRequerido(const QJsonObject &objeto, QLatin1String clave);
// The text at `clave`, or an empty text when it is missing or of another kind.
QString texto(const QJsonObject &objeto, QLatin1String clave);
// As texto(), but a whole number reads as its decimal text: shirt numbers and ids that a
// service sometimes sends as numbers.
QString textoOEntero(const QJsonObject &objeto, QLatin1String clave);

} // namespace json
