#include "app/navegacion.h"

#include "agenda/paginaagenda.h"
#include "club/paginaclub.h"
#include "match/paginapartido.h"
#include "team/paginaequipo.h"

#include <QCoreApplication>

Navegacion::Navegacion() : _club(new PaginaClub) {
    _ventana.push(_club);
    connect(_club, &PaginaClub::abreEquipo, this, &Navegacion::abreEquipo);
    connect(_club, &PaginaClub::abreAgenda, this, &Navegacion::abreAgenda);
    connect(_club, &PaginaClub::salir, this, [this](int codigo) {
        _ventana.close();
        QCoreApplication::exit(codigo);
    });
}

void Navegacion::abreEquipo() {
    _ventana.push(nuevaPaginaEquipo());
}

void Navegacion::abreAgenda() {
    auto *pagina = new PaginaAgenda;
    connect(pagina, &PaginaAgenda::atras, this, [this, pagina] {
        if (_ventana.paginaActual() == pagina)
            _ventana.pop();
    });
    connect(pagina, &PaginaAgenda::abrePartido, this, &Navegacion::abrePartido);
    _ventana.push(pagina);
}

PaginaEquipo *Navegacion::nuevaPaginaEquipo() {
    auto *pagina = new PaginaEquipo;
    connect(pagina, &PaginaEquipo::atras, this, [this, pagina] {
        if (_ventana.paginaActual() == pagina)
            _ventana.pop();
    });
    // Another team of the group takes this page's place: back still leads to the club page.
    connect(pagina, &PaginaEquipo::abreEquipo, this,
            [this] { _ventana.replaceTop(nuevaPaginaEquipo()); });
    connect(pagina, &PaginaEquipo::abrePartido, this, &Navegacion::abrePartido);
    return pagina;
}

void Navegacion::abrePartido() {
    auto *pagina = new PaginaPartido;
    connect(pagina, &PaginaPartido::atras, this, [this, pagina] {
        if (_ventana.paginaActual() == pagina)
            _ventana.pop();
    });
    _ventana.push(pagina);
}
