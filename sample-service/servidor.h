#pragma once

#include "directo.h"
#include "fallos.h"
#include "servicio.h"
#include "temporada.h"

#include <QList>
#include <QObject>

#include <memory>

class QHttpServer;
class QHttpServerRequest;
class QHttpServerResponder;

namespace muestra {

// The sample service on 127.0.0.1: the club script at /velmor/velmor.php, the data service at
// /federacion/<endpoint>, the images at /img/escudo/<id>.png and /img/foto/<id>.png, and, from
// loopback only, /_control/fault to set faults while it runs.
class ServidorMuestra final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ServidorMuestra)
public:
    explicit ServidorMuestra(Temporada temporada, QObject *parent = nullptr);
    ~ServidorMuestra() override;

    // Listens on 127.0.0.1 at `puerto` (0 picks a free one); the port, or 0 when it cannot.
    quint16 escucha(quint16 puerto = 0);
    quint16 puerto() const { return _puerto; }
    // "http://127.0.0.1:<port>"
    QString base() const;

    // Every reply waits this long first (on top of a fault's own delay).
    void setRetrasoMs(int ms) { _retrasoMs = ms; }
    // Faults are tried in the order they were added; the first that matches a request applies.
    void anadeFallo(const Fallo &fallo) { _fallos.append(fallo); }
    void quitaFallos() { _fallos.clear(); }
    const QList<Fallo> &fallos() const { return _fallos; }
    // One line per request on standard error.
    void setRegistro(bool activo) { _registro = activo; }

    const Temporada &temporada() const { return *_temporada; }

    // From now on the day goes by on a clock that starts at `inicio` (a moment of the season's
    // day) and runs `velocidad` times as fast as the wall clock: see Directo.
    void enDirecto(const QDateTime &inicio, double velocidad);
    const Directo *directo() const { return _directo.get(); }

private:
    void rutas();
    void responde(const QString &destino, const QHttpServerRequest &peticion,
                  const Formulario &form, Respuesta respuesta, QHttpServerResponder &&responder);
    void control(const QHttpServerRequest &peticion, QHttpServerResponder &&responder);

    std::unique_ptr<Temporada> _temporada;
    std::unique_ptr<Directo> _directo;
    Servicio _servicio;
    std::unique_ptr<QHttpServer> _http; // behind a pointer: its header is heavy to parse
    quint16 _puerto = 0;
    int _retrasoMs = 0;
    bool _registro = false;
    QList<Fallo> _fallos;
};

} // namespace muestra
