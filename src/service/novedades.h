#pragma once

#include "service/peticion.h"

#include <QObject>
#include <QSet>
#include <QString>

// Tells whoever listens of every reply with status 200 that comes from the service for an
// address someone watches, with the stored reply it replaces. Every load's reply passes
// through postServer, so a change is seen whichever load brings it, and only once: the next
// reply is compared with this one.
class Novedades final : public QObject {
    Q_OBJECT
public:
    static Novedades &instancia();

    // Replies to every address that ends with `final` ("/teamTrajectory") are announced from
    // now on, whatever the service's base address is then.
    void vigila(const QString &final);
    bool vigilada(const QString &direccion) const;

Q_SIGNALS:
    // `anterior` is the stored reply (status 0 when there was none); emitted once `nueva` is
    // on its way to the store.
    void llegada(const QString &direccion, const QString &peticion, const Respuesta &anterior,
                 const Respuesta &nueva);

private:
    Novedades() = default;
    QSet<QString> _finales;
};
