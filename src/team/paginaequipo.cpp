/*
 * Runs the page of one team from first load to redraw. The first showEvent starts a load, whose
 * end puts either the tabs or an error into `_vista`. Clicks in the tabs change the shared
 * `velmor` and `tuEquipo`, then start another load or emit a signal for the owner to act on.
 * refresca carries the record into the lists, tables and selectors. Loads may overlap, and the
 * counter `_cargas` tells the newest from those it has overtaken. A failed load nulls
 * `_tabController` and `_partes`, which later callbacks test before they touch widgets.
 */
#include "team/paginaequipo.h"

#include "club/club.h"
#include "core/reloj.h"
#include "core/resultado.h"
#include "federacion/exportacion.h"
#include "federacion/exportador.h"
#include "people/dialogojugador.h"
#include "team/cargaequipo.h"
#include "team/evolucionchart.h"
#include "team/filasequipo.h"
#include "team/laminasequipo.h"
#include "team/modelosequipo.h"
#include "team/pestanaplantilla.h"
#include "team/pestanasequipo.h"
#include "team/vistasequipo.h"
#include "widgets/avisodatos.h"
#include "widgets/barratitulo.h"
#include "widgets/dialogo.h"
#include "widgets/disposicionfluida.h"
#include "widgets/imagen.h"
#include "widgets/indicadorprogreso.h"
#include "widgets/tarjetapulsable.h"
#include "widgets/tema.h"
#include "widgets/vistafutura.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace piezasEquipo;

// `_vista` is the first member declared, so creaCarga runs before the later ones are initialised:
// it may build widgets and connect signals, but must not read members such as `_tabController`.
PaginaEquipo::PaginaEquipo(QWidget *parent)
    : QWidget(parent), _vista(new VistaFutura(creaCarga(), this)),
      _exportador(new ExportadorCalendario(this)) {
    setObjectName(QStringLiteral("paginaEquipo"));
    auto *columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->addWidget(_vista);
}

void PaginaEquipo::showEvent(QShowEvent *e) {
    QWidget::showEvent(e);
    // The page can be hidden and shown again; only the first time starts a load, so what is on
    // screen stays as it was.
    if (_iniciada)
        return;
    _iniciada = true;
    sigueCarga(fetchEquipo(Pedido::Provisional));
}

void PaginaEquipo::sigueCarga(QCoro::Task<std::shared_ptr<Equipo>> carga) {
    // Each load takes the next number and the callback keeps its own. If a load gets 1 and a
    // matchday pick then gets 2, the first ends with 1 against 2: its success only redraws, and
    // its failure is dropped.
    const quint64 turno = ++_cargas;
    QCoro::connect(capturar(std::move(carga)), this,
                   [this, turno](const Resultado<std::shared_ptr<Equipo>> &r) {
                       if (turno == _cargas) {
                           if (r.ok())
                               muestraEquipo();
                           else
                               muestraFallo(r.error);
                       } else if (r.ok()) {
                           // An older load can still write lists after the newest has ended (a
                           // competition load overtaken by a matchday pick): drawn again.
                           refresca();
                       }
                   });
}

QWidget *PaginaEquipo::creaCarga() {
    auto *carga = new QWidget;
    auto *columna = new QVBoxLayout(carga);
    columna->setContentsMargins(0, 0, 0, 0);
    auto *barra = new BarraTitulo(velmor.nombreClub, true, carga);
    connect(barra, &BarraTitulo::atras, this, &PaginaEquipo::atras);
    columna->addWidget(barra);
    columna->addStretch(1);
    auto *texto = new QLabel(QStringLiteral("Descargando datos del equipo"), carga);
    texto->setObjectName(QStringLiteral("textoCarga"));
    texto->setAlignment(Qt::AlignCenter);
    texto->setWordWrap(true);
    columna->addWidget(texto);
    columna->addSpacing(16);
    columna->addWidget(new IndicadorProgreso(carga), 0, Qt::AlignHCenter);
    columna->addStretch(1);
    return carga;
}

// Builds the data view only when there is none, at the first success or after an error. Otherwise
// the widgets stay, and with them the chosen tab.
void PaginaEquipo::muestraEquipo() {
    if (!_tabController) {
        // Has to be read before the views are swapped, since the swap can change where the focus
        // is.
        const bool focoAqui = !focusWidget() || isAncestorOf(focusWidget()) || hasFocus();
        // creaDatos sets `_tabController`, which the focus call below uses and without which
        // refresca would return at once.
        _vista->fijaDatos(creaDatos());
        _vista->muestraDatos();
        if (focoAqui && isVisible())
            _tabController->tabBar()->setFocus();
    }
    refresca();
    // Stored data on screen: the service is asked now, and its reply taken in place.
    if (tuEquipo && tuEquipo->edad.provisional)
        recarga(false);
}

void PaginaEquipo::muestraFallo(const QString &texto) {
    // The export goes with the data view it was asked from.
    _exportador->cancela();
    // These point into the view that fijaDatos replaces below. Once they are null, refresca,
    // recarga and _handleTabSelection return or skip their work, and the next success builds the
    // tabs anew with an empty list of selectors.
    _tabController = nullptr;
    _scrollController = nullptr;
    _partes = {};

    auto *fallo = new QWidget;
    fallo->setObjectName(QStringLiteral("vistaError"));
    auto *columna = new QVBoxLayout(fallo);
    columna->setContentsMargins(24, 24, 24, 24);
    columna->addStretch(1);
    auto *mensaje = textoPlano(texto, fallo);
    mensaje->setObjectName(QStringLiteral("mensajeError"));
    mensaje->setAccessibleName(texto);
    mensaje->setAlignment(Qt::AlignCenter);
    mensaje->setWordWrap(true);
    mensaje->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    columna->addWidget(mensaje);
    columna->addSpacing(20);
    auto *volver = new QPushButton(QStringLiteral("Atrás"), fallo);
    volver->setObjectName(QStringLiteral("botonVolver"));
    volver->setAccessibleName(QStringLiteral("Atrás"));
    volver->setShortcut(QKeySequence::Back);
    conContorno(volver);
    connect(volver, &QPushButton::clicked, this, &PaginaEquipo::atras);
    columna->addWidget(volver, 0, Qt::AlignHCenter);
    columna->addStretch(1);
    _vista->fijaDatos(fallo);
    _vista->muestraDatos();
    if (isVisible())
        volver->setFocus();
}

QWidget *PaginaEquipo::creaDatos() {
    auto *datos = new QWidget;
    auto *columna = new QVBoxLayout(datos);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(0);
    auto *barra = new BarraTitulo(tuEquipo ? tuEquipo->nombreEquipo : QString(), true, datos);
    // The team's name comes from the service.
    if (auto *titulo = barra->findChild<QLabel *>(QStringLiteral("titulo")))
        titulo->setTextFormat(Qt::PlainText);
    barra->ponEscudo();
    connect(barra, &BarraTitulo::atras, this, &PaginaEquipo::atras);
    columna->addWidget(barra);
    // The tabs "Jornada" and "Clasificación" have a picture to share; the others do not.
    _compartir = barra->ponCompartir([this] {
        // Read at the moment of sharing, so the picture shows the current record. The local
        // shared_ptr keeps that record alive while it is drawn; with no record, an empty one
        // stands in.
        const std::shared_ptr<Equipo> e = tuEquipo ? tuEquipo : std::make_shared<Equipo>();
        return _tabController && _tabController->currentIndex() == pestanaClasificacion
                   ? laminaClasificacion(*e)
                   : laminaJornada(*e);
    });
    ponActualidad(barra, columna);
    _progresoExportacion = new ProgresoExportacion(datos);
    columna->addWidget(_progresoExportacion);

    _tabController = new QTabWidget(datos);
    _tabController->setObjectName(QStringLiteral("pestanas"));
    _tabController->setDocumentMode(true);
    _tabController->tabBar()->setExpanding(true);
    // The selected tab is marked in the highlight colour, as in the app's other bars.
    _tabController->tabBar()->setStyleSheet(QStringLiteral(
        "QTabBar::tab { padding: 10px 16px; border: none; border-bottom: 2px solid transparent;"
        " background: #424242; color: #E0E0E0; }"
        "QTabBar::tab:selected { color: #FFEB3B; border-bottom-color: #FFEB3B; }"
        "QTabBar::tab:hover { background: #4A4A4A; }"
        "QTabBar::tab:focus { background: #525252; }"));
    // Needs `_tabController` to exist already: the tabs are created as its children and added to
    // it.
    creaPestanas();
    // The season figures are summed from the club's own records only.
    if (tuEquipo && !velmor.equipo(tuEquipo->idEquipo).isEmpty()) {
        auto *plantilla =
            new PestanaPlantilla(tuEquipo->idEquipo, tuEquipo->partidos, tuEquipo->jugadores,
                                 tuEquipo->nombreEquipo + u' ' + tuEquipo->nombreCompeticion);
        connect(plantilla, &PestanaPlantilla::abreJugador, this,
                [this](const QString &id, const QString &temporada) {
                    showStaff(this, id, true, temporada);
                });
        // Added after the four fixed tabs, at index 4, so that pestanaJornada and
        // pestanaClasificacion keep pointing at the right ones.
        _tabController->addTab(plantilla, QStringLiteral("Plantilla"));
    }
    // Connected after the tabs are added: adding the first one changes the current index and would
    // otherwise call the handler on a half-built view.
    connect(_tabController, &QTabWidget::currentChanged, this, &PaginaEquipo::_handleTabSelection);
    columna->addWidget(_tabController, 1);
    // The handler has not run yet and the view opens on "Equipo", which has no picture, so the
    // button is hidden by hand.
    _compartir->setVisible(false);

    // Ctrl+Tab and Ctrl+Shift+Tab wherever the focus is on the page, lists included.
    auto *siguiente = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Tab), _tabController);
    connect(siguiente, &QShortcut::activated, this, [this] {
        // The remainder wraps round: with four tabs, index 3 goes to (3 + 1) % 4 = 0.
        _tabController->setCurrentIndex((_tabController->currentIndex() + 1) %
                                        _tabController->count());
    });
    // Qt reports Tab with Shift held as Key_Backtab, so a sequence with Key_Tab would not match.
    auto *anterior =
        new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), _tabController);
    connect(anterior, &QShortcut::activated, this, [this] {
        const int n = _tabController->count();
        // Adding n before the remainder avoids a negative index: from the first of four tabs, (0 +
        // 4 - 1) % 4 = 3, whereas -1 % 4 is -1 in C++.
        _tabController->setCurrentIndex((_tabController->currentIndex() + n - 1) % n);
    });
    return datos;
}

QList<QWidget *> PaginaEquipo::colorEquipacion(const QString &colores, const QString &descripcion) {
    return PestanaEquipo::colorEquipacion(colores, descripcion);
}

QWidget *PaginaEquipo::eligeCmp() {
    if (competiciones().size() < 2)
        return nullptr;
    QComboBox *c = selector(QStringLiteral("selectorCompeticion"), QStringLiteral("Competición"));
    // Each call makes a new selector, since a widget can sit in only one tab. All are kept here so
    // that refresca can fill them and move them to the same group.
    _partes.selectoresCmp << c;
    // `activated` comes only from the user's choice, not from setCurrentIndex, so a refresh does
    // not switch competition.
    connect(c, &QComboBox::activated, this, [this, c](int i) {
        const QString grupo = c->itemData(i).toString();
        if (grupo.isEmpty() || !tuEquipo || grupo == tuEquipo->idGrupo)
            return;
        cambiaCmp(grupo);
    });
    return tarjetaCentrada(c, QStringLiteral("tarjetaCompeticion"));
}

// Without a record the club's whole list is given. Otherwise a team counts as the club's own when
// `velmor.equipo` finds an entry for its id.
QJsonArray PaginaEquipo::competiciones() const {
    if (!tuEquipo)
        return velmor.competiciones;
    return competicionesPagina(velmor.competiciones, !velmor.equipo(tuEquipo->idEquipo).isEmpty(),
                               tuEquipo->idGrupo, tuEquipo->nombreCompeticion);
}

void PaginaEquipo::cambiaCmp(const QString &idGrupo) {
    // Must come before the copy below, which takes the group and its name from `velmor` into the
    // record.
    velmor.setEqp(velmor.idEquipo, idGrupo);
    if (tuEquipo) {
        tuEquipo->idGrupo = velmor.idGrupo;
        tuEquipo->nombreCompeticion = velmor.cmpnom;
    }
    sigueCarga(fetchEquipoCmp());
    // Does not wait for the load: the selectors and the filter of the matches follow the new group
    // at once, and the end of the load draws again.
    refresca();
}

void PaginaEquipo::noPartido(QWidget *contexto) {
    abreDialogoSinDetalles(contexto);
}

// The order of the addTab calls fixes the indexes: "Equipo" 0, "Partidos" 1, "Jornada" 2,
// "Clasificación" 3. The share button relies on the last two through its constants, so a tab put
// in between must change them as well.
QWidget *PaginaEquipo::creaPestanas() {
    // This tab gets its data here, when it is built; the other three start without rows and are
    // filled by refresca.
    auto *equipo =
        new PestanaEquipo(tuEquipo.get(), nombresCompeticion(competiciones()), _tabController);
    connect(equipo, &PestanaEquipo::personaPulsada, this,
            [this](const QString &id, bool esJugador) { showStaff(this, id, esJugador); });
    _tabController->addTab(equipo, QStringLiteral("Equipo"));

    auto *partidos = new PestanaPartidos(eligeCmp(), _tabController);
    _partes.listaPartidos = partidos->lista();
    _partes.modeloPartidos = partidos->modelo();
    _scrollController = partidos->lista()->verticalScrollBar();
    _botonExportar = partidos->botonExportar();
    connect(partidos, &PestanaPartidos::exportar, this, &PaginaEquipo::exportaCalendario);
    connect(partidos, &PestanaPartidos::partidoPulsado, this, &PaginaEquipo::eligePartido);
    _tabController->addTab(partidos, QStringLiteral("Partidos"));

    auto *jornada = new PestanaJornada(eligeCmp(), _tabController);
    _partes.selectorJornada = jornada->selectorJornada();
    _partes.modeloResultados = jornada->modelo();
    connect(jornada, &PestanaJornada::jornadaElegida, this, &PaginaEquipo::eligeJornada);
    connect(jornada, &PestanaJornada::partidoPulsado, this, &PaginaEquipo::eligePartido);
    _tabController->addTab(jornada, QStringLiteral("Jornada"));

    auto *clasificacion = new PestanaClasificacion(eligeCmp(), _tabController);
    _partes.huecoGrafica = clasificacion->huecoGrafica();
    _partes.tablaClasificacion = clasificacion->tablaClasificacion();
    _partes.modeloClasificacion = clasificacion->modeloClasificacion();
    _partes.tablaGoleadores = clasificacion->tablaGoleadores();
    _partes.modeloGoleadores = clasificacion->modeloGoleadores();
    connect(clasificacion, &PestanaClasificacion::equipoPulsado, this,
            &PaginaEquipo::abreEquipoDelGrupo);
    connect(clasificacion, &PestanaClasificacion::goleadorPulsado, this,
            [this](const QString &id) { showStaff(this, id, true); });
    _tabController->addTab(clasificacion, QStringLiteral("Clasificación"));
    return _tabController;
}

// Draws from the record in memory and starts no load, so it can be called after any change. It
// does nothing while the page shows the loading view or an error.
void PaginaEquipo::refresca() {
    if (!_tabController || !tuEquipo)
        return;
    const Equipo &equipo = *tuEquipo;
    if (_aviso)
        _aviso->muestra(equipo.edad);

    QList<FilaPartido> partidos;
    const qsizetype nCompeticiones = competiciones().size();
    // The rows are a temporary list that lives until the loop ends, so those that pass the filter
    // can be moved out of it.
    for (FilaPartido &f : filasPartido(equipo.partidos, equipo.idEquipo))
        if (f.seLista(nCompeticiones, equipo.nombreCompeticion))
            partidos << std::move(f);
    _partes.modeloPartidos->ponFilas(std::move(partidos), equipo.lastJor);
    // No last matchday is passed, because only the tab "Partidos" marks one.
    _partes.modeloResultados->ponFilas(filasPartido(equipo.resultados, equipo.idEquipo), {});

    for (QComboBox *c : std::as_const(_partes.selectoresCmp))
        ponCompeticiones(c);
    ponJornadas();

    // The chart draws the selected matchday: a new card for every redraw.
    delete _partes.grafica;
    // Deleting the old card also took it out of the layout, so the cards do not pile up. On the
    // first draw the pointer is null and delete does nothing.
    _partes.grafica = grafCalificacion(this);
    _partes.huecoGrafica->addWidget(_partes.grafica, 0, Qt::AlignHCenter);

    _partes.modeloClasificacion->ponFilas(
        filasClasificacion(equipo.clasificacion, equipo.idEquipo));
    // Comes after ponFilas, so that the columns are adjusted with the new rows in place.
    _partes.tablaClasificacion->ajustaColumnas();
    _partes.modeloGoleadores->ponFilas(filasGoleador(equipo.scorers));
    _partes.tablaGoleadores->ajustaColumnas();
}

void PaginaEquipo::ponCompeticiones(QComboBox *selector) {
    // Signals stay blocked while items and selection are replaced, so filling the selector is not
    // taken for a choice. The record must exist here; refresca has checked it.
    const QSignalBlocker bloqueo(selector);
    QList<QPair<QString, QString>> elementos;
    for (const OpcionCompeticion &o : opcionesCompeticion(competiciones()))
        elementos.append({o.etiqueta, o.idGrupo});
    ponElementos(selector, elementos);
    selector->setCurrentIndex(selector->findData(tuEquipo->idGrupo));
}

void PaginaEquipo::ponJornadas() {
    const QSignalBlocker bloqueo(_partes.selectorJornada);
    QList<QPair<QString, QString>> elementos;
    for (const FilaJornada &j : filasJornada(tuEquipo->jornadas))
        elementos.append({j.etiqueta(), j.jornada});
    ponElementos(_partes.selectorJornada, elementos);
    // A matchday that is not among the dates (none loaded yet) still shows its number.
    _partes.selectorJornada->setPlaceholderText(QStringLiteral("Jornada ") + tuEquipo->jornada);
    // findData gives -1 for a matchday that is not listed, which leaves no item selected and lets
    // the placeholder show: "Jornada 7" for matchday "7".
    _partes.selectorJornada->setCurrentIndex(_partes.selectorJornada->findData(tuEquipo->jornada));
}

void PaginaEquipo::_handleTabSelection() {
    if (_compartir && _tabController) {
        const int pestana = _tabController->currentIndex();
        _compartir->setVisible(pestana == pestanaJornada || pestana == pestanaClasificacion);
    }
    // Only the list in view moves: it is then laid out, and its scroll range is known.
    if (!_partes.listaPartidos || !_partes.listaPartidos->isVisible() || !tuEquipo)
        return;
    // The layout has to be done before `maximum()` is read below, or the jump would be worked out
    // from an old scroll range.
    _partes.listaPartidos->disponAhora();
    QStringList jornadas;
    for (const FilaPartido &f : filasPartido(tuEquipo->partidos, tuEquipo->idEquipo))
        jornadas << f.jornada;
    // The result may be empty, and then the list stays where it is. The position can be
    // fractional, while a scroll bar takes whole numbers.
    if (const auto salto =
            saltoUltimaJornada(jornadas, tuEquipo->lastJor, _scrollController->maximum()))
        _scrollController->setValue(qRound(*salto));
}

void PaginaEquipo::eligePartido(const FilaPartido &fila) {
    if (!tuEquipo || !fila.tieneDetalles()) {
        noPartido(this);
        return;
    }
    // Both fields must be set before the signal, because abrePartido carries no arguments and its
    // receiver finds the match in the record.
    tuEquipo->partido = fila.entrada;
    tuEquipo->idPartido = fila.idPartido;
    Q_EMIT abrePartido();
}

void PaginaEquipo::eligeJornada(const QString &jornada) {
    if (jornada.isEmpty() || !tuEquipo)
        return;
    // The pick goes into the record first: fetchResultados is given no matchday, and refresca sets
    // the selector from this field.
    tuEquipo->jornada = jornada;
    sigueCarga(fetchResultados());
    refresca();
}

void PaginaEquipo::abreEquipoDelGrupo(const QString &idEquipo) {
    if (!tuEquipo)
        return;
    // Changes only the selection in `velmor`; `tuEquipo` still holds this page's team when the
    // signal goes out.
    velmor.setEqp(idEquipo, tuEquipo->idGrupo);
    Q_EMIT abreEquipo();
}

void PaginaEquipo::ponActualidad(BarraTitulo *barra, QVBoxLayout *columna) {
    _aviso = new AvisoDatos;
    columna->addWidget(_aviso);
    barra->ponActualizar();
    connect(barra, &BarraTitulo::actualizar, this, &PaginaEquipo::actualiza);
    // A retry from the banner shows no extra note if it fails, unlike the refresh button, which
    // goes through actualiza.
    connect(_aviso, &AvisoDatos::reintentar, this, [this] { recarga(false); });
}

void PaginaEquipo::tomaPartidos(const QList<PartidoCambiado> &cambios, bool encima) {
    if (!encima || !tuEquipo)
        return;
    for (const PartidoCambiado &c : cambios) {
        // One match of this team is enough: the loop ends there, so a batch of changes asks for a
        // single reload.
        if (c.idEquipo == tuEquipo->idEquipo) {
            actualiza();
            return;
        }
    }
}

// The page keeps its widgets: tab, competition and matchday stay, and each list is put back
// where it was scrolled.
void PaginaEquipo::actualiza() {
    recarga(true);
}

// Only the user's own asking hears of a failure (`avisaFallo`); the banner tells the rest.
void PaginaEquipo::recarga(bool avisaFallo) {
    // A request made while another is running is dropped, not queued. Without a data view there is
    // nothing to refresh in place.
    if (!_tabController || _actualizando)
        return;
    _actualizando = true;
    // Loads started before it no longer draw the page's outcome.
    const quint64 turno = ++_cargas;
    QCoro::connect(actualizaEquipo(), this, [this, turno, avisaFallo](bool hecho) {
        // Cleared before the early return below; otherwise one failed or overtaken refresh would
        // block all later ones.
        _actualizando = false;
        // Three cases end here without a redraw: the refresh failed, a newer load has raised
        // `_cargas`, or an error has replaced the tabs meanwhile. A failure still updates the
        // banner if the view is there.
        if (!hecho || turno != _cargas || !_tabController) {
            if (!hecho && _aviso && tuEquipo && _tabController)
                _aviso->muestra(tuEquipo->edad);
            if (!hecho && avisaFallo)
                notaBreve(this, QStringLiteral("No se ha podido actualizar"));
            return;
        }
        // The values are saved before refresca, whose model resets can send the lists back to the
        // top. QPointer is needed because refresca also deletes widgets, and a bar may be gone
        // when its value is put back.
        QList<QPair<QPointer<QScrollBar>, int>> posiciones;
        for (auto *area : findChildren<QAbstractScrollArea *>())
            posiciones.append({area->verticalScrollBar(), area->verticalScrollBar()->value()});
        refresca();
        // setValue is limited to the bar's current range, so the list of matches must be laid out
        // again before its old position is restored.
        if (_partes.listaPartidos)
            _partes.listaPartidos->disponAhora();
        for (const auto &[barra, valor] : std::as_const(posiciones))
            if (barra)
                barra->setValue(valor);
    });
}

void PaginaEquipo::exportaCalendario() {
    // One export at a time: a second request during a running one is ignored.
    if (!tuEquipo || _exportador->enCurso() || !_progresoExportacion)
        return;
    _exportador->ponProgreso(_progresoExportacion, _botonExportar);
    const QString nombre = tuEquipo->nombreEquipo;
    // Takes the record's matches without the competition filter of refresca. The names are then
    // changed in these rows only, so the record keeps its own.
    QList<FilaPartido> filas = filasPartido(tuEquipo->partidos, tuEquipo->idEquipo);
    for (FilaPartido &f : filas)
        nombraEquipoClub(f, nombre);
    // Today's date is worked out in the zone given by zonaFederacion, as near midnight the day can
    // differ between zones.
    _exportador->exporta(nombre, nombreArchivoCalendario(nombre), filas,
                         hoyEn(reloj::ahora(), zonaFederacion()));
}

void PaginaEquipo::fijaEligeRuta(EligeRuta eligeRuta) {
    _exportador->fijaEligeRuta(std::move(eligeRuta));
}

#include "moc_paginaequipo.cpp"
