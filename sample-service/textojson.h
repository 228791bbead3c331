#pragma once

#include "temporada.h"

#include <QByteArray>
#include <QLatin1StringView>
#include <QList>
#include <QString>

#include <initializer_list>
#include <utility>

// JSON text written straight into bytes, members in the order given, as the service's PHP writes
// them. Building QJsonObjects costs several times more than the whole HTTP exchange.
namespace muestra::json {

// A member's value: text, null, JSON already written, or nothing (the member is left out).
class Valor final {
public:
    Valor(const QString &texto) : _tipo(Tipo::Texto), _texto(texto) {}
    Valor(const Opcional &o)
        : _tipo(o.forma == Opcional::Forma::Texto  ? Tipo::Texto
                : o.forma == Opcional::Forma::Nulo ? Tipo::Nulo
                                                   : Tipo::Nada),
          _texto(o.texto) {}
    static Valor crudo(const QByteArray &json) {
        Valor v{QString()};
        v._tipo = Tipo::Crudo;
        v._crudo = json;
        return v;
    }
    static Valor nada() { return Valor(Opcional{}); }

    bool seOmite() const { return _tipo == Tipo::Nada; }
    void escribe(QByteArray &salida) const;

private:
    enum class Tipo { Texto, Nulo, Crudo, Nada };
    Tipo _tipo;
    QString _texto;
    QByteArray _crudo;
};

using Miembro = std::pair<QLatin1StringView, Valor>;

QByteArray objeto(std::initializer_list<Miembro> miembros);
QByteArray lista(const QList<QByteArray> &elementos);
// A JSON string: quoted, with quotes, backslashes and control characters escaped.
QByteArray texto(const QString &s);

} // namespace muestra::json
