/*
 * Takes JSON texts apart in steps: listaDatos builds on datos, and datos on documento, each
 * throwing FormaInvalida when the shape is wrong. Single members are read more leniently, except
 * by textoRequerido, which throws ErrorTipo.
 */
#include "core/json.h"

#include "core/errores.h"

#include <QJsonDocument>
#include <QJsonParseError>

namespace json {

QJsonValue documento(const QString &texto) {
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(texto.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError)
        throw FormaInvalida{};
    if (doc.isArray())
        return doc.array();
    if (doc.isObject())
        return doc.object();
    throw FormaInvalida{};
}

QJsonValue datos(const QString &texto) {
    const QJsonValue doc = documento(texto);
    if (!doc.isObject())
        throw FormaInvalida{};
    // A missing member comes back as an undefined value without an error; listaDatos then refuses
    // it.
    return doc.toObject().value(QLatin1String("datos"));
}

QJsonArray listaDatos(const QString &texto) {
    const QJsonValue valor = datos(texto);
    if (!valor.isArray())
        throw FormaInvalida{};
    return valor.toArray();
}

QJsonObject objetoEn(const QJsonArray &lista, qsizetype i) {
    // An index out of range gives an undefined value, so it ends in the same exception as an
    // element of another kind.
    const QJsonValue v = lista.at(i);
    if (!v.isObject())
        throw FormaInvalida{};
    return v.toObject();
}

QString textoRequerido(const QJsonObject &objeto, QLatin1String clave) {
    const QJsonValue valor = objeto.value(clave);
    if (!valor.isString())
        throw ErrorTipo(QStringLiteral("Error de tipo: falta el texto ") + clave);
    return valor.toString();
}

QString texto(const QJsonObject &objeto, QLatin1String clave) {
    const QJsonValue valor = objeto.value(clave);
    return valor.isString() ? valor.toString() : QString();
}

QString textoOEntero(const QJsonObject &objeto, QLatin1String clave) {
    const QJsonValue valor = objeto.value(clave);
    if (!valor.isDouble())
        return texto(objeto, clave);
    // 0 also for a number with a fraction or beyond 64 bits: those read as empty.
    const qint64 entero = valor.toInteger();
    // 7 gives "7" and a real 0 gives "0", but 2.5 converts to 0 while its double is not 0, so it
    // gives an empty text.
    if (entero == 0 && valor.toDouble() != 0)
        return {};
    return QString::number(entero);
}

} // namespace json
