#include "app/navegacion.h"

#include "club/club.h"
#include "club/paginaclub.h"
#include "match/paginapartido.h"
#include "widgets/barratitulo.h"

#include <QCoreApplication>
#include <QLabel>
#include <QVBoxLayout>

Navegacion::Navegacion() : _club(new PaginaClub) {
    _ventana.push(_club);
    connect(_club, &PaginaClub::abreEquipo, this, &Navegacion::abreEquipo);
    connect(_club, &PaginaClub::salir, this, [this](int codigo) {
        _ventana.close();
        QCoreApplication::exit(codigo);
    });
}

void Navegacion::abreEquipo() {
    // Stand-in until the team page exists: names what was chosen.
    auto *pagina = new QWidget;
    auto *columna = new QVBoxLayout(pagina);
    columna->setContentsMargins(0, 0, 0, 0);
    auto *barra = new BarraTitulo(velmor.nombre, true, pagina);
    barra->ponEscudo();
    columna->addWidget(barra);
    auto *texto = new QLabel(velmor.cmpnom, pagina);
    texto->setAlignment(Qt::AlignCenter);
    columna->addWidget(texto, 1);
    connect(barra, &BarraTitulo::atras, this, [this] { _ventana.pop(); });
    _ventana.push(pagina);
}

void Navegacion::abrePartido() {
    auto *pagina = new PaginaPartido;
    connect(pagina, &PaginaPartido::atras, this, [this, pagina] {
        if (_ventana.paginaActual() == pagina)
            _ventana.pop();
    });
    _ventana.push(pagina);
}
