#include "team/paginaequipo.h"

#include "agenda/exportacion.h"
#include "calendario/calendario.h"
#include "club/club.h"
#include "core/reloj.h"
#include "core/resultado.h"
#include "people/dialogojugador.h"
#include "team/cargaequipo.h"
#include "team/evolucionchart.h"
#include "team/filasequipo.h"
#include "team/laminasequipo.h"
#include "team/modelosequipo.h"
#include "team/pestanaplantilla.h"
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

namespace {

QLabel *textoPlano(const QString &texto, QWidget *parent) {
    auto *l = new QLabel(parent);
    l->setTextFormat(Qt::PlainText);
    l->setText(texto);
    return l;
}

QLabel *seccion(const QString &texto, QWidget *parent) {
    auto *l = textoPlano(texto, parent);
    sectionStyle().aplica(l);
    return l;
}

QFrame *tarjeta(QWidget *parent) {
    auto *t = new QFrame(parent);
    ponRol(t, Rol::Tarjeta);
    return t;
}

// A selector whose entries are drawn in the highlight colour at 1.2 times the text size.
QComboBox *selector(const QString &nombre, const QString &nombreAccesible) {
    auto *c = new Desplegable;
    c->setObjectName(nombre);
    c->setAccessibleName(nombreAccesible);
    c->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    escalaTexto(c, 1.2);
    QPalette p = c->palette();
    p.setColor(QPalette::ButtonText, colorResaltado);
    p.setColor(QPalette::Text, colorResaltado);
    c->setPalette(p);
    return c;
}

// A card with `control` centred in it.
QWidget *tarjetaCentrada(QWidget *control, const QString &nombre) {
    auto *t = tarjeta(nullptr);
    t->setObjectName(nombre);
    auto *fila = new QHBoxLayout(t);
    fila->setContentsMargins(12, 8, 12, 8);
    fila->addStretch(1);
    fila->addWidget(control);
    fila->addStretch(1);
    return t;
}

// Items replaced only when they changed, so that a redraw while the user picks keeps the
// list open and in place.
void ponElementos(QComboBox *c, const QList<QPair<QString, QString>> &elementos) {
    bool iguales = c->count() == elementos.size();
    for (int i = 0; iguales && i < c->count(); ++i)
        iguales = c->itemText(i) == elementos[i].first && c->itemData(i) == elementos[i].second;
    if (iguales)
        return;
    c->clear();
    for (const auto &[texto, valor] : elementos) {
        c->addItem(texto, valor);
        c->setItemData(c->count() - 1, QBrush(colorResaltado), Qt::ForegroundRole);
    }
}

QScrollArea *areaDesplazable(QWidget *contenido, const QString &nombre,
                             const QString &nombreAccesible) {
    auto *area = new QScrollArea;
    area->setObjectName(nombre);
    area->setAccessibleName(nombreAccesible);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidget(contenido);
    return area;
}

} // namespace

PaginaEquipo::PaginaEquipo(QWidget *parent) : QWidget(parent), _vista(new VistaFutura(this)) {
    setObjectName(QStringLiteral("paginaEquipo"));
    auto *columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->addWidget(_vista);
    _vista->fijaCarga(creaCarga());
    _vista->muestraCarga();
}

void PaginaEquipo::showEvent(QShowEvent *e) {
    QWidget::showEvent(e);
    if (_iniciada)
        return;
    _iniciada = true;
    sigueCarga(fetchEquipo());
}

void PaginaEquipo::sigueCarga(QCoro::Task<std::shared_ptr<Equipo>> carga) {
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

void PaginaEquipo::muestraEquipo() {
    if (!_tabController) {
        const bool focoAqui = !focusWidget() || isAncestorOf(focusWidget()) || hasFocus();
        _vista->fijaDatos(creaDatos());
        _vista->muestraDatos();
        if (focoAqui && isVisible())
            _tabController->tabBar()->setFocus();
    }
    refresca();
}

void PaginaEquipo::muestraFallo(const QString &texto) {
    // The export goes with the data view it was asked from.
    _exportacion.reset();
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
        const std::shared_ptr<Equipo> e = tuEquipo ? tuEquipo : std::make_shared<Equipo>();
        return _tabController && _tabController->currentIndex() == pestanaClasificacion
                   ? laminaClasificacion(*e)
                   : laminaJornada(*e);
    });
    ponActualidad(barra, columna);
    _progresoExportacion = new ProgresoExportacion(datos);
    connect(_progresoExportacion, &ProgresoExportacion::cancelada, this,
            &PaginaEquipo::cancelaExportacion);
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
    _tabController->addTab(creaPestanaEquipo(), QStringLiteral("Equipo"));
    _tabController->addTab(creaPestanaPartidos(), QStringLiteral("Partidos"));
    _tabController->addTab(creaPestanaJornada(), QStringLiteral("Jornada"));
    _tabController->addTab(creaPestanaClasificacion(), QStringLiteral("Clasificación"));
    // The season figures are summed from the club's own records only.
    if (tuEquipo && !velmor.equipo(tuEquipo->idEquipo).isEmpty()) {
        auto *plantilla =
            new PestanaPlantilla(tuEquipo->idEquipo, tuEquipo->partidos, tuEquipo->jugadores,
                                 tuEquipo->nombreEquipo + u' ' + tuEquipo->nombreCompeticion);
        connect(plantilla, &PestanaPlantilla::abreJugador, this,
                [this](const QString &id, const QString &temporada) {
                    showStaff(this, id, true, temporada);
                });
        _tabController->addTab(plantilla, QStringLiteral("Plantilla"));
    }
    connect(_tabController, &QTabWidget::currentChanged, this, &PaginaEquipo::_handleTabSelection);
    columna->addWidget(_tabController, 1);
    _compartir->setVisible(false);

    // Ctrl+Tab and Ctrl+Shift+Tab wherever the focus is on the page, lists included.
    auto *siguiente = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Tab), _tabController);
    connect(siguiente, &QShortcut::activated, this, [this] {
        _tabController->setCurrentIndex((_tabController->currentIndex() + 1) %
                                        _tabController->count());
    });
    auto *anterior =
        new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), _tabController);
    connect(anterior, &QShortcut::activated, this, [this] {
        const int n = _tabController->count();
        _tabController->setCurrentIndex((_tabController->currentIndex() + n - 1) % n);
    });
    return datos;
}

QWidget *PaginaEquipo::creaPestanaEquipo() {
    auto *contenido = new QWidget;
    auto *columna = new QVBoxLayout(contenido);
    columna->setContentsMargins(12, 12, 12, 12);
    columna->setSpacing(6);
    const QString nombreEquipo = tuEquipo ? tuEquipo->nombreEquipo : QString();

    auto *cabecera = tarjeta(contenido);
    cabecera->setObjectName(QStringLiteral("tarjetaEquipo"));
    auto *fila = new QHBoxLayout(cabecera);
    fila->setContentsMargins(12, 12, 12, 12);
    auto *escudo = new QLabel(cabecera);
    escudo->setAccessibleName(QStringLiteral("Escudo del club"));
    escudo->setPixmap(imagenAjustada(QStringLiteral("escudo.png"), {64, 64}, devicePixelRatioF()));
    fila->addWidget(escudo);
    auto *nombre = textoPlano(u' ' + nombreEquipo, cabecera);
    nombre->setObjectName(QStringLiteral("nombreEquipo"));
    nombre->setWordWrap(true);
    QFont grande = nombre->font();
    grande.setPixelSize(24);
    nombre->setFont(grande);
    fila->addWidget(nombre, 1);
    columna->addWidget(cabecera);

    columna->addSpacing(8);
    columna->addWidget(seccion(QStringLiteral("Competiciones"), contenido));
    for (const QString &cmpnom : nombresCompeticion(competiciones())) {
        auto *linea = textoPlano(QStringLiteral("  -  ") + cmpnom, contenido);
        linea->setObjectName(QStringLiteral("competicion"));
        linea->setWordWrap(true);
        columna->addWidget(linea);
    }

    columna->addSpacing(8);
    columna->addWidget(seccion(QStringLiteral("Equipación"), contenido));
    auto *kit = new QGridLayout;
    kit->setHorizontalSpacing(0);
    kit->setVerticalSpacing(6);
    int r = 0;
    for (const FilaEquipacion &parte : filasEquipacion(tuEquipo ? tuEquipo->team : QJsonValue())) {
        auto *etiqueta = textoPlano(parte.etiqueta, contenido);
        etiqueta->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // As high as the first line of its row (the boxes are 18 high), and at its top: level
        // with that line when the row wraps.
        etiqueta->setFixedHeight(qMax(18, etiqueta->fontMetrics().height()));
        kit->addWidget(etiqueta, r, 0, Qt::AlignTop);
        auto *hueco = textoPlano(QStringLiteral(" "), contenido);
        hueco->setFixedWidth(8);
        kit->addWidget(hueco, r, 1);
        auto *elementos = new QWidget(contenido);
        elementos->setObjectName(QStringLiteral("equipacion"));
        elementos->setAccessibleName(parte.etiqueta);
        // In a narrow window the description goes under the boxes, and wraps there.
        auto *filaKit = new DisposicionFluida(elementos, 0);
        for (QWidget *w : colorEquipacion(parte.colores, parte.descripcion))
            filaKit->addWidget(w);
        kit->addWidget(elementos, r, 2);
        ++r;
    }
    kit->setColumnStretch(2, 1);
    columna->addLayout(kit);

    const auto personas = [&](const QString &titulo, const QJsonArray &miembros, bool esJugador) {
        columna->addSpacing(8);
        columna->addWidget(seccion(titulo, contenido));
        for (const FilaMiembro &p : filasPersona(miembros))
            columna->addWidget(creaTarjetaPersona(p.nombre, p.idJugador, esJugador));
    };
    personas(QStringLiteral("Jugadores"), tuEquipo ? tuEquipo->jugadores : QJsonArray(), true);
    personas(QStringLiteral("Técnicos"), tuEquipo ? tuEquipo->tecnicos : QJsonArray(), false);
    columna->addStretch(1);
    return areaDesplazable(contenido, QStringLiteral("pestanaEquipo"), QStringLiteral("Equipo"));
}

QWidget *PaginaEquipo::creaTarjetaPersona(const QString &nombre, const QString &idJugador,
                                          bool esJugador) {
    auto *t = new TarjetaPulsable;
    t->setObjectName(esJugador ? QStringLiteral("jugador") : QStringLiteral("tecnico"));
    t->setAccessibleName(nombre);
    auto *fila = new QHBoxLayout(t);
    fila->setContentsMargins(14, 8, 14, 8);
    auto *texto = textoPlano(nombre, t);
    texto->setWordWrap(true);
    fila->addWidget(texto);
    connect(t, &TarjetaPulsable::pulsada, this, [this, idJugador, esJugador] {
        if (!idJugador.isEmpty())
            showStaff(this, idJugador, esJugador);
    });
    return t;
}

QList<QWidget *> PaginaEquipo::colorEquipacion(const QString &colores, const QString &descripcion) {
    QList<QWidget *> elementos;
    if (QList<MuestraColor> muestras = muestrasColor(colores); !muestras.isEmpty())
        elementos << new MuestrasColor(std::move(muestras));
    auto *texto = textoPlano(descripcion, nullptr);
    texto->setObjectName(QStringLiteral("descripcionEquipacion"));
    texto->setWordWrap(true);
    elementos << texto;
    return elementos;
}

QWidget *PaginaEquipo::eligeCmp() {
    if (competiciones().size() < 2)
        return nullptr;
    QComboBox *c = selector(QStringLiteral("selectorCompeticion"), QStringLiteral("Competición"));
    _partes.selectoresCmp << c;
    connect(c, &QComboBox::activated, this, [this, c](int i) {
        const QString grupo = c->itemData(i).toString();
        if (grupo.isEmpty() || !tuEquipo || grupo == tuEquipo->idGrupo)
            return;
        cambiaCmp(grupo);
    });
    return tarjetaCentrada(c, QStringLiteral("tarjetaCompeticion"));
}

QJsonArray PaginaEquipo::competiciones() const {
    if (!tuEquipo)
        return velmor.competiciones;
    return competicionesPagina(velmor.competiciones, !velmor.equipo(tuEquipo->idEquipo).isEmpty(),
                               tuEquipo->idGrupo, tuEquipo->nombreCompeticion);
}

void PaginaEquipo::cambiaCmp(const QString &idGrupo) {
    velmor.setEqp(velmor.idEquipo, idGrupo);
    if (tuEquipo) {
        tuEquipo->idGrupo = velmor.idGrupo;
        tuEquipo->nombreCompeticion = velmor.cmpnom;
    }
    sigueCarga(fetchEquipoCmp());
    refresca();
}

void PaginaEquipo::noPartido(QWidget *contexto) {
    abreDialogoSinDetalles(contexto);
}

QWidget *PaginaEquipo::creaPestanaPartidos() {
    auto *pestana = new QWidget;
    pestana->setObjectName(QStringLiteral("pestanaPartidos"));
    auto *columna = new QVBoxLayout(pestana);
    columna->setContentsMargins(0, 8, 0, 0);
    if (QWidget *cmp = eligeCmp()) {
        auto *margen = new QHBoxLayout;
        margen->setContentsMargins(8, 0, 8, 0);
        margen->addWidget(cmp);
        columna->addLayout(margen);
    }
    // Here rather than in the title bar, which has no room left in a narrow window.
    auto *exportar = new QPushButton(QStringLiteral("Exportar calendario…"), pestana);
    exportar->setObjectName(QStringLiteral("botonExportar"));
    exportar->setAccessibleName(exportar->text());
    conContorno(exportar);
    // Queued: the save dialog runs an event loop of its own, and an accessibility client's
    // "Press" waits for the click to return.
    connect(exportar, &QPushButton::clicked, this, &PaginaEquipo::exportaCalendario,
            Qt::QueuedConnection);
    _botonExportar = exportar;
    auto *filaExportar = new QHBoxLayout;
    filaExportar->setContentsMargins(8, 0, 8, 4);
    filaExportar->addStretch(1);
    filaExportar->addWidget(exportar);
    columna->addLayout(filaExportar);
    _partes.listaPartidos = new ListaPulsable(pestana);
    _partes.listaPartidos->setObjectName(QStringLiteral("listaPartidos"));
    _partes.listaPartidos->setAccessibleName(QStringLiteral("Partidos"));
    _partes.modeloPartidos =
        new ModeloPartidos(ModeloPartidos::Pestana::Partidos, _partes.listaPartidos);
    _partes.listaPartidos->setModel(_partes.modeloPartidos);
    _partes.listaPartidos->setItemDelegate(new DelegadoPartido(_partes.listaPartidos));
    _scrollController = _partes.listaPartidos->verticalScrollBar();
    const ModeloPartidos *modelo = _partes.modeloPartidos;
    connect(_partes.listaPartidos, &ListaPulsable::pulsado, this,
            [this, modelo](const QModelIndex &i) { eligePartido(modelo->fila(i.row())); });
    columna->addWidget(_partes.listaPartidos, 1);
    return pestana;
}

QWidget *PaginaEquipo::creaPestanaJornada() {
    auto *pestana = new QWidget;
    pestana->setObjectName(QStringLiteral("pestanaJornada"));
    auto *columna = new QVBoxLayout(pestana);
    columna->setContentsMargins(0, 8, 0, 0);
    auto *selectores = new QVBoxLayout;
    selectores->setContentsMargins(8, 0, 8, 4);
    if (QWidget *cmp = eligeCmp())
        selectores->addWidget(cmp);
    _partes.selectorJornada =
        selector(QStringLiteral("selectorJornada"), QStringLiteral("Jornada"));
    connect(_partes.selectorJornada, &QComboBox::activated, this,
            [this](int i) { eligeJornada(_partes.selectorJornada->itemData(i).toString()); });
    selectores->addWidget(
        tarjetaCentrada(_partes.selectorJornada, QStringLiteral("tarjetaJornada")));
    columna->addLayout(selectores);

    auto *lista = new ListaPulsable(pestana);
    lista->setObjectName(QStringLiteral("listaResultados"));
    lista->setAccessibleName(QStringLiteral("Resultados"));
    _partes.modeloResultados = new ModeloPartidos(ModeloPartidos::Pestana::Jornada, lista);
    lista->setModel(_partes.modeloResultados);
    lista->setItemDelegate(new DelegadoPartido(lista));
    const ModeloPartidos *modelo = _partes.modeloResultados;
    connect(lista, &ListaPulsable::pulsado, this,
            [this, modelo](const QModelIndex &i) { eligePartido(modelo->fila(i.row())); });
    columna->addWidget(lista, 1);
    return pestana;
}

QWidget *PaginaEquipo::creaPestanaClasificacion() {
    auto *contenido = new QWidget;
    auto *columna = new QVBoxLayout(contenido);
    columna->setContentsMargins(8, 8, 8, 12);
    columna->setSpacing(10);
    if (QWidget *cmp = eligeCmp())
        columna->addWidget(cmp);

    _partes.huecoGrafica = new QVBoxLayout;
    _partes.huecoGrafica->setContentsMargins(0, 0, 0, 0);
    columna->addLayout(_partes.huecoGrafica);

    _partes.tablaClasificacion = new TablaPulsable(contenido);
    _partes.tablaClasificacion->setObjectName(QStringLiteral("tablaClasificacion"));
    _partes.tablaClasificacion->setAccessibleName(QStringLiteral("Clasificación"));
    _partes.tablaClasificacion->setHorizontalHeader(new CabeceraTabla(_partes.tablaClasificacion));
    _partes.modeloClasificacion = new ModeloClasificacion(_partes.tablaClasificacion);
    _partes.tablaClasificacion->setModel(_partes.modeloClasificacion);
    _partes.tablaClasificacion->verticalHeader()->setDefaultSectionSize(32);
    connect(_partes.tablaClasificacion, &TablaPulsable::pulsado, this,
            [this](const QModelIndex &i) { pulsaClasificacion(i.row(), i.column()); });
    columna->addWidget(_partes.tablaClasificacion, 0, Qt::AlignHCenter);

    auto *goleadores = tarjeta(contenido);
    goleadores->setObjectName(QStringLiteral("tarjetaGoleadores"));
    auto *columnaGoleadores = new QVBoxLayout(goleadores);
    columnaGoleadores->setContentsMargins(12, 10, 12, 12);
    // A plain heading, in the normal text.
    auto *titulo = textoPlano(QStringLiteral("Goleadores"), goleadores);
    titulo->setObjectName(QStringLiteral("tituloGoleadores"));
    columnaGoleadores->addWidget(titulo);
    _partes.tablaGoleadores = new TablaPulsable(goleadores);
    _partes.tablaGoleadores->setObjectName(QStringLiteral("tablaGoleadores"));
    _partes.tablaGoleadores->setAccessibleName(QStringLiteral("Goleadores"));
    auto *cabecera = new CabeceraTabla(_partes.tablaGoleadores);
    cabecera->ponIcono(ModeloGoleadores::Goles,
                       imagenAjustada(QStringLiteral("balon40.png"), {18, 18}, devicePixelRatioF()),
                       {18, 18});
    _partes.tablaGoleadores->setHorizontalHeader(cabecera);
    _partes.modeloGoleadores = new ModeloGoleadores(_partes.tablaGoleadores);
    _partes.tablaGoleadores->setModel(_partes.modeloGoleadores);
    _partes.tablaGoleadores->horizontalHeader()->setSectionResizeMode(ModeloGoleadores::Jugador,
                                                                      QHeaderView::Stretch);
    _partes.tablaGoleadores->setItemDelegateForColumn(
        ModeloGoleadores::Jugador, new DelegadoDosLineas(_partes.tablaGoleadores));
    // Drawn on the card.
    _partes.tablaGoleadores->viewport()->setAutoFillBackground(false);
    _partes.tablaGoleadores->verticalHeader()->setDefaultSectionSize(
        2 * _partes.tablaGoleadores->fontMetrics().height() + 12);
    const ModeloGoleadores *modelo = _partes.modeloGoleadores;
    connect(_partes.tablaGoleadores, &TablaPulsable::pulsado, this,
            [this, modelo](const QModelIndex &i) {
                const QString id = modelo->fila(i.row()).idJugador;
                if (!id.isEmpty())
                    showStaff(this, id, true);
            });
    columnaGoleadores->addWidget(_partes.tablaGoleadores);
    columna->addWidget(goleadores);
    columna->addStretch(1);
    return areaDesplazable(contenido, QStringLiteral("pestanaClasificacion"),
                           QStringLiteral("Clasificación"));
}

void PaginaEquipo::refresca() {
    if (!_tabController || !tuEquipo)
        return;
    const Equipo &equipo = *tuEquipo;
    if (_aviso)
        _aviso->muestra(equipo.edad);

    QList<FilaPartido> partidos;
    const qsizetype nCompeticiones = competiciones().size();
    for (FilaPartido &f : filasPartido(equipo.partidos, equipo.idEquipo))
        if (f.seLista(nCompeticiones, equipo.nombreCompeticion))
            partidos << std::move(f);
    _partes.modeloPartidos->ponFilas(std::move(partidos), equipo.lastJor);
    _partes.modeloResultados->ponFilas(filasPartido(equipo.resultados, equipo.idEquipo), {});

    for (QComboBox *c : std::as_const(_partes.selectoresCmp))
        ponCompeticiones(c);
    ponJornadas();

    // The chart draws the selected matchday: a new card for every redraw.
    delete _partes.grafica;
    _partes.grafica = grafCalificacion(this);
    _partes.huecoGrafica->addWidget(_partes.grafica, 0, Qt::AlignHCenter);

    _partes.modeloClasificacion->ponFilas(
        filasClasificacion(equipo.clasificacion, equipo.idEquipo));
    _partes.tablaClasificacion->ajustaColumnas();
    _partes.modeloGoleadores->ponFilas(filasGoleador(equipo.scorers));
    _partes.tablaGoleadores->ajustaColumnas();
}

void PaginaEquipo::ponCompeticiones(QComboBox *selector) {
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
    _partes.listaPartidos->disponAhora();
    QStringList jornadas;
    for (const FilaPartido &f : filasPartido(tuEquipo->partidos, tuEquipo->idEquipo))
        jornadas << f.jornada;
    if (const auto salto =
            saltoUltimaJornada(jornadas, tuEquipo->lastJor, _scrollController->maximum()))
        _scrollController->setValue(qRound(*salto));
}

void PaginaEquipo::eligePartido(const FilaPartido &fila) {
    if (!tuEquipo || !fila.tieneDetalles()) {
        noPartido(this);
        return;
    }
    tuEquipo->partido = fila.entrada;
    tuEquipo->idPartido = fila.idPartido;
    Q_EMIT abrePartido();
}

void PaginaEquipo::eligeJornada(const QString &jornada) {
    if (jornada.isEmpty() || !tuEquipo)
        return;
    tuEquipo->jornada = jornada;
    sigueCarga(fetchResultados());
    refresca();
}

void PaginaEquipo::pulsaClasificacion(int fila, int columna) {
    if (columna != ModeloClasificacion::Nombre || !tuEquipo)
        return;
    const QString idEquipo = _partes.modeloClasificacion->fila(fila).idEquipo;
    if (idEquipo.isEmpty())
        return;
    velmor.setEqp(idEquipo, tuEquipo->idGrupo);
    Q_EMIT abreEquipo();
}

void PaginaEquipo::ponActualidad(BarraTitulo *barra, QVBoxLayout *columna) {
    _aviso = new AvisoDatos;
    columna->addWidget(_aviso);
    barra->ponActualizar();
    connect(barra, &BarraTitulo::actualizar, this, &PaginaEquipo::actualiza);
}

// The page keeps its widgets: tab, competition and matchday stay, and each list is put back
// where it was scrolled.
void PaginaEquipo::actualiza() {
    if (!_tabController || _actualizando)
        return;
    _actualizando = true;
    // Loads started before it no longer draw the page's outcome.
    const quint64 turno = ++_cargas;
    QCoro::connect(actualizaEquipo(), this, [this, turno](bool hecho) {
        _actualizando = false;
        if (!hecho || turno != _cargas || !_tabController) {
            if (!hecho)
                notaBreve(this, QStringLiteral("No se ha podido actualizar"));
            return;
        }
        QList<QPair<QPointer<QScrollBar>, int>> posiciones;
        for (auto *area : findChildren<QAbstractScrollArea *>())
            posiciones.append({area->verticalScrollBar(), area->verticalScrollBar()->value()});
        refresca();
        if (_partes.listaPartidos)
            _partes.listaPartidos->disponAhora();
        for (const auto &[barra, valor] : std::as_const(posiciones))
            if (barra)
                barra->setValue(valor);
    });
}

void PaginaEquipo::exportaCalendario() {
    if (!tuEquipo || _exportacion || !_progresoExportacion)
        return;
    const QString nombre = tuEquipo->nombreEquipo;
    QList<calendario::PartidoCalendario> filas;
    for (const FilaPartido &f : filasPartido(tuEquipo->partidos, tuEquipo->idEquipo))
        filas << partidoCalendario(f);
    const QString ruta = _eligeRuta(this, nombreArchivoCalendario(nombre));
    if (ruta.isEmpty() || !_progresoExportacion)
        return;

    auto exportacion = std::make_shared<ExportacionCalendario>();
    exportacion->partidos = unaVezCada(filas);
    _exportacion = exportacion;
    const quint64 turno = ++_exportaciones;
    connect(exportacion.get(), &ExportacionCalendario::cambiada, this, [this, turno] {
        if (turno == _exportaciones && _exportacion && _progresoExportacion)
            _progresoExportacion->ponProgreso(_exportacion->previasHechas, _exportacion->previas);
    });
    _progresoExportacion->ponProgreso(0, 0);
    _progresoExportacion->muestra();
    const QDate hoy = hoyEn(reloj::ahora(), zonaFederacion());
    // The load holds the export only between replies: the page keeps it alive.
    QCoro::connect(fetchPreviasCalendario(exportacion, hoy), this, [this, turno, nombre, ruta] {
        if (turno != _exportaciones || !_exportacion)
            return;
        const QByteArray datos =
            calendario::escribeCalendario(nombre, _exportacion->partidos, reloj::ahora());
        _exportacion.reset();
        if (_progresoExportacion)
            _progresoExportacion->oculta(_botonExportar);
        guardaCalendario(this, ruta, datos);
    });
}

void PaginaEquipo::cancelaExportacion() {
    // Nothing is written; requests already sent end unread.
    _exportacion.reset();
    ++_exportaciones;
    if (_progresoExportacion)
        _progresoExportacion->oculta(_botonExportar);
}

#include "moc_paginaequipo.cpp"
