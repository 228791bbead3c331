#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

namespace muestra {

// The parameters of a form-encoded body. Names and values are percent-decoded and trimmed:
// the app writes "param_id_partido= 123", with a blank, for the match requests.
class Formulario final {
public:
    static Formulario lee(const QByteArray &cuerpo);

    QString valor(const QString &nombre) const { return _valores.value(nombre); }
    bool tiene(const QString &nombre) const { return _valores.contains(nombre); }
    // Whether any parameter has exactly this value.
    bool algunValorEs(const QString &valor) const;

private:
    QHash<QString, QString> _valores;
};

} // namespace muestra
