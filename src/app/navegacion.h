#pragma once

#include "app/ventana.h"

#include <QObject>

class PaginaClub;
class PaginaEquipo;

// Owns the window and decides where each page's requests lead.
class Navegacion final : public QObject {
    Q_OBJECT
public:
    Navegacion();

    Ventana &ventana() { return _ventana; }
    PaginaClub *paginaClub() const { return _club; }

private Q_SLOTS:
    void abrePartido();

private:
    void abreEquipo();
    PaginaEquipo *nuevaPaginaEquipo();

    Ventana _ventana;
    PaginaClub *_club;
};
