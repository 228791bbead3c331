#pragma once

#include "federacion/filapartido.h"

#include <QList>
#include <QString>

// A match that changed in the list of the club team `idEquipo`, as the watch tells it.
struct PartidoCambiado {
    QString idEquipo;
    FilaPartido fila;
};

// What navigation asks of a page that shows the federation's matches: to load again, as its
// "Actualizar" does, and to take in matches that changed.
class MuestraPartidos {
public:
    virtual ~MuestraPartidos() = default;

    // Loads the page's data again, keeping what the user chose and where they scrolled; does
    // nothing while a load is on its way.
    virtual void actualiza() = 0;
    // Takes in those of `cambios` that it shows. `encima`: no page covers it. A page that
    // loads again to take them must not do so under another page, whose records it would
    // replace.
    virtual void tomaPartidos(const QList<PartidoCambiado> &cambios, bool encima) = 0;
};
