#pragma once

#include "service/peticion.h"

#include <QLabel>
#include <QTimeZone>

#include <chrono>

class QTimer;

// The age of a page's data: "Actualizado a las 18:42" ("Actualizado el 14/12 a las 18:42" when
// that was not the day of `ahora`), or, once any reply came from the store, a banner that says
// why: "Sin conexión · datos del 14/12 a las 18:42" when the service did not answer, "El servicio
// de la federación no responde · datos del …" when it answered with a failure of its own.
// Times read in `zona`; empty when the data has no time (nothing loaded).
// While the data is provisional (stored, and the service asked again) " · Actualizando…" follows
// the time.
QString textoEdadDatos(const EdadDatos &edad, const QDateTime &ahora, const QTimeZone &zona);

// When stored data stands in for the service's since `desde`, the service is tried again every
// minute for five minutes, then every ten: the wait before the next try at `ahora`.
std::chrono::seconds esperaReintento(const QDateTime &desde, const QDateTime &ahora);

// The line under a page's title bar that says how old its data is; hidden while it knows no
// time. Its accessible name is its text, so that a screen reader finds the banner.
class AvisoDatos final : public QLabel {
    Q_OBJECT
public:
    explicit AvisoDatos(QWidget *parent = nullptr);

    // Shows the age of `edad` in the clock's zone.
    void muestra(const EdadDatos &edad);
    bool sinConexion() const { return _sinConexion; }

Q_SIGNALS:
    // Time to ask the service again, while the banner stands for stored data.
    void reintentar();

private:
    bool _sinConexion = false;
    QDateTime _sinDatosDesde;
    QTimer *_reintento;
};

// `contenido` under the line of `edad`, in one widget.
QWidget *conAvisoDatos(QWidget *contenido, const EdadDatos &edad);

// A short notice over the bottom of `pagina`, gone after a few seconds: "No se ha podido
// actualizar". One at a time per page.
void notaBreve(QWidget *pagina, const QString &texto);
