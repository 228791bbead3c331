#include "team/equipo.h"

#include "club/club.h"
#include "service/texto.h"

#include <QJsonDocument>

std::shared_ptr<Equipo> tuEquipo;

namespace {

// A reply without the expected shape; each setter catches it and empties its own field.
struct RespuestaInvalida {};

QJsonValue datosDe(const QString &texto) {
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(texto.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        throw RespuestaInvalida{};
    return doc.object().value(QLatin1String("datos"));
}

QJsonArray listaDatos(const QString &texto) {
    const QJsonValue datos = datosDe(texto);
    if (!datos.isArray())
        throw RespuestaInvalida{};
    return datos.toArray();
}

QJsonObject objetoEn(const QJsonArray &lista, qsizetype i) {
    const QJsonValue v = lista.at(i);
    if (!v.isObject())
        throw RespuestaInvalida{};
    return v.toObject();
}

void limpiaNombre(QJsonObject &o, QLatin1String clave) {
    const QJsonValue v = o.value(clave);
    if (!v.isString())
        throw RespuestaInvalida{};
    o.insert(clave, fixName(v.toString()));
}

void limpiaFecha(QJsonObject &o, QLatin1String clave) {
    const QJsonValue v = o.value(clave);
    if (!v.isString())
        throw RespuestaInvalida{};
    o.insert(clave, fixFecha(v.toString()));
}

// Only the text "-1" means "not played"; a number is left as it came.
void marcaNoJugado(QJsonObject &o, QLatin1String clave) {
    if (o.value(clave) == QJsonValue(QStringLiteral("-1")))
        o.insert(clave, QStringLiteral("-"));
}

void limpiaPartido(QJsonObject &o) {
    limpiaNombre(o, QLatin1String("nombre_local"));
    limpiaNombre(o, QLatin1String("nombre_visitante"));
    marcaNoJugado(o, QLatin1String("resultado_local"));
    marcaNoJugado(o, QLatin1String("resultado_visitante"));
    limpiaFecha(o, QLatin1String("fecha"));
}

void limpiaClasificacion(QJsonObject &o) {
    limpiaNombre(o, QLatin1String("nombre_equipo"));
}

void limpiaGoleador(QJsonObject &o) {
    limpiaNombre(o, QLatin1String("nombre_jugador"));
    limpiaNombre(o, QLatin1String("nombre_equipo"));
}

void sinCambios(QJsonObject &) {}

// Stores the reply's `datos` list in `campo` and cleans its elements there, one by one.
bool guardaLista(QJsonArray &campo, const QString &texto, void (*limpia)(QJsonObject &)) {
    try {
        campo = listaDatos(texto);
        for (qsizetype i = 0; i < campo.size(); ++i) {
            QJsonObject elemento = objetoEn(campo, i);
            limpia(elemento);
            campo.replace(i, elemento);
        }
        return true;
    } catch (const RespuestaInvalida &) {
        campo = QJsonArray();
        return false;
    }
}

// Decimal digits with an optional sign, within 64 bits: what a matchday number may be.
bool esEntero(const QString &texto) {
    qsizetype i = texto.startsWith(u'-') || texto.startsWith(u'+') ? 1 : 0;
    if (i == texto.size())
        return false;
    for (; i < texto.size(); ++i)
        if (texto[i] < u'0' || texto[i] > u'9')
            return false;
    bool ok = false;
    texto.toLongLong(&ok, 10);
    return ok;
}

} // namespace

Equipo::Equipo()
    : idEquipo(velmor.idEquipo), idGrupo(velmor.idGrupo), nombreEquipo(velmor.nombre),
      nombreCompeticion(velmor.cmpnom) {}

bool Equipo::setTeam(const QString &texto) {
    jugadores = QJsonArray();
    tecnicos = QJsonArray();
    try {
        const QJsonArray datos = listaDatos(texto);
        if (datos.isEmpty())
            throw RespuestaInvalida{};
        QJsonObject objeto = objetoEn(datos, 0);
        const QJsonValue plantillaRecibida = objeto.value(QLatin1String("plantilla"));
        if (!plantillaRecibida.isArray())
            throw RespuestaInvalida{};
        QJsonArray plantilla = plantillaRecibida.toArray();
        const QJsonValue esJugador(QStringLiteral("1"));
        for (qsizetype i = 0; i < plantilla.size(); ++i) {
            QJsonObject miembro = objetoEn(plantilla, i);
            limpiaNombre(miembro, QLatin1String("nombre_jugador"));
            plantilla.replace(i, miembro);
            if (miembro.value(QLatin1String("es_jugador")) == esJugador)
                jugadores.append(miembro);
            else
                tecnicos.append(miembro);
        }
        objeto.insert(QLatin1String("plantilla"), plantilla);
        team = objeto;
        return true;
    } catch (const RespuestaInvalida &) {
        team = QJsonObject();
        return false;
    }
}

bool Equipo::setPartidos(const QString &texto) {
    return guardaLista(partidos, texto, limpiaPartido);
}

bool Equipo::setProgreso(const QString &texto) {
    return guardaLista(progreso, texto, sinCambios);
}

bool Equipo::setClasificacion(const QString &texto) {
    return guardaLista(clasificacion, texto, limpiaClasificacion);
}

bool Equipo::setResultados(const QString &texto) {
    return guardaLista(resultados, texto, limpiaPartido);
}

bool Equipo::setJornadas(const QString &texto) {
    return guardaLista(jornadas, texto, sinCambios);
}

bool Equipo::setScorers(const QString &texto) {
    return guardaLista(scorers, texto, limpiaGoleador);
}

bool Equipo::setLastJor(const QString &texto) {
    lastJor = QStringLiteral("1");
    jornada = lastJor;
    try {
        const QJsonValue datos = datosDe(texto);
        if (!datos.isString())
            return false;
        lastJor = datos.toString();
    } catch (const RespuestaInvalida &) {
        return false;
    }
    // Text that is no number still counts as a reply: the group has no usable last matchday.
    if (!esEntero(lastJor))
        lastJor = QStringLiteral("1");
    jornada = lastJor;
    return true;
}
