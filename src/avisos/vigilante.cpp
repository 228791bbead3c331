#include "avisos/vigilante.h"

#include "club/club.h"
#include "core/errores.h"
#include "core/json.h"
#include "core/preferencias.h"
#include "core/reloj.h"
#include "federacion/fecha.h"
#include "service/almacen.h"
#include "service/novedades.h"
#include "team/equipo.h"

#include <QPointer>
#include <QUrlQuery>

namespace {

// Never sooner than this, so that a clock that jumps is seen; never later, so that a favourite
// starred meanwhile is watched.
constexpr int revisionMaximaMs = 60 * 1000;
constexpr qint64 msDia = qint64(24) * 60 * 60 * 1000;

QString claveRecordatorio(const QString &idPartido) {
    return u"recordatorio|" + idPartido;
}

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

// A stored reply, as a load receives it.
std::optional<Respuesta> guardada(const QString &endpoint, const QString &peticion) {
    const std::optional<almacen::Guardada> g =
        almacen::lee(direccionEndpoint(endpoint), peticion, almacen::Espera::Apertura);
    if (!g)
        return std::nullopt;
    Respuesta r;
    r.estado = 200;
    r.cabeceras.append({QByteArrayLiteral("Content-Type"), g->contentType});
    r.cuerpo = g->cuerpo;
    r.llegada = g->llegada;
    return r;
}

// A reply whose body is the service's list goes to the store and is compared with the last one.
void aceptaSiLista(const Respuesta &r) {
    try {
        if (r.estado == 200) {
            json::listaDatos(r.texto());
            r.acepta();
        }
    } catch (const ErrorCarga &) {
    } catch (const json::FormaInvalida &) {
    }
}

// The pitch a match's preview names; empty when it names none.
QString campoDe(const Respuesta &r) {
    try {
        return leePrevia(json::objetoEn(json::listaDatos(r.texto()), 0)).campo;
    } catch (const ErrorCarga &) {
    } catch (const json::FormaInvalida &) {
    }
    return {};
}

// The body of the request for a match's preview, as the agenda and the match page send it.
QString peticionPrevia(const QString &idPartido) {
    return u"param_id_partido= " + valorFormulario(idPartido);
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

void Vigilante::conoce(const QDateTime &ahora) {
    const QDate hoy = hoyEn(ahora, zonaFederacion());
    for (const QString &id : std::as_const(velmor.favoritos)) {
        if (_conocidos.contains(id))
            continue;
        _conocidos.insert(id);
        const std::optional<Respuesta> r =
            guardada(QStringLiteral("teamTrajectory"), peticionTrayectoria(id));
        bool sinHoraHoy = false;
        bool juegaHoy = false;
        if (r) {
            const QJsonArray partidos = partidosDe(*r);
            anotaPartidos(id, partidos);
            for (const FilaPartido &f : filasPartido(partidos, id)) {
                sinHoraHoy = sinHoraHoy || (f.saque.dia() == hoy && !f.saque.tieneHora());
                juegaHoy = juegaHoy || f.saque.dia() == hoy;
            }
        }
        if (_soloDiasDePartido && !juegaHoy)
            continue;
        // A list older than a day, or one from before today that has today's kick-off still to be
        // fixed, is asked for once that day.
        const bool anticuada = !r || !r->llegada.isValid() || r->llegada.msecsTo(ahora) > msDia ||
                               (sinHoraHoy && r->llegada < hoy.startOfDay(zonaFederacion()));
        if (anticuada && _pedidaAnticuada.value(id) != hoy && !_enCurso.contains(id)) {
            _pedidaAnticuada.insert(id, hoy);
            pregunta(id);
        }
    }
}

void Vigilante::revisa() {
    if (!_activo)
        return;
    Q_EMIT revision();
    const QDateTime ahora = reloj::ahora();
    const QDate hoy = hoyEn(ahora, zonaFederacion());
    // At start, at midnight and when the clock jumps (a wake from sleep): every favourite's
    // stored list is read again for the day, whatever another instance stored meanwhile.
    const bool salto =
        _revisado.isValid() && horario::saltoDeReloj(_ultimaRevision, ahora, _revisado.elapsed());
    if (hoy != _dia || salto) {
        _dia = hoy;
        _conocidos.clear();
    }
    _ultimaRevision = ahora;
    _revisado.start();
    conoce(ahora);
    const horario::Plan plan =
        horario::planifica(_partidos, velmor.favoritos, _ultimaPeticion, ahora, zonaFederacion());
    for (const QString &id : plan.pedir)
        if (!_enCurso.contains(id))
            pregunta(id);
    for (const QString &id : plan.recordar)
        if (!yaAvisado(claveRecordatorio(id)))
            recuerda(id);
    qint64 espera = revisionMaximaMs;
    const bool hastaManana = !plan.siguiente.isValid() && _soloDiasDePartido && _enCurso.isEmpty();
    if (plan.siguiente.isValid())
        espera = std::clamp<qint64>(ahora.msecsTo(plan.siguiente), 1000, revisionMaximaMs);
    else if (hastaManana)
        // Nothing more today: the next look is the next day's first minute.
        espera = std::max<qint64>(1000, ahora.msecsTo(hoy.addDays(1).startOfDay(zonaFederacion())) +
                                            revisionMaximaMs);
    _temporizador.start(int(espera));
    if (hastaManana)
        Q_EMIT dormido();
}

QCoro::Task<> Vigilante::recuerda(QString idPartido) {
    const auto it = _delClub.constFind(idPartido);
    if (it == _delClub.cend())
        co_return;
    const PartidoClub partido = *it;
    const QString clave = claveRecordatorio(idPartido);
    _avisados.insert(clave);
    // The pitch is in the match's preview: the stored one, or asked for once.
    QString campo;
    if (const std::optional<Respuesta> r =
            guardada(QStringLiteral("preview"), peticionPrevia(idPartido)))
        campo = campoDe(*r);
    if (campo.isEmpty()) {
        const QPointer<Vigilante> yo(this);
        try {
            const Respuesta r = co_await postEndpoint(u"preview", peticionPrevia(idPartido));
            if (r.estado == 200)
                campo = campoDe(r);
            aceptaSiLista(r);
        } catch (const ErrorCarga &) {
        }
        if (!yo || !_activo)
            co_return;
    }
    const FilaPartido &f = partido.fila;
    CambioPartido c;
    c.tipo = CambioPartido::Tipo::Recordatorio;
    c.idEquipo = partido.idEquipo;
    c.equipoClub = json::texto(velmor.equipo(partido.idEquipo), QLatin1String("nombre"));
    c.fila = f;
    c.clave = clave;
    c.texto = u"Hoy: " + c.equipoClub + u" \u2013 " +
              (f.local.propio ? f.visitante.nombre : f.local.nombre) + u", " + f.saque.textoHora();
    if (!campo.isEmpty())
        c.texto += u", " + campo;
    Q_EMIT recordatorio(c);
}

QCoro::Task<> Vigilante::pregunta(QString idEquipo) {
    _enCurso.insert(idEquipo);
    _ultimaPeticion.insert(idEquipo, reloj::ahora());
    const QPointer<Vigilante> yo(this);
    // The reply reaches llegada() on its way to the store, as every load's does once read.
    try {
        aceptaSiLista(co_await postEndpoint(u"teamTrajectory", peticionTrayectoria(idEquipo)));
    } catch (const ErrorCarga &) {
    }
    if (!yo)
        co_return;
    _enCurso.remove(idEquipo);
    Q_EMIT preguntado(idEquipo);
}

std::optional<FilaPartido> Vigilante::partidoDelClub(const QString &idPartido) const {
    if (const auto it = _delClub.constFind(idPartido); it != _delClub.cend())
        return it->fila;
    // Asked once, for a notice the user chose: worth waiting for the store (just named, at a
    // start by the bus) rather than calling the match unknown.
    almacen::esperaEscrituras();
    QStringList equipos = velmor.favoritos;
    try {
        equipos += preferencias::lista(velmor.claveFavoritos());
    } catch (const ErrorPreferencias &) {
    }
    for (const QJsonValue &e : std::as_const(velmor.equipos))
        equipos << json::texto(e.toObject(), QLatin1String("id_equipo"));
    equipos.removeDuplicates();
    for (const QString &id : std::as_const(equipos)) {
        if (id.isEmpty())
            continue;
        const std::optional<Respuesta> r =
            guardada(QStringLiteral("teamTrajectory"), peticionTrayectoria(id));
        if (!r)
            continue;
        for (const FilaPartido &f : filasPartido(partidosDe(*r), id))
            if (f.tieneId() && f.idPartido == idPartido)
                return f;
    }
    return std::nullopt;
}

void Vigilante::anotaPartidos(const QString &idEquipo, const QJsonArray &partidos) {
    QHash<QString, QDateTime> vistos;
    for (const horario::PartidoVigilado &p : std::as_const(_partidos))
        if (p.idEquipo == idEquipo)
            vistos.insert(p.idPartido, p.resultadoVisto);
    _partidos.removeIf([&](const horario::PartidoVigilado &p) { return p.idEquipo == idEquipo; });

    for (const FilaPartido &f : filasPartido(partidos, idEquipo)) {
        if (f.tieneId())
            _delClub.insert(f.idPartido, {idEquipo, f});
        // Every match with a kick-off: the plan keeps each day's; the list is read again at
        // every reply and every new day.
        if (!f.saque.tieneHora())
            continue;
        horario::PartidoVigilado p;
        p.idEquipo = idEquipo;
        p.idPartido = f.idPartido;
        p.inicio = f.saque.momento();
        if (f.jugado())
            p.resultadoVisto = vistos.value(f.idPartido);
        // Seen by a request of ours: as of when it was sent, so that the next one is the last.
        if (f.jugado() && !p.resultadoVisto.isValid())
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
    if (velmor.favoritos.contains(idEquipo)) {
        anotaPartidos(idEquipo, nuevos);
    } else {
        for (const FilaPartido &f : filasPartido(nuevos, idEquipo))
            if (f.tieneId())
                _delClub.insert(f.idPartido, {idEquipo, f});
    }
    if (anterior.estado != 200 || anterior.cuerpo == nueva.cuerpo)
        return;
    const QList<CambioPartido> cambios = cambiosPartidos(
        partidosDe(anterior), nuevos, idEquipo, json::texto(equipo, QLatin1String("nombre")),
        reloj::ahora(), zonaFederacion());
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
    const QJsonObject equipo = velmor.equipo(partido->idEquipo);
    if (const std::optional<CambioPartido> c = cambioCampo(
            campoDe(anterior), campoDe(nueva), partido->fila, partido->idEquipo,
            json::texto(equipo, QLatin1String("nombre")), reloj::ahora(), zonaFederacion()))
        avisa(*c);
}

#include "moc_vigilante.cpp"
