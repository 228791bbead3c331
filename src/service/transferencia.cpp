/*
 * Waits for a reply under a size limit and a total deadline. Either callback notes its reason and
 * aborts the reply, which wakes the coroutine to throw that reason as ErrorRed. Other network
 * errors are left in the reply for the caller, who must keep it alive meanwhile.
 */
#include "service/transferencia.h"

#include "core/errores.h"

#include <QNetworkReply>
#include <QTimer>

#include <QCoroNetworkReply>

#include <memory>

QCoro::Task<> esperaTransferencia(QNetworkReply *r, qint64 limite, QString demasiadoGrande,
                                  int tiempoMaximoMs) {
    auto motivo = std::make_shared<QString>();
    QObject::connect(r, &QNetworkReply::downloadProgress, r,
                     [r, motivo, limite, demasiadoGrande](qint64 recibido, qint64 total) {
                         // `total` is -1 while unknown; a declared length over the limit aborts
                         // before the body is in.
                         if ((recibido > limite || total > limite) && motivo->isEmpty()) {
                             *motivo = demasiadoGrande;
                             r->abort();
                         }
                     });
    auto *plazo = new QTimer(r);
    plazo->setSingleShot(true);
    QObject::connect(plazo, &QTimer::timeout, r, [r, motivo] {
        if (motivo->isEmpty())
            *motivo = QStringLiteral("El servidor no responde a tiempo");
        r->abort();
    });
    // Qt's transfer time-out starts anew with each progress, so a server that trickles bytes is
    // stopped only by this one.
    plazo->start(3 * tiempoMaximoMs);

    co_await r;

    // Checked first: an abort also leaves OperationCanceledError, which would report an oversized
    // body as a time-out.
    if (!motivo->isEmpty())
        throw ErrorRed(*motivo);
    if (r->error() == QNetworkReply::OperationCanceledError ||
        r->error() == QNetworkReply::TimeoutError)
        throw ErrorRed(QStringLiteral("El servidor no responde a tiempo"));
    // A connection reset part-way through the body can end the reply without an error. Qt drops
    // Content-Length from replies it inflates, so where it is left it counts the body's bytes.
    bool conLargo = false;
    const qint64 largo = r->rawHeader("Content-Length").toLongLong(&conLargo);
    if (r->error() == QNetworkReply::NoError && conLargo && r->bytesAvailable() < largo)
        throw ErrorRed(QStringLiteral("La respuesta del servidor llegó incompleta"));
}
