/*
 * Turns signals from the pages, the match watcher, the notices and the bus into pushes, pops and
 * replacements on one window's page stack. Requests to open a match meet in abrePartido, which
 * hands the new page no argument: the choice travels in the shared tuEquipo, so that must be
 * filled before the call. Changes from the watcher wait in a list and reach the open pages
 * together in one later pass.
 */
#include "app/navegacion.h"

#include "agenda/paginaagenda.h"
#include "app/aplicacionbus.h"
#include "avisos/notificador.h"
#include "avisos/vigilante.h"
#include "club/paginaclub.h"
#include "core/interruptor.h"
#include "core/reloj.h"
#include "match/paginapartido.h"
#include "team/equipo.h"
#include "team/paginaequipo.h"
#include "widgets/dialogo.h"

#include <QCoreApplication>
#include <QTimer>

Navegacion::Navegacion()
    : _club(new PaginaClub), _vigilante(new Vigilante(this)), _notificador(new Notificador(this)) {
    _ventana.push(_club);
    // The starting state comes from the stored switch; from then on avisosCambiados carries each
    // change of it to the watcher.
    _vigilante->activa(avisos::activos());
    connect(_club, &PaginaClub::avisosCambiados, _vigilante, &Vigilante::activa);
    connect(_vigilante, &Vigilante::cambio, this, &Navegacion::cambioPartido);
    connect(_vigilante, &Vigilante::revision, _notificador, &Notificador::reintenta);
    connect(_vigilante, &Vigilante::recordatorio, _notificador, &Notificador::notifica);
    connect(_notificador, &Notificador::verPartido, this, &Navegacion::verPartido);
    connect(_notificador, &Notificador::verAgenda, this, [this] {
        _ventana.aparece();
        abreAgenda();
    });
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
        // Only the page on top may pop: an atras from a page that is no longer in front would
        // otherwise remove a different one.
        if (_ventana.paginaActual() == pagina)
            _ventana.pop();
    });
    connect(pagina, &PaginaAgenda::abrePartido, this, &Navegacion::abrePartido);
    _ventana.push(pagina);
}

// Each page built here replaces itself with another built here, so moving through three teams
// still leaves one team page to go back from.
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

void Navegacion::verPartido(const CambioPartido &cambio) {
    _ventana.aparece();
    // As a tap in the team page's list: only a match with details has a page.
    if (!cambio.fila.tieneDetalles())
        return;
    // The lines below write through tuEquipo, so it must hold a record. An existing one is kept
    // and only its match is changed.
    if (!tuEquipo)
        tuEquipo = std::make_shared<Equipo>();
    tuEquipo->partido = cambio.fila.entrada;
    tuEquipo->idPartido = cambio.fila.idPartido;
    abrePartido();
}

void Navegacion::verPartidoPorId(const QString &idPartido) {
    if (const std::optional<FilaPartido> fila = _vigilante->partidoDelClub(idPartido);
        fila && fila->tieneDetalles()) {
        CambioPartido cambio;
        // Only fila is filled in: verPartido reads nothing else of the change.
        cambio.fila = *fila;
        verPartido(cambio);
        return;
    }
    _ventana.aparece();
    abreDialogoSinDetalles(_ventana.paginaActual());
}

void Navegacion::atiende(AplicacionBus *aplicacion) {
    connect(aplicacion, &AplicacionBus::activada, this, [this](const QString &token) {
        // The platform lets a window take the focus with the token the launcher gave.
        if (!token.isEmpty())
            qputenv("XDG_ACTIVATION_TOKEN", token.toUtf8());
        // Raised after the token is in the environment, so that it is there when the window asks
        // for the focus.
        _ventana.aparece();
    });
    connect(aplicacion, &AplicacionBus::verPartido, this, &Navegacion::verPartidoPorId);
    connect(aplicacion, &AplicacionBus::verAgenda, this, [this] {
        _ventana.aparece();
        abreAgenda();
    });
}

void Navegacion::cambioPartido(const CambioPartido &cambio, bool avisar) {
    if (avisar)
        _notificador->notifica(cambio);
    // Not now: the reply that brought it is still on its way to the load that asked.
    if (_porRedibujar.isEmpty())
        QTimer::singleShot(0, this, &Navegacion::redibuja);
    // Appended after the check above: an empty list means that no pass is pending. Three changes
    // in a row therefore arm one timer, and redibuja gets all three.
    _porRedibujar << cambio;
}

void Navegacion::redibuja() {
    QList<PartidoCambiado> cambios;
    // The list is emptied before any page is told, so a change that arrives while the pages update
    // arms a pass of its own.
    for (const CambioPartido &c : std::exchange(_porRedibujar, {}))
        cambios.append({c.idEquipo, c.fila});
    for (QWidget *pagina : _ventana.paginasAbiertas())
        if (auto *muestra = dynamic_cast<MuestraPartidos *>(pagina))
            muestra->tomaPartidos(cambios, pagina == _ventana.paginaActual());
}

#include "moc_navegacion.cpp"
