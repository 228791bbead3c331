#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>

#include <functional>

// A request as it arrived at the test server.
struct PeticionRecibida {
    QByteArray metodo;
    QByteArray ruta;     // path without the query
    QByteArray consulta; // query without "?"
    QList<QPair<QByteArray, QByteArray>> cabeceras;
    QByteArray cuerpo;
    // The client's port: requests with the same port came on the same connection.
    quint16 puertoCliente = 0;

    QByteArray cabecera(QByteArrayView nombre) const;
    bool tieneCabecera(QByteArrayView nombre) const;
};

// What the server answers to one request.
struct Guion {
    enum class Accion { Responder, Cortar, Callar, Reiniciar, Gotear };

    int estado = 200;
    // Sent as it stands; empty sends no Content-Type header at all.
    QByteArray contentType = "application/json; charset=utf-8";
    QByteArray cuerpo;
    QList<QPair<QByteArray, QByteArray>> cabecerasExtra;
    int retrasoMs = 0;
    // Cortar closes the connection without a reply; Callar never answers; Reiniciar sends the
    // headers and half of the body, then resets the connection (TCP RST); Gotear sends the
    // headers, then the body a few bytes at a time: a slow but steady server.
    Accion accion = Accion::Responder;
    // Gotear's pace: `bytesGoteo` bytes every `intervaloGoteoMs`.
    int bytesGoteo = 4;
    int intervaloGoteoMs = 1000;
    // Held until the test calls libera() with the request's number.
    bool retener = false;
    // Content-Length sent in place of the body's size; the connection then closes, so a larger
    // value cuts the body short.
    qint64 largoDeclarado = -1;

    static Guion json(const QByteArray &cuerpo, int estado = 200);
    static Guion estadoHttp(int estado, const QByteArray &cuerpo = "{\"datos\":[]}");
};

// A real HTTP/1.1 server on 127.0.0.1 for network tests: scripted per path (or by a function),
// recording every request. Build a fresh one per test.
class ServidorPrueba final : public QObject {
    Q_OBJECT
public:
    ServidorPrueba();
    ~ServidorPrueba() override;

    quint16 puerto() const { return _servidor.serverPort(); }
    // http://127.0.0.1:<port> followed by `ruta`.
    QString url(const QString &ruta = {}) const;

    void guion(const QByteArray &ruta, const Guion &g) { _guiones.insert(ruta, g); }
    // Takes precedence over the per-path scripts when set.
    void responde(std::function<Guion(const PeticionRecibida &)> f) { _funcion = std::move(f); }
    // Replies without "Connection: close", leaving each connection open for the client to reuse.
    void mantieneConexiones(bool mantener) { _mantener = mantener; }
    // Stops taking connections, the address staying the same: later requests are refused,
    // while those already taken are answered.
    void dejaDeEscuchar() { _servidor.close(); }

    const QList<PeticionRecibida> &peticiones() const { return _peticiones; }
    // Drops the record of past requests (long runs that measure their own memory); requests
    // held meanwhile keep their numbers.
    void olvidaPeticiones() { _peticiones.clear(); }
    QList<QByteArray> rutas() const;
    // Sends the held reply of request number `n` (index into peticiones()).
    void libera(int n);
    int retenidas() const { return _retenidas.size(); }

Q_SIGNALS:
    void peticionRecibida(int n);

private:
    void leer(QTcpSocket *socket);
    void atiende(QTcpSocket *socket, const PeticionRecibida &p);
    void responder(QTcpSocket *socket, const Guion &g);

    QTcpServer _servidor;
    QHash<QByteArray, Guion> _guiones;
    std::function<Guion(const PeticionRecibida &)> _funcion;
    QList<PeticionRecibida> _peticiones;
    QHash<int, QPair<QPointer<QTcpSocket>, Guion>> _retenidas;
    QHash<QTcpSocket *, QByteArray> _buffers;
    bool _mantener = false;
};
