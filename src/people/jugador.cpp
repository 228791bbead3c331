#include "people/jugador.h"

#include "core/errores.h"
#include "core/json.h"
#include "service/peticion.h"
#include "service/texto.h"

#include <QJsonArray>
#include <QRegularExpression>

#include <cmath>

Jugador::Jugador(const QString &texto) {
    QJsonValue persona;
    try {
        persona = json::datos(texto);
    } catch (const json::FormaInvalida &) {
        return;
    }
    if (!persona.isObject())
        return;
    QJsonObject objeto = persona.toObject();
    const QJsonValue nombre = objeto.value(u"nombre");
    if (!nombre.isString())
        return;
    objeto.insert(u"nombre", fixName(nombre.toString()));
    datos = objeto;
}

QCoro::Task<Jugador> fetchJugador(QString idJugador) {
    const Respuesta respuesta = co_await postServer(
        direccionEndpoint(u"player2"), u"param_id_jugador=" + valorFormulario(idJugador));
    if (respuesta.estado != 200)
        throw Excepcion(QStringLiteral("Servidor de datos del equipo no disponible"));
    // Read outside the record's decoding guard: invalid charset bytes fail the load.
    const QString texto = respuesta.texto();
    co_return Jugador(texto);
}

bool esMenor(const QString &fechaNacimiento, const QDateTime &ahora) {
    static const QRegularExpression forma(
        QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})(?:[ T](\\d{2}):(\\d{2}):(\\d{2}))?$"));
    const QRegularExpressionMatch m = forma.match(fechaNacimiento);
    if (!m.hasMatch())
        return true;
    const QDate dia(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    QTime hora(0, 0);
    if (m.hasCaptured(4))
        hora = QTime(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    if (!dia.isValid() || !hora.isValid())
        return true;
    const QDateTime nacimiento(dia, hora);
    // Whole days of elapsed time, as a difference of instants: 23 hours are no day.
    const qint64 dias = nacimiento.msecsTo(ahora) / (24 * 60 * 60 * 1000);
    return std::floor(static_cast<double>(dias) / 365.25) < 18;
}

namespace {

// Statistics come as texts; a number is shown as written, anything else as nothing.
QString textoDe(const QJsonValue &valor) {
    if (valor.isString())
        return valor.toString();
    if (valor.isDouble())
        return QString::number(valor.toDouble(), 'g', 15);
    return {};
}

} // namespace

FichaJugador fichaJugador(const QJsonObject &datos, const QDateTime &ahora) {
    FichaJugador ficha;
    ficha.nombre = datos.value(u"nombre").toString();
    const QJsonValue fecha = datos.value(u"fecha_nacimiento");
    const QJsonValue estadisticas = datos.value(u"estadisticas");
    ficha.completa = fecha.isString() && estadisticas.isArray();
    if (!ficha.completa)
        return ficha;

    const QJsonValue foto = datos.value(u"url_foto");
    if (foto.isString() && !foto.toString().isEmpty() && !esMenor(fecha.toString(), ahora))
        ficha.urlFoto = foto.toString();

    static const QStringList columnas = {QStringLiteral("goles"), QStringLiteral("amarillas"),
                                         QStringLiteral("dobles_amarillas"),
                                         QStringLiteral("rojas")};
    for (const QJsonValue &fila : estadisticas.toArray()) {
        const QJsonObject objeto = fila.toObject();
        QStringList valores;
        for (const QString &columna : columnas)
            valores << textoDe(objeto.value(columna));
        ficha.estadisticas << valores;
    }
    return ficha;
}
