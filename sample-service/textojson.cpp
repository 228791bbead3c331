/*
 * Builds JSON by appending to one byte array. An object writes each member through Valor::escribe,
 * whose text values share the escaper that texto uses, while a list joins elements that are JSON
 * already. Keys, raw values and list elements are copied as they come, so callers must hand them
 * in valid.
 */
#include "textojson.h"

namespace muestra::json {

namespace {

void escribeTexto(QByteArray &salida, const QString &s) {
    const QByteArray utf8 = s.toUtf8();
    salida += '"';
    // Bytes of multibyte UTF-8 characters are all 0x80 or more, so none can pass for a quote;
    // without the uchar cast they could be negative and count as control characters.
    const bool limpio = std::none_of(utf8.cbegin(), utf8.cend(), [](char c) {
        return c == '"' || c == '\\' || uchar(c) < 0x20;
    });
    if (limpio) {
        salida += utf8;
    } else {
        for (char c : utf8) {
            if (c == '"' || c == '\\') {
                salida += '\\';
                salida += c;
            } else if (uchar(c) < 0x20) {
                static const char hex[] = "0123456789abcdef";
                salida += "\\u00";
                salida += hex[uchar(c) >> 4];
                salida += hex[uchar(c) & 0xF];
            } else {
                salida += c;
            }
        }
    }
    salida += '"';
}

} // namespace

void Valor::escribe(QByteArray &salida) const {
    switch (_tipo) {
    case Tipo::Texto:
        escribeTexto(salida, _texto);
        break;
    case Tipo::Nulo:
        salida += "null";
        break;
    case Tipo::Crudo:
        salida += _crudo;
        break;
    case Tipo::Nada:
        break;
    }
}

QByteArray objeto(std::initializer_list<Miembro> miembros) {
    QByteArray salida;
    salida.reserve(64 * qsizetype(miembros.size()));
    salida += '{';
    bool primero = true;
    for (const auto &[clave, valor] : miembros) {
        // Skipped before the comma is decided, so an omitted first member leaves no stray comma.
        if (valor.seOmite())
            continue;
        if (!primero)
            salida += ',';
        primero = false;
        salida += '"';
        salida += clave;
        salida += "\":";
        valor.escribe(salida);
    }
    salida += '}';
    return salida;
}

QByteArray lista(const QList<QByteArray> &elementos) {
    // Brackets, then each element with a comma: elements of 3 and 4 bytes reserve 11 and use 10.
    qsizetype largo = 2;
    for (const QByteArray &e : elementos)
        largo += e.size() + 1;
    QByteArray salida;
    salida.reserve(largo);
    salida += '[';
    for (qsizetype i = 0; i < elementos.size(); ++i) {
        if (i > 0)
            salida += ',';
        salida += elementos.at(i);
    }
    salida += ']';
    return salida;
}

QByteArray texto(const QString &s) {
    QByteArray salida;
    escribeTexto(salida, s);
    return salida;
}

} // namespace muestra::json
