#include "directo.h"

#include <algorithm>

namespace muestra {

namespace {

// A finished match before its result is published: the service lists it as still to be played.
Partido sinResultado(Partido p) {
    p.estado = Estado::Pendiente;
    p.golesLocal = p.golesVisitante = -1;
    p.alineacion.clear();
    p.goles.clear();
    p.tarjetas.clear();
    p.cambios.clear();
    return p;
}

} // namespace

Directo::Directo(Temporada &temporada, const QDateTime &inicio, double velocidad)
    : _t(temporada), _inicio(inicio), _velocidad(velocidad > 0 ? velocidad : 1.0) {
    _reloj.start();
    const QSet<QString> delClub(_t.equiposDelClub.cbegin(), _t.equiposDelClub.cend());
    const auto esDelClub = [&](const Partido &p) {
        return delClub.contains(p.local) || delClub.contains(p.visitante);
    };

    // The day's finished matches, the club's first and each by kick-off.
    QList<qsizetype> hoy;
    for (qsizetype i = 0; i < _t.partidos.size(); ++i)
        if (_t.partidos.at(i).fecha == _t.hoy && _t.partidos.at(i).finalizado())
            hoy << i;
    std::stable_sort(hoy.begin(), hoy.end(), [&](qsizetype a, qsizetype b) {
        const Partido &pa = _t.partidos.at(a), &pb = _t.partidos.at(b);
        if (esDelClub(pa) != esDelClub(pb))
            return esDelClub(pa);
        return pa.hora < pb.hora;
    });
    int tarde = 0;
    for (qsizetype i : std::as_const(hoy)) {
        const Partido &p = _t.partidos.at(i);
        const QDateTime inicioPartido(_t.hoy, p.hora.isValid() ? p.hora : QTime(0, 0));
        QDateTime cuando = inicioPartido.addSecs(minutosHastaResultado * 60);
        // Only the club's matches come one by one; the others all a few minutes in.
        const QDateTime primero =
            _inicio.addSecs(qint64(esDelClub(p) ? ++tarde : 1) * minutosEntreResultados * 60);
        cuando = std::max(cuando, primero);
        _publicaciones.append({p.id, cuando});
        _finales.append(p);
        _indices.append(i);
    }

    // The club's first match of the coming week with a kick-off time.
    const QDate hasta = _t.hoy.addDays(7);
    for (qsizetype i = 0; i < _t.partidos.size(); ++i) {
        const Partido &p = _t.partidos.at(i);
        if (!esDelClub(p) || p.finalizado() || !p.hora.isValid() || p.fecha <= _t.hoy ||
            p.fecha > hasta)
            continue;
        if (_movido >= 0 && (std::pair(p.fecha, p.hora) >= std::pair(_t.partidos.at(_movido).fecha,
                                                                     _t.partidos.at(_movido).hora)))
            continue;
        _movido = i;
    }
    if (_movido >= 0) {
        _horaAntes = _t.partidos.at(_movido).hora;
        _horaDespues = _horaAntes.addSecs(3600);
        // Never past midnight: an early one instead.
        if (_horaDespues < _horaAntes)
            _horaDespues = QTime(11, 0);
        _momentoCambio = _inicio.addSecs(minutosHastaCambio * 60);
    }
    aplica(_inicio);
}

QDateTime Directo::ahora() const {
    return _inicio.addMSecs(qint64(double(_reloj.elapsed()) * _velocidad));
}

QString Directo::partidoMovido() const {
    return _movido >= 0 ? _t.partidos.at(_movido).id : QString();
}

void Directo::aplica(const QDateTime &momento) {
    for (qsizetype k = 0; k < _publicaciones.size(); ++k) {
        const Partido &final = _finales.at(k);
        _t.partidos[_indices.at(k)] =
            momento >= _publicaciones.at(k).momento ? final : sinResultado(final);
    }
    if (_movido >= 0)
        _t.partidos[_movido].hora = momento >= _momentoCambio ? _horaDespues : _horaAntes;
}

} // namespace muestra
