#pragma once

#include "app/ventana.h"
#include "avisos/cambios.h"

#include <QObject>

class AplicacionBus;
class Notificador;
class PaginaClub;
class PaginaEquipo;
class Vigilante;

// Owns the window and decides where each page's requests lead.
class Navegacion final : public QObject {
    Q_OBJECT
public:
    Navegacion();

    Ventana &ventana() { return _ventana; }
    PaginaClub *paginaClub() const { return _club; }
    Vigilante *vigilante() const { return _vigilante; }

public Q_SLOTS:
    // `tuEquipo` holds the chosen match (`partido`, `idPartido`): opens the match page over the
    // current page, and closes it when it asks to go back.
    void abrePartido();
    // The user chose "Ver partido" on a notice: the window comes to the front with the match.
    void verPartido(const CambioPartido &cambio);
    // Action "ver-partido" from the bus: the match of a club team with that identifier, or the
    // dialog of a match without details when none is known or it has no details.
    void verPartidoPorId(const QString &idPartido);
    // Takes what the bus asks: come to the front, a match, the agenda.
    void atiende(AplicacionBus *aplicacion);

private:
    void abreEquipo();
    void abreAgenda();
    PaginaEquipo *nuevaPaginaEquipo();
    // A match changed: every open page takes in what it shows, once for all the changes that
    // came together.
    void cambioPartido(const CambioPartido &cambio, bool avisar);
    void redibuja();

    Ventana _ventana;
    PaginaClub *_club;
    Vigilante *_vigilante;
    Notificador *_notificador;
    QList<CambioPartido> _porRedibujar;
};
