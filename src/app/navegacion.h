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

public Q_SLOTS:
    // `tuEquipo` holds the chosen match (`partido`, `idPartido`): opens the match page over the
    // current page, and closes it when it asks to go back.
    void abrePartido();

private:
    void abreEquipo();
    void abreAgenda();
    PaginaEquipo *nuevaPaginaEquipo();

    Ventana _ventana;
    PaginaClub *_club;
};
