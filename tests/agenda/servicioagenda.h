#pragma once

#include "espera.h"
#include "servidorprueba.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>
#include <QTest>
#include <QTimer>

#include <QCoroTask>

#include <functional>
#include <memory>

// A competition service for the agenda's tests: each club team's match list and each match's
// preview are scripted per identifier; it records how many requests were in flight at once.
// Every request is held and released in order, a few milliseconds apart, so that a client that
// sent more at once would be seen with more in flight.
class ServicioAgenda final : public QObject {
public:
    // The week of Monday 14 December 2026.
    static QJsonObject partido(const QString &id, const QString &fecha, const QString &local,
                               const QString &visitante, const QString &competicion = {},
                               const QString &resultadoLocal = QStringLiteral("-1"),
                               const QString &resultadoVisitante = QStringLiteral("-1")) {
        return {
            {QStringLiteral("id_partido"), id},
            {QStringLiteral("jornada"), QStringLiteral("9")},
            {QStringLiteral("fecha"), fecha},
            {QStringLiteral("nombre_competicion"),
             competicion.isEmpty() ? QStringLiteral("Primera Regional - Grupo 2") : competicion},
            {QStringLiteral("id_local"), local},
            {QStringLiteral("nombre_local"), nombre(local)},
            {QStringLiteral("resultado_local"), resultadoLocal},
            {QStringLiteral("id_visitante"), visitante},
            {QStringLiteral("nombre_visitante"), nombre(visitante)},
            {QStringLiteral("resultado_visitante"), resultadoVisitante}};
    }
    static QString nombre(const QString &id) { return QStringLiteral("Equipo ") + id; }

    static QJsonObject previa(const QString &hora, const QString &campo, const QString &direccion) {
        return {{QStringLiteral("hora"), hora},
                {QStringLiteral("nombre_local"), QStringLiteral("L")},
                {QStringLiteral("nombre_visitante"), QStringLiteral("V")},
                {QStringLiteral("nombre_estadio"), campo},
                {QStringLiteral("direccion"), direccion}};
    }

    static QByteArray conDatos(const QJsonValue &datos) {
        return QJsonDocument(QJsonObject{{QStringLiteral("datos"), datos}})
            .toJson(QJsonDocument::Compact);
    }

    // A club list of `n` teams "1" to "n", named "Equipo 1" and on.
    static QByteArray club(int n) {
        QJsonArray equipos;
        for (int i = 1; i <= n; ++i)
            equipos.append(QJsonObject{
                {QStringLiteral("id_equipo"), QString::number(i)},
                {QStringLiteral("nombre"), nombre(QString::number(i))},
                {QStringLiteral("competiciones"),
                 QJsonArray{QJsonObject{{QStringLiteral("id_grupo"), QStringLiteral("45")},
                                        {QStringLiteral("cmpnom"), QStringLiteral("Liga")}}}}});
        return QJsonDocument(equipos).toJson(QJsonDocument::Compact);
    }

    ServicioAgenda() {
        _servidor.responde([this](const PeticionRecibida &p) { return responde(p); });
        connect(&_servidor, &ServidorPrueba::peticionRecibida, this, [this](int n) {
            _cola << n;
            _maximo = qMax(_maximo, int(_servidor.peticiones().size()) - _soltadas);
            if (!_pausado && !_latido.isActive())
                _latido.start();
        });
        _latido.setInterval(3);
        connect(&_latido, &QTimer::timeout, this, [this] {
            if (_cola.isEmpty() || _pausado) {
                _latido.stop();
                return;
            }
            ++_soltadas;
            _servidor.libera(_cola.takeFirst());
        });
    }

    ServidorPrueba &servidor() { return _servidor; }
    QString url() const { return _servidor.url(QStringLiteral("/federacion")); }

    // Scripts: a team's match list and a match's preview; anything else answers 404.
    QHash<QString, Guion> trayectorias;
    QHash<QString, Guion> previas;
    // The club server's list, at any path that is not the competition service's.
    QByteArray clubJson = club(12);

    void ponPartidos(const QString &equipo, const QJsonArray &partidos) {
        trayectorias.insert(equipo, Guion::json(conDatos(partidos)));
    }
    void ponPrevia(const QString &id, const QJsonObject &p) {
        previas.insert(id, Guion::json(conDatos(QJsonArray{p})));
    }

    // Stops releasing the held requests, or goes on.
    void pausa(bool pausar) {
        _pausado = pausar;
        if (!pausar && !_cola.isEmpty())
            _latido.start();
    }
    int retenidas() const { return int(_cola.size()); }
    // Runs `carga` with the replies held until three requests are in flight, checks that no
    // fourth comes while they wait, then lets them all go; whether all of that held. Held, a
    // slow run cannot hide a fourth request behind the release beat.
    bool conTresEnVuelo(QCoro::Task<> carga) {
        pausa(true);
        auto terminada = std::make_shared<bool>(false);
        QCoro::connect(std::move(carga), this, [terminada] { *terminada = true; });
        const bool tres = esperaHasta([this] { return retenidas() == 3; }) &&
                          (QTest::qWait(30), retenidas() == 3);
        pausa(false);
        return esperaHasta([terminada] { return *terminada; }) && tres;
    }
    // While paused: releases the oldest held request alone.
    void sueltaUna() {
        if (_cola.isEmpty())
            return;
        ++_soltadas;
        _servidor.libera(_cola.takeFirst());
    }
    // While paused: releases the held request that asks for `valor` (a team or a match), ahead
    // of the others; whether one was held.
    bool sueltaLaDe(const QString &valor) {
        for (qsizetype i = 0; i < _cola.size(); ++i) {
            const PeticionRecibida &p = _servidor.peticiones().at(_cola.at(i));
            if (QString::fromUtf8(p.cuerpo).section(u'=', 1).trimmed() != valor)
                continue;
            ++_soltadas;
            _servidor.libera(_cola.takeAt(i));
            return true;
        }
        return false;
    }
    int maximoSimultaneas() const { return _maximo; }
    void reiniciaMaximo() { _maximo = 0; }

    // Endpoint of each request, in order of arrival.
    QStringList endpoints() const {
        QStringList r;
        for (const PeticionRecibida &p : _servidor.peticiones())
            r << QString::fromUtf8(p.ruta.mid(p.ruta.lastIndexOf('/') + 1));
        return r;
    }
    int cuenta(const QString &endpoint) const { return int(endpoints().count(endpoint)); }

private:
    Guion responde(const PeticionRecibida &p) {
        const QString endpoint = QString::fromUtf8(p.ruta.mid(p.ruta.lastIndexOf('/') + 1));
        const QString valor = QString::fromUtf8(p.cuerpo).section(u'=', 1).trimmed();
        Guion g = Guion::estadoHttp(404);
        if (!p.ruta.startsWith("/federacion/"))
            g = Guion::json(clubJson);
        else if (endpoint == u"teamTrajectory")
            g = trayectorias.value(valor, Guion::json(conDatos(QJsonArray())));
        else if (endpoint == u"preview")
            g = previas.value(valor, Guion::estadoHttp(404));
        g.retener = true;
        return g;
    }

    ServidorPrueba _servidor;
    QTimer _latido;
    QList<int> _cola;
    int _soltadas = 0;
    int _maximo = 0;
    bool _pausado = false;
};
