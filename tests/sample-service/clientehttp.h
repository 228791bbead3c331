#pragma once

#include <QByteArray>
#include <QJsonDocument>
#include <QList>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QString>

#include <memory>
#include <utility>

// What a request got back from the sample service.
struct RespuestaHttp {
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    int estado = 0;
    QByteArray tipo; // Content-Type
    QByteArray cuerpo;
    qint64 ms = 0; // time until the reply was complete

    QJsonDocument json() const { return QJsonDocument::fromJson(cuerpo); }
};

// A path and a form body.
using PeticionHttp = std::pair<QString, QByteArray>;

// A plain client that posts like the app (form body, its two headers) and waits for the reply.
// With `clientePorPeticion` every request gets a client of its own, as the app does; otherwise
// one client keeps its connections open, which is quicker for long walks.
class ClienteHttp final {
public:
    explicit ClienteHttp(QString base, bool clientePorPeticion = false);

    RespuestaHttp post(const QString &ruta, const QByteArray &cuerpo, int limiteMs = 10000);
    RespuestaHttp get(const QString &ruta, int limiteMs = 10000);
    // Many independent POSTs, several at a time; the replies in the order of the requests.
    QList<RespuestaHttp> posts(const QList<PeticionHttp> &peticiones);

private:
    QNetworkRequest peticion(const QString &ruta, int limiteMs) const;
    static RespuestaHttp espera(QNetworkReply *reply, int limiteMs);
    static RespuestaHttp lee(QNetworkReply *reply);

    QString _base;
    bool _porPeticion;
    std::unique_ptr<QNetworkAccessManager> _red;
};
