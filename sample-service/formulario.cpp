/*
 * Turns a form-encoded body into decoded names and values, splitting at & and the first = before
 * decoding, so an encoded separator stays inside its name or value.
 */
#include "formulario.h"

#include <QUrl>

namespace muestra {

namespace {

// The '+' must become a blank before percent-decoding, or a plus sent as %2B would turn blank too.
QString decodifica(QByteArray parte) {
    parte.replace('+', ' ');
    return QUrl::fromPercentEncoding(parte).trimmed();
}

} // namespace

Formulario Formulario::lee(const QByteArray &cuerpo) {
    Formulario f;
    for (const QByteArray &par : cuerpo.split('&')) {
        if (par.trimmed().isEmpty())
            continue;
        const qsizetype igual = par.indexOf('=');
        const QString nombre = decodifica(igual < 0 ? par : par.left(igual));
        const QString valor = igual < 0 ? QString() : decodifica(par.mid(igual + 1));
        // As PHP reads a form: a repeated name keeps its last value.
        f._valores.insert(nombre, valor);
    }
    return f;
}

bool Formulario::algunValorEs(const QString &valor) const {
    for (auto it = _valores.cbegin(); it != _valores.cend(); ++it)
        if (it.value() == valor)
            return true;
    return false;
}

} // namespace muestra
