#include "people/jugador.h"

#include "core/errores.h"
#include "core/json.h"
#include "service/peticion.h"
#include "service/texto.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <QTimeZone>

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
    Jugador jugador(texto);
    if (!jugador.datos.isEmpty())
        respuesta.acepta();
    jugador.edad.anota(respuesta);
    co_return jugador;
}

namespace {

// The moment of an ISO 8601 time after a date: hh, hh:mm, hh:mm:ss or their basic forms, an
// optional fraction of a second and an optional zone (Z or an offset); local time without one.
// Invalid when `resto` is no such time.
QDateTime momento(const QDate &dia, const QString &resto, const QTimeZone &local) {
    static const QRegularExpression forma(
        QStringLiteral("^[Tt ](?|(\\d{2})(?::(\\d{2})(?::(\\d{2})(?:[.,](\\d+))?)?)?"
                       "|(\\d{2})(\\d{2})(?:(\\d{2})(?:[.,](\\d+))?)?)"
                       "(Z|z|[+-]\\d{2}(?::?\\d{2})?)?$"));
    const QRegularExpressionMatch m = forma.match(resto);
    if (!m.hasMatch())
        return {};
    const int ms = m.hasCaptured(4) ? m.captured(4).left(3).leftJustified(3, u'0').toInt() : 0;
    const QTime hora(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(), ms);
    if (!hora.isValid())
        return {};
    const QString zona = m.captured(5);
    if (zona.isEmpty())
        return QDateTime(dia, hora, local);
    if (zona.compare(u"Z", Qt::CaseInsensitive) == 0)
        return QDateTime(dia, hora, QTimeZone::utc());
    const QStringView cifras = QStringView(zona).mid(1);
    const int horas = cifras.left(2).toInt();
    const int minutos = cifras.size() > 2 ? cifras.right(2).toInt() : 0;
    if (horas > 23 || minutos > 59)
        return {};
    const int signo = zona.startsWith(u'-') ? -1 : 1;
    return QDateTime(dia, hora, QTimeZone(signo * (horas * 3600 + minutos * 60)));
}

} // namespace

bool esMenor(const QString &fechaNacimiento, const QDateTime &ahora) {
    static const QRegularExpression forma(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})(?!\\d)"));
    const QRegularExpressionMatch m = forma.match(fechaNacimiento);
    if (!m.hasMatch())
        return true;
    const QDate dia(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    if (!dia.isValid())
        return true;
    // A time after the date makes the moment exact. Anything else after it is a date that does
    // not parse, and the photo of someone who may be a child is not shown.
    const QString resto = fechaNacimiento.mid(m.capturedLength());
    // Without an offset, the date and time are those of the place `ahora` is read in.
    const QDateTime nacimiento = resto.isEmpty() ? QDateTime(dia, QTime(0, 0), ahora.timeZone())
                                                 : momento(dia, resto, ahora.timeZone());
    if (!nacimiento.isValid())
        return true;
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
