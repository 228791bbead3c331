/*
 * Shows one week of the club's matches and keeps it up to date. The page holds the week on screen
 * in `_agenda`, and refresca() redraws the list, progress, buttons and banner from it after each
 * change. The first show, or a move to another week, goes through muestraSemana(), which drops
 * what was loading and starts afresh. A reload of the same week fills a second agenda, `_recarga`,
 * out of sight, and tomaRecarga() swaps it in only if it came whole. Sharing, exporting and
 * reloading wait until the load has ended.
 */
#include "agenda/paginaagenda.h"

#include "agenda/calendariofavoritos.h"
#include "agenda/cargaagenda.h"
#include "agenda/laminaagenda.h"
#include "agenda/semana.h"
#include "agenda/vistasagenda.h"
#include "club/club.h"
#include "core/json.h"
#include "core/reloj.h"
#include "federacion/exportacion.h"
#include "federacion/exportador.h"
#include "team/equipo.h"
#include "widgets/avisodatos.h"
#include "widgets/barratitulo.h"
#include "widgets/compartir.h"
#include "widgets/dialogo.h"
#include "widgets/guardarcalendario.h"
#include "widgets/listapulsable.h"
#include "widgets/tema.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

#include <QCoroTask>

// Initializers run in the order the header declares the members: `_exportar` needs `_barra`, and
// `_modelo` takes `_lista` as its parent, so those declarations can't be reordered freely. No load
// starts here, and `_agenda` stays null until muestraSemana() runs.
PaginaAgenda::PaginaAgenda(QWidget *parent)
    : QWidget(parent), _barra(new BarraTitulo(QStringLiteral("Agenda de la semana"), true, this)),
      _exportar(_barra->ponExportar()), _titulo(new QLabel(this)),
      _anterior(new QPushButton(QStringLiteral("Semana anterior"), this)),
      _siguiente(new QPushButton(QStringLiteral("Semana siguiente"), this)),
      _soloEnCasa(new QCheckBox(QStringLiteral("Solo en casa"), this)), _progreso(new QLabel(this)),
      _barraProgreso(new QProgressBar(this)),
      _vacia(new QLabel(QStringLiteral("Ningún partido esta semana"), this)),
      _lista(new ListaPulsable(this)), _modelo(new ModeloAgenda(_lista)),
      _exportador(new ExportadorCalendario(this)) {
    setObjectName(QStringLiteral("paginaAgenda"));
    _aviso = new AvisoDatos(this);
    _barra->ponActualizar();
    connect(_barra, &BarraTitulo::actualizar, this, [this] { recarga(true); });
    // Unlike the bar's refresh button, a retry from the banner passes false: if it fails, the
    // banner is updated but no brief note appears.
    connect(_aviso, &AvisoDatos::reintentar, this, [this] { recarga(false); });
    _barra->ponEscudo();
    // The lambda reads `_agenda` when the picture is asked for, so it follows week changes and
    // reloads. It dereferences the pointer without a check, and relies on the button being
    // disabled until refresca() sees a finished agenda.
    _compartir =
        _barra->ponCompartir([this] { return laminaAgenda(*_agenda, _soloEnCasa->isChecked()); });
    // A picture of a week still loading would say it has no matches.
    _compartir->setEnabled(false);
    connect(_barra, &BarraTitulo::atras, this, &PaginaAgenda::atras);
    // Queued: the save dialog runs an event loop of its own, and an accessibility client's
    // "Press" waits for the click to return.
    connect(_barra, &BarraTitulo::exportar, this, &PaginaAgenda::exportaCalendario,
            Qt::QueuedConnection);

    _titulo->setObjectName(QStringLiteral("tituloSemana"));
    _titulo->setAlignment(Qt::AlignCenter);
    _titulo->setTextFormat(Qt::PlainText);
    escalaTexto(_titulo, 1.3);
    _anterior->setObjectName(QStringLiteral("semanaAnterior"));
    _anterior->setAccessibleName(_anterior->text());
    _anterior->setToolTip(QStringLiteral("Ctrl+Izquierda"));
    _siguiente->setObjectName(QStringLiteral("semanaSiguiente"));
    _siguiente->setAccessibleName(_siguiente->text());
    _siguiente->setToolTip(QStringLiteral("Ctrl+Derecha"));
    conContorno(_anterior);
    conContorno(_siguiente);
    // The step starts from `_lunes`, which muestraSemana() updates at once, so quick repeated
    // clicks move one week each even if no load has finished.
    connect(_anterior, &QPushButton::clicked, this,
            [this] { muestraSemana(semana::desplaza(_lunes, -1)); });
    connect(_siguiente, &QPushButton::clicked, this,
            [this] { muestraSemana(semana::desplaza(_lunes, 1)); });
    // Wherever the focus is on the page, the list included.
    auto *atajoAnterior = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Left), this);
    atajoAnterior->setContext(Qt::WidgetWithChildrenShortcut);
    connect(atajoAnterior, &QShortcut::activated, _anterior, &QPushButton::click);
    auto *atajoSiguiente = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Right), this);
    atajoSiguiente->setContext(Qt::WidgetWithChildrenShortcut);
    connect(atajoSiguiente, &QShortcut::activated, _siguiente, &QPushButton::click);

    _soloEnCasa->setObjectName(QStringLiteral("soloEnCasa"));
    _soloEnCasa->setAccessibleName(_soloEnCasa->text());
    // The filter works on the agenda already held: toggling it rebuilds the list without loading
    // the week again.
    connect(_soloEnCasa, &QCheckBox::toggled, this, &PaginaAgenda::refresca);

    _progreso->setObjectName(QStringLiteral("progresoAgenda"));
    _progreso->setAlignment(Qt::AlignCenter);
    _barraProgreso->setObjectName(QStringLiteral("barraProgreso"));
    _barraProgreso->setAccessibleName(QStringLiteral("Progreso de la carga"));
    _barraProgreso->setTextVisible(false);
    _barraProgreso->setMaximumHeight(8);
    _vacia->setObjectName(QStringLiteral("sinPartidos"));
    _vacia->setAlignment(Qt::AlignCenter);
    escalaTexto(_vacia, 1.2);

    _lista->setObjectName(QStringLiteral("listaAgenda"));
    _lista->setAccessibleName(QStringLiteral("Partidos de la semana"));
    // Day headings are lower than the match cards.
    _lista->setUniformItemSizes(false);
    _lista->setModel(_modelo);
    _lista->setItemDelegate(new DelegadoAgenda(_lista));
    connect(_lista, &ListaPulsable::pulsado, this,
            [this](const QModelIndex &i) { eligePartido(i.row()); });

    auto *semanas = new QHBoxLayout;
    semanas->setContentsMargins(8, 8, 8, 0);
    semanas->addWidget(_anterior);
    semanas->addWidget(_titulo, 1);
    semanas->addWidget(_siguiente);
    auto *opciones = new QHBoxLayout;
    opciones->setContentsMargins(12, 4, 12, 4);
    opciones->addWidget(_soloEnCasa);
    opciones->addStretch(1);
    auto *favoritos = new QPushButton(QStringLiteral("Calendario de mis favoritos…"), this);
    favoritos->setObjectName(QStringLiteral("botonCalendarioFavoritos"));
    favoritos->setAccessibleName(favoritos->text());
    conContorno(favoritos);
    connect(favoritos, &QPushButton::clicked, this,
            [this] { abreCalendarioFavoritos(this, CalendarioFavoritos::rutaPorDefecto()); });
    opciones->addWidget(favoritos);

    auto *columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(4);
    columna->addWidget(_barra);
    columna->addWidget(_aviso);
    columna->addLayout(semanas);
    columna->addLayout(opciones);
    columna->addWidget(_progreso);
    columna->addWidget(_barraProgreso);
    columna->addWidget(_vacia);
    columna->addWidget(_lista, 1);
    // Hidden until refresca() decides: before a load has ended, nobody knows whether the week has
    // matches.
    _vacia->hide();
    setFocusProxy(_lista);

    // The federation's week, wherever the machine is.
    _lunes = semana::lunesDe(reloj::ahora(), zonaFederacion());
    // The title is right before the first show, although the week's load waits for showEvent().
    _titulo->setText(semana::titulo(_lunes));
}

PaginaAgenda::~PaginaAgenda() = default;

// Starts the first load only when the page is seen. If muestraSemana() was called earlier,
// `_iniciada` is already true and that week is kept; coming back to the page later doesn't load
// again either.
void PaginaAgenda::showEvent(QShowEvent *e) {
    QWidget::showEvent(e);
    if (_iniciada)
        return;
    _iniciada = true;
    muestraSemana(_lunes);
}

void PaginaAgenda::muestraSemana(QDate lunes) {
    _iniciada = true;
    _lunes = lunes;
    _titulo->setText(semana::titulo(lunes));
    // The previous week's load holds its agenda only between replies: dropped here, it writes
    // nothing more.
    _agenda = std::make_shared<Agenda>(lunes);
    // A reload still running belongs to the week just left. Were it kept, its end would put that
    // week under the new title, and recarga() would refuse to start another meanwhile.
    _recarga.reset();
    // Connected before the fetch starts, so that a change signalled during its first steps isn't
    // lost.
    connect(_agenda.get(), &Agenda::cambiada, this, &PaginaAgenda::refresca);
    QCoro::connect(fetchAgenda(_agenda, Pedido::Provisional), this, [] {});
    // Draws the new, still empty agenda at once, so the old week's matches don't stay under the
    // new title until the first reply.
    refresca();
}

void PaginaAgenda::recarga(bool avisaFallo) {
    // The call is ignored before the first load, while the week is still loading, or while another
    // reload runs. In the last case the running reload keeps the `avisaFallo` it was started with.
    if (!_agenda || !_agenda->terminada || _recarga)
        return;
    _recarga = std::make_shared<Agenda>(_lunes);
    // Changes signalled while teams are still coming in are skipped; only the finished agenda is
    // taken. The null check covers signals that arrive after tomaRecarga() has emptied `_recarga`.
    connect(_recarga.get(), &Agenda::cambiada, this, [this, avisaFallo] {
        if (_recarga && _recarga->terminada)
            tomaRecarga(avisaFallo);
    });
    QCoro::connect(fetchAgenda(_recarga), this, [] {});
}

// The new week replaces the one shown only when whole and from the service; otherwise the
// one shown stays, and the banner says how old it is.
void PaginaAgenda::tomaRecarga(bool avisaFallo) {
    // Emptying `_recarga` first lets a later recarga() start. The local pointer keeps the agenda
    // alive, since this runs inside a signal that the same agenda emitted.
    const std::shared_ptr<Agenda> nueva = std::exchange(_recarga, nullptr);
    // One failed team, or a valid stored date in the data's age, is enough to reject the whole
    // reload. The shown agenda keeps its matches and only its age changes.
    if (!nueva->fallidos.isEmpty() || nueva->edad.guardada.isValid()) {
        _agenda->edad.trasFallo(nueva->edad);
        _aviso->muestra(_agenda->edad);
        if (avisaFallo)
            notaBreve(this, QStringLiteral("No se ha podido actualizar"));
        return;
    }
    // Cuts the replaced agenda off from the page, so that it can't trigger a redraw if something
    // else still holds it. The new one is then connected in its place.
    disconnect(_agenda.get(), nullptr, this, nullptr);
    _agenda = nueva;
    connect(_agenda.get(), &Agenda::cambiada, this, &PaginaAgenda::refresca);
    refresca();
}

// The single place where the page's state is derived from `_agenda`. It runs on each change of the
// agenda, on the filter's toggle and after a week change, so it must stand being called many times
// during one load.
void PaginaAgenda::refresca() {
    // The filter can be toggled before the first show, when there is no agenda yet.
    if (!_agenda)
        return;
    // Kept across the rebuild: a reader on a match stays on it while later teams come in.
    QString idPartido, idEquipo;
    if (const QModelIndex actual = _lista->currentIndex();
        actual.isValid() && _modelo->fila(actual.row()).tipo == FilaAgenda::Tipo::Partido) {
        // The ids are copied before the model is refilled, because row numbers shift as teams come
        // in. Both are needed: the match id alone can't tell which club team's line the reader was
        // on.
        idPartido = _modelo->partido(actual.row()).fila.idPartido;
        idEquipo = _modelo->partido(actual.row()).idEquipoClub;
    }
    // Read before ponAgenda(), since a model reset can move the list back to the top.
    const int desplazado = _lista->verticalScrollBar()->value();
    _modelo->ponAgenda(*_agenda, _soloEnCasa->isChecked());
    _lista->verticalScrollBar()->setValue(desplazado);
    if (const int linea = _modelo->lineaDe(idPartido, idEquipo); linea >= 0)
        _lista->setCurrentIndex(_modelo->index(linea));

    const bool cargando = !_agenda->terminada;
    _progreso->setText(_agenda->textoProgreso());
    _progreso->setVisible(cargando && _agenda->equipos > 0);
    // With a range of 0 to 0 Qt shows a busy animation, so the maximum is at least 1. While
    // `equipos` is 0 the bar stands at 0 of 1; with 5 of 12 teams loaded it stands at 5 of 12.
    _barraProgreso->setRange(0, qMax(1, _agenda->equipos));
    _barraProgreso->setValue(_agenda->equiposCargados);
    _barraProgreso->setVisible(cargando);
    // A week still loading would leave teams out of the file and the picture.
    _exportar->setEnabled(!cargando);
    _compartir->setEnabled(!cargando);
    // With a team missing, the week is not known to be empty.
    _vacia->setVisible(!cargando && _modelo->partidosListados() == 0 &&
                       _agenda->fallidos.isEmpty());
    // During a load a default age is passed, so the banner doesn't go on describing the week shown
    // before.
    _aviso->muestra(cargando ? EdadDatos() : _agenda->edad);
    // Stored data on screen: the service is asked now, and its week taken in place.
    if (!cargando && _agenda->edad.provisional)
        recarga(false);
}

// Day headings and failed teams are lines too, so the type is checked before partido() is asked
// for a match. The range check comes first because fila() needs a valid row.
void PaginaAgenda::eligePartido(int linea) {
    if (linea < 0 || linea >= _modelo->rowCount() ||
        _modelo->fila(linea).tipo != FilaAgenda::Tipo::Partido)
        return;
    const FilaPartido &fila = _modelo->partido(linea).fila;
    // As a tap in the team page's list of matches: the match page only for a match with details.
    if (!fila.tieneDetalles()) {
        abreDialogoSinDetalles(this);
        return;
    }
    // An existing `tuEquipo` is kept and only its match fields change. Both are filled before the
    // signal, because whoever opens the match page reads them from there.
    if (!tuEquipo)
        tuEquipo = std::make_shared<Equipo>();
    tuEquipo->partido = fila.entrada;
    tuEquipo->idPartido = fila.idPartido;
    Q_EMIT abrePartido();
}

void PaginaAgenda::exportaCalendario() {
    // Checked again although the button is disabled during a load: the click arrives queued, and
    // the week may have changed in between.
    if (!_agenda || !_agenda->terminada)
        return;
    QList<FilaPartido> filas;
    // Built with the same call and filter the model uses, so the file gets the matches on screen
    // in the same order, without the headings and failures.
    for (const FilaAgenda &f : filasAgenda(*_agenda, _soloEnCasa->isChecked()))
        if (f.tipo == FilaAgenda::Tipo::Partido) {
            const PartidoAgenda &p = _agenda->partidos.at(f.partido);
            // The row is copied into `filas`, and nombraEquipoClub() works on that copy, leaving
            // the agenda's own match as it was.
            filas << p.fila;
            nombraEquipoClub(filas.last(), p.equipoClub);
        }
    const QString nombre = velmor.nombreClub;
    // "Burnaleda CF · semana del 14 al 20 de diciembre"
    QString titulo = semana::titulo(_lunes);
    // The title follows the club's name, so its capital is lowered: "Semana del…" becomes "semana
    // del…". semana::titulo() starts with that word in both its forms, so there is a first
    // character to change.
    titulo[0] = titulo[0].toLower();
    // The week's previews came with it.
    _exportador->exporta(nombre + QStringLiteral(" · ") + titulo,
                         nombreArchivoCalendario(nombre + QStringLiteral(" semana ") +
                                                 _lunes.toString(QStringLiteral("yyyy-MM-dd"))),
                         filas, {});
}

void PaginaAgenda::actualiza() {
    recarga(true);
}

void PaginaAgenda::tomaPartidos(const QList<PartidoCambiado> &cambios, bool) {
    if (!_agenda)
        return;
    bool cambia = false;
    // The call stands to the left of `||` on purpose: with `cambia` first, short-circuiting would
    // skip the changes that follow the first one taken.
    for (const PartidoCambiado &c : cambios)
        cambia =
            _agenda->tomaPartido(c.fila, c.idEquipo,
                                 json::texto(velmor.equipo(c.idEquipo), QLatin1String("nombre"))) ||
            cambia;
    // One redraw after the whole batch, and none if no change touched this week.
    if (cambia)
        refresca();
}

void PaginaAgenda::fijaEligeRuta(EligeRuta eligeRuta) {
    _exportador->fijaEligeRuta(std::move(eligeRuta));
}

#include "moc_paginaagenda.cpp"
