/*
 * Builds the tabs of a team's page and the small widgets they share. The team tab is laid out
 * whole in its constructor from the data it is given; the matches, round and standings tabs set up
 * their views and models there, without putting rows in them. Clicks leave the tabs as signals
 * carrying an id or a match, and what opens is up to the receiver. Many widgets are created
 * without a parent and get one from the layout they are added to, so a widget left out of a layout
 * would have no owner.
 */
#include "team/pestanasequipo.h"

#include "team/equipo.h"
#include "team/filasequipo.h"
#include "team/modelosequipo.h"
#include "team/vistasequipo.h"
#include "widgets/disposicionfluida.h"
#include "widgets/imagen.h"
#include "widgets/listapulsable.h"
#include "widgets/tarjetapulsable.h"
#include "widgets/tema.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace piezasEquipo {

// A QLabel guesses by default whether its text is rich. With the format fixed first, a name
// containing "<b>" shows those characters as they are.
QLabel *textoPlano(const QString &texto, QWidget *parent) {
    auto *l = new QLabel(parent);
    l->setTextFormat(Qt::PlainText);
    l->setText(texto);
    return l;
}

QFrame *tarjeta(QWidget *parent) {
    auto *t = new QFrame(parent);
    ponRol(t, Rol::Tarjeta);
    return t;
}

// Returned without a parent: the caller has to place it in a layout. The width follows the widest
// entry, so it can change when the entries do.
QComboBox *selector(const QString &nombre, const QString &nombreAccesible) {
    auto *c = new Desplegable;
    c->setObjectName(nombre);
    c->setAccessibleName(nombreAccesible);
    c->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    escalaTexto(c, 1.2);
    // Works on a copy of the combo's own palette, so the roles not named here keep their colours.
    QPalette p = c->palette();
    p.setColor(QPalette::ButtonText, colorResaltado);
    p.setColor(QPalette::Text, colorResaltado);
    c->setPalette(p);
    return c;
}

// The equal stretches on both sides keep the control in the middle at its own width. The layout
// makes the control a child of the card, and the card itself still needs a parent from the caller.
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

// Leaves the combo alone when texts and values already match, which keeps the user's choice and
// sends no index signals. Otherwise it is rebuilt and the first entry becomes current, so a caller
// that wants another one has to select it afterwards.
void ponElementos(QComboBox *c, const QList<QPair<QString, QString>> &elementos) {
    // The sizes are compared first, and the loop stops as soon as `iguales` is false, so
    // elementos[i] is not read beyond its end: 3 entries against 2 go straight to the rebuild.
    bool iguales = c->count() == elementos.size();
    for (int i = 0; iguales && i < c->count(); ++i)
        iguales = c->itemText(i) == elementos[i].first && c->itemData(i) == elementos[i].second;
    if (iguales)
        return;
    c->clear();
    for (const auto &[texto, valor] : elementos) {
        c->addItem(texto, valor);
        // The palette colours the closed combo; this role colours the entry in the open list. It
        // goes on the row just added, the last one.
        c->setItemData(c->count() - 1, QBrush(colorResaltado), Qt::ForegroundRole);
    }
}

} // namespace piezasEquipo

using namespace piezasEquipo;

namespace {

QLabel *seccion(const QString &texto, QWidget *parent) {
    auto *l = textoPlano(texto, parent);
    sectionStyle().aplica(l);
    return l;
}

// The tabs that scroll as a whole.
void desplazable(QScrollArea *area, QWidget *contenido, const QString &nombre,
                 const QString &nombreAccesible) {
    // Call this once the content has its layout, as both callers do at their end. The area takes
    // ownership of the content, and being resizable it gives it the width of the viewport, so long
    // labels wrap.
    area->setObjectName(nombre);
    area->setAccessibleName(nombreAccesible);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidget(contenido);
}

// The selector card above a tab's content, when there is one.
void ponSelector(QVBoxLayout *columna, QWidget *cmp, int margen) {
    // Without a selector no row is added, and the column starts with the next item.
    if (!cmp)
        return;
    auto *fila = new QHBoxLayout;
    fila->setContentsMargins(margen, 0, margen, 0);
    fila->addWidget(cmp);
    columna->addLayout(fila);
}

} // namespace

// `equipo` may be null: the name is then empty, both lists of people have no cards, and the kit is
// worked out from a null JSON value. The constructor reads the pointer and does not store it.
PestanaEquipo::PestanaEquipo(const Equipo *equipo, const QStringList &competiciones,
                             QWidget *parent)
    : QScrollArea(parent) {
    auto *contenido = new QWidget;
    auto *columna = new QVBoxLayout(contenido);
    columna->setContentsMargins(12, 12, 12, 12);
    columna->setSpacing(6);
    const QString nombreEquipo = equipo ? equipo->nombreEquipo : QString();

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
    // A size in pixels replaces the point size of the inherited font, so the heading stays at 24
    // whatever that was.
    grande.setPixelSize(24);
    nombre->setFont(grande);
    // The stretch gives the name all the width beside the badge, and it wraps within that.
    fila->addWidget(nombre, 1);
    columna->addWidget(cabecera);

    columna->addSpacing(8);
    columna->addWidget(seccion(QStringLiteral("Competiciones"), contenido));
    for (const QString &cmpnom : competiciones) {
        auto *linea = textoPlano(QStringLiteral("  -  ") + cmpnom, contenido);
        linea->setObjectName(QStringLiteral("competicion"));
        linea->setWordWrap(true);
        columna->addWidget(linea);
    }

    columna->addSpacing(8);
    columna->addWidget(seccion(QStringLiteral("Equipación"), contenido));
    auto *kit = new QGridLayout;
    // With no spacing of the grid's own, the gap between label and kit is just the 8 pixels of the
    // filler in column 1.
    kit->setHorizontalSpacing(0);
    kit->setVerticalSpacing(6);
    int r = 0;
    for (const FilaEquipacion &parte : filasEquipacion(equipo ? equipo->team : QJsonValue())) {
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
        // The widgets arrive in reading order, boxes before the description, and the flowing
        // layout has to receive them in that order.
        for (QWidget *w : colorEquipacion(parte.colores, parte.descripcion))
            filaKit->addWidget(w);
        kit->addWidget(elementos, r, 2);
        ++r;
    }
    // The spare width goes to the column of boxes and descriptions, and the labels stay as narrow
    // as their text.
    kit->setColumnStretch(2, 1);
    columna->addLayout(kit);

    // Captures by reference, which holds because it is called just below, while the constructor's
    // locals are alive. The heading is added even when the list is empty.
    const auto personas = [&](const QString &titulo, const QJsonArray &miembros, bool esJugador) {
        columna->addSpacing(8);
        columna->addWidget(seccion(titulo, contenido));
        for (const FilaMiembro &p : filasPersona(miembros))
            columna->addWidget(tarjetaPersona(p.nombre, p.idJugador, esJugador));
    };
    personas(QStringLiteral("Jugadores"), equipo ? equipo->jugadores : QJsonArray(), true);
    personas(QStringLiteral("Técnicos"), equipo ? equipo->tecnicos : QJsonArray(), false);
    // Takes up the height left over, so a short page stays at the top and its cards are not spread
    // apart.
    columna->addStretch(1);
    desplazable(this, contenido, QStringLiteral("pestanaEquipo"), QStringLiteral("Equipo"));
}

// The flag picks the object name and travels in the signal, so the receiver can tell players from
// staff. The card comes without a parent and gets it from the column.
QWidget *PestanaEquipo::tarjetaPersona(const QString &nombre, const QString &idJugador,
                                       bool esJugador) {
    auto *t = new TarjetaPulsable;
    t->setObjectName(esJugador ? QStringLiteral("jugador") : QStringLiteral("tecnico"));
    t->setAccessibleName(nombre);
    auto *fila = new QHBoxLayout(t);
    fila->setContentsMargins(14, 8, 14, 8);
    auto *texto = textoPlano(nombre, t);
    texto->setWordWrap(true);
    fila->addWidget(texto);
    // The id and the flag are captured by value, since the click comes long after the arguments
    // are gone. A person without an id still gets a card, but clicking it emits nothing.
    connect(t, &TarjetaPulsable::pulsada, this, [this, idJugador, esJugador] {
        if (!idJugador.isEmpty())
            Q_EMIT personaPulsada(idJugador, esJugador);
    });
    return t;
}

// Gives one or two widgets without a parent, which the caller must place: the boxes, if the
// colours yield some, and then the description, which is added even when empty.
QList<QWidget *> PestanaEquipo::colorEquipacion(const QString &colores,
                                                const QString &descripcion) {
    QList<QWidget *> elementos;
    // The list is moved into the widget after the emptiness check, and is not used again.
    if (QList<MuestraColor> muestras = muestrasColor(colores); !muestras.isEmpty())
        elementos << new MuestrasColor(std::move(muestras));
    auto *texto = textoPlano(descripcion, nullptr);
    texto->setObjectName(QStringLiteral("descripcionEquipacion"));
    texto->setWordWrap(true);
    elementos << texto;
    return elementos;
}

// _modelo takes _lista as its parent, so the class must declare _lista first: members are
// initialised in the order of their declaration, not in the order written here.
PestanaPartidos::PestanaPartidos(QWidget *cmp, QWidget *parent)
    : QWidget(parent), _exportar(new QPushButton(QStringLiteral("Exportar calendario…"), this)),
      _lista(new ListaPulsable(this)),
      _modelo(new ModeloPartidos(ModeloPartidos::Pestana::Partidos, _lista)) {
    setObjectName(QStringLiteral("pestanaPartidos"));
    auto *columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 8, 0, 0);
    // The column has no side margins, so the list reaches both edges; the selector and the button
    // row bring their own 8 pixels.
    ponSelector(columna, cmp, 8);
    // Here rather than in the title bar, which has no room left in a narrow window.
    _exportar->setObjectName(QStringLiteral("botonExportar"));
    _exportar->setAccessibleName(_exportar->text());
    conContorno(_exportar);
    // Queued: the save dialog runs an event loop of its own, and an accessibility client's
    // "Press" waits for the click to return.
    connect(_exportar, &QPushButton::clicked, this, &PestanaPartidos::exportar,
            Qt::QueuedConnection);
    auto *filaExportar = new QHBoxLayout;
    filaExportar->setContentsMargins(8, 0, 8, 4);
    // Pushes the button to the right edge.
    filaExportar->addStretch(1);
    filaExportar->addWidget(_exportar);
    columna->addLayout(filaExportar);
    _lista->setObjectName(QStringLiteral("listaPartidos"));
    _lista->setAccessibleName(QStringLiteral("Partidos"));
    _lista->setModel(_modelo);
    _lista->setItemDelegate(new DelegadoPartido(_lista));
    // No proxy stands between the list and the model, so the row clicked is the row in the model.
    connect(_lista, &ListaPulsable::pulsado, this,
            [this](const QModelIndex &i) { Q_EMIT partidoPulsado(_modelo->fila(i.row())); });
    columna->addWidget(_lista, 1);
}

// The round selector starts without a parent and gets one through its card. The rows are expected
// to come from whoever holds the tab, as none are added here.
PestanaJornada::PestanaJornada(QWidget *cmp, QWidget *parent)
    : QWidget(parent),
      _selector(selector(QStringLiteral("selectorJornada"), QStringLiteral("Jornada"))) {
    setObjectName(QStringLiteral("pestanaJornada"));
    auto *columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 8, 0, 0);
    auto *selectores = new QVBoxLayout;
    selectores->setContentsMargins(8, 0, 8, 4);
    // The competition selector is optional, and goes above the round one within the same margins.
    if (cmp)
        selectores->addWidget(cmp);
    // activated answers to the user alone, so filling the combo or selecting a round from code
    // does not ask for that round again. The signal carries the entry's data, not its text.
    connect(_selector, &QComboBox::activated, this,
            [this](int i) { Q_EMIT jornadaElegida(_selector->itemData(i).toString()); });
    selectores->addWidget(tarjetaCentrada(_selector, QStringLiteral("tarjetaJornada")));
    columna->addLayout(selectores);

    auto *lista = new ListaPulsable(this);
    lista->setObjectName(QStringLiteral("listaResultados"));
    lista->setAccessibleName(QStringLiteral("Resultados"));
    // Created here and not in the initialiser list because its parent is the local list. The click
    // handler reaches it through `this`, so it follows the member.
    _modelo = new ModeloPartidos(ModeloPartidos::Pestana::Jornada, lista);
    lista->setModel(_modelo);
    lista->setItemDelegate(new DelegadoPartido(lista));
    connect(lista, &ListaPulsable::pulsado, this,
            [this](const QModelIndex &i) { Q_EMIT partidoPulsado(_modelo->fila(i.row())); });
    columna->addWidget(lista, 1);
}

// Stacks the selector, an empty slot, the standings and the scorers in a single scrolling page, so
// the tables scroll with it.
PestanaClasificacion::PestanaClasificacion(QWidget *cmp, QWidget *parent) : QScrollArea(parent) {
    auto *contenido = new QWidget;
    auto *columna = new QVBoxLayout(contenido);
    columna->setContentsMargins(8, 8, 8, 12);
    columna->setSpacing(10);
    if (cmp)
        columna->addWidget(cmp);

    // Nothing goes in here yet. The slot keeps a place between the selector and the standings, and
    // with no margins and no items it takes no room.
    _huecoGrafica = new QVBoxLayout;
    _huecoGrafica->setContentsMargins(0, 0, 0, 0);
    columna->addLayout(_huecoGrafica);

    _tablaClasificacion = new TablaPulsable(contenido);
    _tablaClasificacion->setObjectName(QStringLiteral("tablaClasificacion"));
    _tablaClasificacion->setAccessibleName(QStringLiteral("Clasificación"));
    // The header is replaced before the model is set, so the new one gets its sections from the
    // model.
    _tablaClasificacion->setHorizontalHeader(new CabeceraTabla(_tablaClasificacion));
    _modeloClasificacion = new ModeloClasificacion(_tablaClasificacion);
    _tablaClasificacion->setModel(_modeloClasificacion);
    _tablaClasificacion->verticalHeader()->setDefaultSectionSize(32);
    connect(_tablaClasificacion, &TablaPulsable::pulsado, this, [this](const QModelIndex &i) {
        // Clicks on the other columns are ignored; a row without a team id does nothing either.
        if (i.column() != ModeloClasificacion::Nombre)
            return;
        if (const QString id = _modeloClasificacion->fila(i.row()).idEquipo; !id.isEmpty())
            Q_EMIT equipoPulsado(id);
    });
    // With an alignment the table keeps the width it asks for and sits in the middle; without one
    // it would be stretched across the page.
    columna->addWidget(_tablaClasificacion, 0, Qt::AlignHCenter);

    auto *goleadores = tarjeta(contenido);
    goleadores->setObjectName(QStringLiteral("tarjetaGoleadores"));
    auto *columnaGoleadores = new QVBoxLayout(goleadores);
    columnaGoleadores->setContentsMargins(12, 10, 12, 12);
    // A plain heading, in the normal text.
    auto *titulo = textoPlano(QStringLiteral("Goleadores"), goleadores);
    titulo->setObjectName(QStringLiteral("tituloGoleadores"));
    columnaGoleadores->addWidget(titulo);
    _tablaGoleadores = new TablaPulsable(goleadores);
    _tablaGoleadores->setObjectName(QStringLiteral("tablaGoleadores"));
    _tablaGoleadores->setAccessibleName(QStringLiteral("Goleadores"));
    auto *cabecera = new CabeceraTabla(_tablaGoleadores);
    // The heading of this column gets an image of 18 by 18, prepared for the pixel ratio the tab
    // has when it is built.
    cabecera->ponIcono(ModeloGoleadores::Goles,
                       imagenAjustada(QStringLiteral("balon40.png"), {18, 18}, devicePixelRatioF()),
                       {18, 18});
    _tablaGoleadores->setHorizontalHeader(cabecera);
    _modeloGoleadores = new ModeloGoleadores(_tablaGoleadores);
    _tablaGoleadores->setModel(_modeloGoleadores);
    // The resize mode belongs to the header and to one of its sections, so this must follow both
    // setHorizontalHeader() and setModel(). The name column takes the width the others leave.
    _tablaGoleadores->horizontalHeader()->setSectionResizeMode(ModeloGoleadores::Jugador,
                                                               QHeaderView::Stretch);
    _tablaGoleadores->setItemDelegateForColumn(ModeloGoleadores::Jugador,
                                               new DelegadoDosLineas(_tablaGoleadores));
    // Drawn on the card.
    _tablaGoleadores->viewport()->setAutoFillBackground(false);
    // Room for the two lines the delegate draws, plus 12 pixels of air: a font 17 high gives rows
    // of 46. The height is taken once, from the font at construction.
    _tablaGoleadores->verticalHeader()->setDefaultSectionSize(
        2 * _tablaGoleadores->fontMetrics().height() + 12);
    // Unlike in the standings, a click on any column counts, as long as the scorer has an id.
    connect(_tablaGoleadores, &TablaPulsable::pulsado, this, [this](const QModelIndex &i) {
        if (const QString id = _modeloGoleadores->fila(i.row()).idJugador; !id.isEmpty())
            Q_EMIT goleadorPulsado(id);
    });
    columnaGoleadores->addWidget(_tablaGoleadores);
    columna->addWidget(goleadores);
    // On a tall window the spare height stays below the scorers' card.
    columna->addStretch(1);
    desplazable(this, contenido, QStringLiteral("pestanaClasificacion"),
                QStringLiteral("Clasificación"));
}

#include "moc_pestanasequipo.cpp"
