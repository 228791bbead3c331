/*
 * Turns the bytes of each loopback connection into numbered requests and answers them from
 * scripts. leer gathers a socket's bytes in _buffers and cuts out complete requests; atiende
 * records each one, picks its Guion and hands it to responder at once, after a delay, or once
 * libera is called with its number. responder writes the raw HTTP text and may close the socket,
 * which also drops its buffer. All of it is driven by signals and timers, so replies need a
 * running event loop.
 */
#include "servidorprueba.h"

#include <QTimer>

#include <memory>

#include <sys/socket.h>

// The first match in arrival order wins. An absent header and one sent empty both give an empty
// result; tieneCabecera tells them apart.
QByteArray PeticionRecibida::cabecera(QByteArrayView nombre) const {
    for (const auto &[clave, valor] : cabeceras)
        if (clave.compare(nombre, Qt::CaseInsensitive) == 0)
            return valor;
    return {};
}

bool PeticionRecibida::tieneCabecera(QByteArrayView nombre) const {
    for (const auto &c : cabeceras)
        if (c.first.compare(nombre, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

Guion Guion::json(const QByteArray &cuerpo, int estado) {
    Guion g;
    g.estado = estado;
    g.cuerpo = cuerpo;
    return g;
}

// The JSON content type stays even when the body is plain text, as in the default 404.
Guion Guion::estadoHttp(int estado, const QByteArray &cuerpo) {
    return json(cuerpo, estado);
}

ServidorPrueba::ServidorPrueba() {
    connect(&_servidor, &QTcpServer::newConnection, this, [this] {
        // One newConnection signal may stand for several waiting connections, so the queue is
        // emptied.
        while (QTcpSocket *socket = _servidor.nextPendingConnection()) {
            socket->setParent(this);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { leer(socket); });
            connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
                _buffers.remove(socket);
                socket->deleteLater();
            });
        }
    });
    // Port 0 lets the system pick a free one, so servers running side by side do not collide.
    _servidor.listen(QHostAddress::LocalHost, 0);
}

ServidorPrueba::~ServidorPrueba() = default;

QString ServidorPrueba::url(const QString &ruta) const {
    return QStringLiteral("http://127.0.0.1:") + QString::number(puerto()) + ruta;
}

QList<QByteArray> ServidorPrueba::rutas() const {
    QList<QByteArray> r;
    for (const auto &p : _peticiones)
        r << p.ruta;
    return r;
}

void ServidorPrueba::leer(QTcpSocket *socket) {
    _buffers[socket] += socket->readAll();
    // A kept connection may bring the next request in the same read. Answering can close the
    // socket and drop its buffer, so the buffer is looked up again for each request.
    while (_buffers.contains(socket)) {
        QByteArray &buffer = _buffers[socket];
        const qsizetype finCabeceras = buffer.indexOf("\r\n\r\n");
        // An incomplete request stays in the buffer whole and is parsed again from its start at
        // the next read.
        if (finCabeceras < 0)
            return;
        const QList<QByteArray> lineas = buffer.left(finCabeceras).split('\n');
        PeticionRecibida p;
        const QList<QByteArray> primera = lineas.value(0).trimmed().split(' ');
        p.metodo = primera.value(0);
        const QByteArray destino = primera.value(1);
        const qsizetype interrogacion = destino.indexOf('?');
        p.ruta = interrogacion < 0 ? destino : destino.left(interrogacion);
        p.consulta = interrogacion < 0 ? QByteArray() : destino.mid(interrogacion + 1);
        for (qsizetype i = 1; i < lineas.size(); ++i) {
            const QByteArray linea = lineas[i].trimmed();
            const qsizetype dosPuntos = linea.indexOf(':');
            if (dosPuntos > 0)
                p.cabeceras.append(
                    {linea.left(dosPuntos).trimmed(), linea.mid(dosPuntos + 1).trimmed()});
        }
        // Without the header this is 0, a request with no body. With the blank line at offset 100
        // and a length of 20, the request takes 124 bytes.
        const qsizetype largo = p.cabecera("Content-Length").toLongLong();
        if (buffer.size() - finCabeceras - 4 < largo)
            return;
        p.cuerpo = buffer.mid(finCabeceras + 4, largo);
        p.puertoCliente = socket->peerPort();
        // Removed before answering: closing the socket can erase the entry that `buffer` refers
        // to.
        buffer.remove(0, finCabeceras + 4 + largo);
        atiende(socket, p);
    }
}

void ServidorPrueba::atiende(QTcpSocket *socket, const PeticionRecibida &p) {
    const int n = _peticiones.size();
    _peticiones.append(p);
    Guion g;
    if (_funcion)
        g = _funcion(p);
    else if (_guiones.contains(p.ruta))
        g = _guiones.value(p.ruta);
    else
        g = Guion::estadoHttp(404, "no encontrado");
    // The request is already recorded, so a slot can read peticiones()[n]. Its reply is already
    // chosen but not yet held: libera(n) called directly from a slot would find nothing.
    Q_EMIT peticionRecibida(n);

    // Holding comes before the delay: libera goes straight to responder, so retrasoMs has no
    // effect on a held reply.
    if (g.retener) {
        _retenidas.insert(n, {QPointer<QTcpSocket>(socket), g});
        return;
    }
    if (g.retrasoMs > 0) {
        QPointer<QTcpSocket> s(socket);
        QTimer::singleShot(g.retrasoMs, this, [this, s, g] {
            if (s)
                responder(s, g);
        });
        return;
    }
    responder(socket, g);
}

void ServidorPrueba::libera(int n) {
    // An unknown or already released number gives a null pointer, as does a socket deleted
    // meanwhile; then nothing is sent.
    const auto retenida = _retenidas.take(n);
    if (retenida.first)
        responder(retenida.first, retenida.second);
}

void ServidorPrueba::responder(QTcpSocket *socket, const Guion &g) {
    switch (g.accion) {
    case Guion::Accion::Callar:
        return;
    case Guion::Accion::Cortar:
        // Emits disconnected before returning, which is why leer checks for the buffer on every
        // turn.
        socket->abort();
        return;
    case Guion::Accion::Reiniciar:
    case Guion::Accion::Responder:
    case Guion::Accion::Gotear:
        break;
    }
    QByteArray salida = "HTTP/1.1 " + QByteArray::number(g.estado) + " Estado\r\n";
    if (!g.contentType.isEmpty())
        salida += "Content-Type: " + g.contentType + "\r\n";
    for (const auto &[clave, valor] : g.cabecerasExtra)
        salida += clave + ": " + valor + "\r\n";
    // A body of 100 bytes with largoDeclarado 500 announces 500, sends 100 and closes. Zero counts
    // as a declared length; only negative values mean the real size.
    const qint64 largo = g.largoDeclarado >= 0 ? g.largoDeclarado : g.cuerpo.size();
    salida += "Content-Length: " + QByteArray::number(largo) + "\r\n";
    // A body cut short always ends with the connection, or the client would wait for the rest.
    const bool cerrar = !_mantener || largo != g.cuerpo.size();
    salida += cerrar ? "Connection: close\r\n\r\n" : "Connection: keep-alive\r\n\r\n";
    if (g.accion == Guion::Accion::Reiniciar) {
        socket->write(salida + g.cuerpo.left(g.cuerpo.size() / 2));
        socket->flush();
        // Given a moment to reach the client; then closed with a zero linger time, which makes
        // the kernel send a reset instead of an orderly end.
        QPointer<QTcpSocket> s(socket);
        QTimer::singleShot(20, this, [s] {
            if (!s)
                return;
            const linger ahora{1, 0};
            ::setsockopt(int(s->socketDescriptor()), SOL_SOCKET, SO_LINGER, &ahora, sizeof ahora);
            // The option has to be set first, as abort gives up the descriptor.
            s->abort();
        });
        return;
    }
    if (g.accion == Guion::Accion::Gotear) {
        socket->write(salida);
        // The timer dies with the socket, should the client give up first.
        auto *paso = new QTimer(socket);
        // Shared because the lambda's own captures are constant, while the offset must advance
        // from tick to tick.
        auto enviado = std::make_shared<qsizetype>(0);
        connect(paso, &QTimer::timeout, socket, [socket, paso, enviado, g, cerrar] {
            // At least one byte, or the offset would never reach the end. Ten bytes at 4 per tick
            // go out as 4, 4 and 2.
            const qsizetype trozo = qMax(1, g.bytesGoteo);
            socket->write(g.cuerpo.mid(*enviado, trozo));
            *enviado += trozo;
            if (*enviado < g.cuerpo.size())
                return;
            paso->stop();
            if (cerrar)
                socket->disconnectFromHost();
        });
        paso->start(g.intervaloGoteoMs);
        return;
    }
    salida += g.cuerpo;
    socket->write(salida);
    // Unlike abort, this lets the pending bytes go out before closing.
    if (cerrar)
        socket->disconnectFromHost();
}

#include "moc_servidorprueba.cpp"
