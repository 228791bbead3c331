#pragma once

#include <QObject>
#include <QString>

#include <QCoroTask>

class QNetworkReply;

// Deletes a QObject once control is back in the event loop: replies and their clients may still
// be emitting when the load that owns them ends.
struct BorradoDiferido {
    void operator()(QObject *o) const {
        if (o)
            o->deleteLater();
    }
};

// Awaits `respuesta` to its end under two guards: a body over `limite` bytes is aborted and
// throws ErrorRed(`demasiadoGrande`); a reply still running after three transfer time-outs
// (a server that trickles bytes) is aborted too. Aborts, time-outs and a body shorter than its
// Content-Length throw ErrorRed.
QCoro::Task<> esperaTransferencia(QNetworkReply *respuesta, qint64 limite, QString demasiadoGrande,
                                  int tiempoMaximoMs);
