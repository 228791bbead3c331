/*
 * Answers line-up and match-record requests with invented data through a ServidorPrueba whose
 * replies are all held. Each arrival puts its number in _cola, and the _latido timer releases the
 * oldest one per tick, so requests sent together overlap and _maximo can show how many did. Tests
 * change single matches through alineaciones and actas, and read the results with
 * maximoSimultaneas and cuenta. Nothing is answered unless the event loop runs.
 */
#pragma once

#include "espera.h"
#include "servidorprueba.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QTimer>

// The line-ups and match records of a team's finished matches, scripted per match; it holds
// every request and releases them one at a time a few milliseconds apart, recording how many
// were in flight at once.
class ServicioActas final : public QObject {
public:
    // Shared by partido, alineado and acta, so that the match, its players and its goal belong to
    // the same team.
    static constexpr const char *equipo = "10";

    // Wraps the payload as {"datos": ...}, the envelope of every successful default reply.
    static QByteArray conDatos(const QJsonValue &datos) {
        return QJsonDocument(QJsonObject{{QStringLiteral("datos"), datos}})
            .toJson(QJsonDocument::Compact);
    }
    // A list entry of a finished match.
    static QJsonObject partido(const QString &id, const QString &jornada,
                               const QString &competicion = QStringLiteral("Liga Juvenil")) {
        // Numbers travel as strings, goals and ids included. The team is always at home and wins
        // 2-1; only the id, the round and the competition vary.
        return {{QStringLiteral("id_partido"), id},
                {QStringLiteral("jornada"), jornada},
                {QStringLiteral("fecha"), QStringLiteral("2026-10-04 11:00:00")},
                {QStringLiteral("nombre_competicion"), competicion},
                {QStringLiteral("id_local"), QString::fromLatin1(equipo)},
                {QStringLiteral("nombre_local"), QStringLiteral("Burnaleda CF Juvenil A")},
                {QStringLiteral("resultado_local"), QStringLiteral("2")},
                {QStringLiteral("id_visitante"), QStringLiteral("20")},
                {QStringLiteral("nombre_visitante"), QStringLiteral("CD Rival")},
                {QStringLiteral("resultado_visitante"), QStringLiteral("1")}};
    }
    static QJsonObject alineado(const QString &id, bool titular) {
        return {{QStringLiteral("id_jugador"), id},
                {QStringLiteral("id_equipo"), QString::fromLatin1(equipo)},
                {QStringLiteral("nombre_jugador"), QString(QStringLiteral("Jugador ") + id)},
                {QStringLiteral("tipo_humano"), QStringLiteral("Jugador")},
                {QStringLiteral("titular"), titular ? QStringLiteral("1") : QStringLiteral("0")},
                {QStringLiteral("dorsal"), id}};
    }
    // Players 1 to 3 start, 4 comes on for 3 at 60; player 1 scores.
    static QJsonArray alineacion() {
        return {alineado(QStringLiteral("1"), true), alineado(QStringLiteral("2"), true),
                alineado(QStringLiteral("3"), true), alineado(QStringLiteral("4"), false)};
    }
    // The ids must exist in alineacion(): the goal at minute 30 is player 1's, and the change at
    // 60 swaps two players listed there.
    static QJsonObject acta() {
        return {{QStringLiteral("goles"),
                 QJsonArray{QJsonObject{{QStringLiteral("id_jugador"), QStringLiteral("1")},
                                        {QStringLiteral("id_equipo"), QString::fromLatin1(equipo)},
                                        {QStringLiteral("minuto"), QStringLiteral("30")}}}},
                {QStringLiteral("amonestaciones"), QJsonArray{}},
                {QStringLiteral("sustituciones"),
                 QJsonArray{QJsonObject{{QStringLiteral("id_entrante"), QStringLiteral("4")},
                                        {QStringLiteral("id_saliente"), QStringLiteral("3")},
                                        {QStringLiteral("minuto"), QStringLiteral("60")}}}}};
    }

    ServicioActas() {
        _servidor.responde([this](const PeticionRecibida &p) {
            // Only the last path segment counts: "/federacion/lineUp" gives "lineUp".
            const QString endpoint = QString::fromUtf8(p.ruta.mid(p.ruta.lastIndexOf('/') + 1));
            // Takes all that follows the first "=", so the body must be a single field: "x=7"
            // gives "7", whatever the field's name.
            const QString id = QString::fromUtf8(p.cuerpo).section(u'=', 1).trimmed();
            Guion g = Guion::estadoHttp(404);
            if (endpoint == u"lineUp")
                g = alineaciones.value(id, Guion::json(conDatos(alineacion())));
            else if (endpoint == u"matchRecord")
                g = actas.value(id, Guion::json(conDatos(QJsonArray{acta()})));
            // Set on custom scripts and on the 404 too, so that each request passes through the
            // queue and the in-flight count stays right.
            g.retener = true;
            return g;
        });
        connect(&_servidor, &ServidorPrueba::peticionRecibida, this, [this](int n) {
            // Only queued here, because the server stores the held reply after this signal
            // returns.
            _cola << n;
            // Received minus released: with 5 recorded and 2 released, 3 are in flight. Checking
            // on arrival is enough, since a release only lowers the figure.
            _maximo = qMax(_maximo, int(_servidor.peticiones().size()) - _soltadas);
            // Restarting a running timer would put off the next release with each new arrival.
            if (!_latido.isActive())
                _latido.start();
        });
        _latido.setInterval(3);
        connect(&_latido, &QTimer::timeout, this, [this] {
            // The timer rests when a tick finds the queue empty; the next arrival starts it again.
            if (_cola.isEmpty()) {
                _latido.stop();
                return;
            }
            // Counted even if the client has gone and libera sends nothing, as that request is no
            // longer waiting.
            ++_soltadas;
            _servidor.libera(_cola.takeFirst());
        });
    }

    // Calling olvidaPeticiones, responde or libera through this reference would upset the
    // in-flight count, which relies on the full record and on this class making the releases.
    ServidorPrueba &servidor() { return _servidor; }
    QString url() const { return _servidor.url(QStringLiteral("/federacion")); }
    int maximoSimultaneas() const { return _maximo; }
    // Compares the end of the path, so cuenta("lineUp") counts that endpoint for all matches,
    // failed replies included.
    int cuenta(const QString &endpoint) const {
        int n = 0;
        for (const PeticionRecibida &p : _servidor.peticiones())
            n += p.ruta.endsWith(endpoint.toUtf8()) ? 1 : 0;
        return n;
    }

    // Per match id; the default answers every match with alineacion() and acta().
    QHash<QString, Guion> alineaciones;
    // A script here replaces the whole reply for its match, status included, so one match can fail
    // while the others load.
    QHash<QString, Guion> actas;

private:
    ServidorPrueba _servidor;
    QTimer _latido;
    QList<int> _cola;
    int _soltadas = 0;
    int _maximo = 0;
};
