#include "avisos/vigilante.h"

#include "club/club.h"
#include "core/errores.h"
#include "core/json.h"
#include "core/reloj.h"
#include "service/almacen.h"
#include "service/novedades.h"
#include "team/equipo.h"

#include <QPointer>
#include <QUrlQuery>

namespace {

// Never sooner than this, so that a clock that jumps is seen; never later, so that a favourite
// starred meanwhile is watched.
constexpr int revisionMaximaMs = 60 * 1000;

// The cleaned list of a reply body; empty when it has not the shape of one.
QJsonArray partidosDe(const Respuesta &r) {
    if (r.estado != 200)
        return {};
    Equipo equipo;
    try {
        if (equipo.setPartidos(r.texto()))
            return equipo.partidos;
    } catch (const ErrorCarga &) {
    }
    return {};
}

QString idEquipoDe(const QString &peticion) {
    const QString id =
        QUrlQuery(peticion).queryItemValue(QStringLiteral("param_id_equipo"), QUrl::FullyDecoded);
    return id;
}

} // namespace

QString peticionTrayectoria(const QString &idEquipo) {
    return u"param_id_equipo=" + valorFormulario(idEquipo);
}

Vigilante::Vigilante(QObject *parent) : QObject(parent) {
    Novedades::instancia().vigila(QStringLiteral("/teamTrajectory"));
    Novedades::instancia().vigila(QStringLiteral("/preview"));
    connect(&Novedades::instancia(), &Novedades::llegada, this, &Vigilante::llegada);
    _temporizador.setSingleShot(true);
    connect(&_temporizador, &QTimer::timeout, this, &Vigilante::revisa);
}

void Vigilante::activa(bool activo) {
    _activo = activo;
    // The first look once the home page has had time to load the favourites.
    if (_activo)
        _temporizador.start(revisionMaximaMs);
    else
        _temporizador.stop();
}

void Vigilante::conoce() {
    for (const QString &id : std::as_const(velmor.favoritos)) {
        if (_conocidos.contains(id))
            continue;
        _conocidos.insert(id);
        const std::optional<almacen::Guardada> g =
            almacen::lee(direccionEndpoint(u"teamTrajectory"), peticionTrayectoria(id));
        if (g) {
            Respuesta r;
            r.estado = 200;
            r.cabeceras.append({QByteArrayLiteral("Content-Type"), g->contentType});
            r.cuerpo = g->cuerpo;
            anotaPartidos(id, partidosDe(r));
        } else if (!_enCurso.contains(id)) {
            pregunta(id);
        }
    }
}

void Vigilante::revisa() {
    if (!_activo)
        return;
    Q_EMIT revision();
    conoce();
    const QDateTime ahora = reloj::ahora();
    const horario::Plan plan =
        horario::planifica(_partidos, velmor.favoritos, _ultimaPeticion, ahora, reloj::zona());
    for (const QString &id : plan.pedir)
        if (!_enCurso.contains(id))
            pregunta(id);
    qint64 espera = revisionMaximaMs;
    if (plan.siguiente.isValid())
        espera = std::clamp<qint64>(ahora.msecsTo(plan.siguiente), 1000, revisionMaximaMs);
    _temporizador.start(int(espera));
}

QCoro::Task<> Vigilante::pregunta(QString idEquipo) {
    _enCurso.insert(idEquipo);
    _ultimaPeticion.insert(idEquipo, reloj::ahora());
    const QPointer<Vigilante> yo(this);
    // The reply reaches llegada() on its way to the store, as every load's does.
    try {
        co_await postEndpoint(u"teamTrajectory", peticionTrayectoria(idEquipo));
    } catch (const ErrorCarga &) {
    }
    if (!yo)
        co_return;
    _enCurso.remove(idEquipo);
    Q_EMIT preguntado(idEquipo);
}

void Vigilante::anotaPartidos(const QString &idEquipo, const QJsonArray &partidos) {
    QHash<QString, QDateTime> vistos;
    for (const horario::PartidoVigilado &p : std::as_const(_partidos))
        if (p.idEquipo == idEquipo)
            vistos.insert(p.idPartido, p.resultadoVisto);
    _partidos.removeIf([&](const horario::PartidoVigilado &p) { return p.idEquipo == idEquipo; });

    const QDate hoy = reloj::ahora().date();
    for (const FilaPartido &f : filasPartido(partidos, idEquipo)) {
        const QDate dia = diaDeFecha(f.fecha);
        const QTime hora = horaDeFecha(f.fecha);
        // Only today's matches are watched; the list is read again at every reply.
        if (dia != hoy || !hora.isValid())
            continue;
        horario::PartidoVigilado p;
        p.idEquipo = idEquipo;
        p.idPartido = f.idPartido;
        p.inicio = QDateTime(dia, hora, reloj::zona());
        const bool jugado = !f.local.resultado.isEmpty() && f.local.resultado != u"-";
        if (jugado)
            p.resultadoVisto = vistos.value(f.idPartido);
        // Seen by a request of ours: as of when it was sent, so that the next one is the last.
        if (jugado && !p.resultadoVisto.isValid())
            p.resultadoVisto =
                _enCurso.contains(idEquipo) ? _ultimaPeticion.value(idEquipo) : reloj::ahora();
        _partidos << p;
    }
}

bool Vigilante::yaAvisado(const QString &clave) {
    return _avisados.contains(clave) || almacen::avisado(clave);
}

void Vigilante::llegada(const QString &direccion, const QString &peticion,
                        const Respuesta &anterior, const Respuesta &nueva) {
    if (direccion == direccionEndpoint(u"preview")) {
        llegadaPrevia(peticion, anterior, nueva);
        return;
    }
    if (direccion != direccionEndpoint(u"teamTrajectory"))
        return;
    const QString idEquipo = idEquipoDe(peticion);
    const QJsonObject equipo = velmor.equipo(idEquipo);
    // Only the club's teams; a rival's list opened from the standings is no one's news.
    if (equipo.isEmpty())
        return;
    const QJsonArray nuevos = partidosDe(nueva);
    for (const FilaPartido &f : filasPartido(nuevos, idEquipo))
        if (!f.idPartido.isEmpty() && f.idPartido != u"-1")
            _delClub.insert(f.idPartido, {idEquipo, f});
    if (velmor.favoritos.contains(idEquipo))
        anotaPartidos(idEquipo, nuevos);
    if (anterior.estado != 200 || anterior.cuerpo == nueva.cuerpo)
        return;
    const QList<CambioPartido> cambios = cambiosPartidos(
        partidosDe(anterior), nuevos, idEquipo, json::texto(equipo, QLatin1String("nombre")),
        reloj::ahora(), reloj::zona());
    for (const CambioPartido &c : cambios)
        avisa(c);
}

void Vigilante::avisa(const CambioPartido &c) {
    const bool avisar = _activo && velmor.favoritos.contains(c.idEquipo) && !yaAvisado(c.clave);
    // The store keeps it once the desktop has shown it; this run never asks twice.
    if (avisar)
        _avisados.insert(c.clave);
    Q_EMIT cambio(c, avisar);
}

void Vigilante::llegadaPrevia(const QString &peticion, const Respuesta &anterior,
                              const Respuesta &nueva) {
    if (anterior.estado != 200 || anterior.cuerpo == nueva.cuerpo)
        return;
    // The loads send "param_id_partido= <id>", with a blank.
    const QString id = peticion.section(u'=', 1).trimmed();
    const auto partido = _delClub.constFind(id);
    if (partido == _delClub.cend())
        return;
    const auto campo = [](const Respuesta &r) {
        try {
            return json::texto(json::objetoEn(json::listaDatos(r.texto()), 0),
                               QLatin1String("nombre_estadio"));
        } catch (const ErrorCarga &) {
        } catch (const json::FormaInvalida &) {
        }
        return QString();
    };
    const QJsonObject equipo = velmor.equipo(partido->idEquipo);
    if (const std::optional<CambioPartido> c = cambioCampo(
            campo(anterior), campo(nueva), partido->fila, partido->idEquipo,
            json::texto(equipo, QLatin1String("nombre")), reloj::ahora(), reloj::zona()))
        avisa(*c);
}

#include "moc_vigilante.cpp"
