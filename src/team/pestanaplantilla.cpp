/*
 * Shows a team's season figures in a sortable table, a row a player, brought up to date as match
 * records arrive. The constructor turns the JSON lists into current players and played matches;
 * the first show starts the load, and each change it signals arms a timer that sums the records
 * again and merges the result into the model. The table reads the model through a sorting proxy,
 * so a clicked row must be mapped back before it names a player. Choosing a competition filters
 * the records already held and loads nothing.
 */
#include "team/pestanaplantilla.h"

#include "team/cargaplantilla.h"
#include "team/filasequipo.h"
#include "team/vistasequipo.h"
#include "widgets/tema.h"

#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QSet>
#include <QSortFilterProxyModel>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QVBoxLayout>

#include <QCoroTask>

namespace {

// The short text heads the column; the long one serves tooltips, accessibility and the sort
// selector.
struct Encabezado {
    const char16_t *corto;
    const char16_t *largo;
};
// Indexed by ModeloPlantilla::Columna, so the entries must follow the order of the enum. A column
// added there without an entry here still compiles, and leaves null pointers in its place.
constexpr Encabezado encabezados[ModeloPlantilla::Columnas] = {
    {u"Jugador", u"Jugador"},    {u"Dorsal", u"Dorsal"},         {u"Conv.", u"Convocatorias"},
    {u"Tit.", u"Titularidades"}, {u"PJ", u"Partidos jugados"},   {u"Min.", u"Minutos"},
    {u"Goles", u"Goles"},        {u"TA", u"Tarjetas amarillas"}, {u"TR", u"Expulsiones"}};

// The name and the shirt number are not counts and fall to the default 0; data() deals with both
// before it calls here.
int numero(const CifrasJugador &f, int columna) {
    switch (columna) {
    case ModeloPlantilla::Convocatorias:
        return f.convocatorias;
    case ModeloPlantilla::Titularidades:
        return f.titularidades;
    case ModeloPlantilla::Partidos:
        return f.partidos;
    case ModeloPlantilla::Minutos:
        return f.minutos;
    case ModeloPlantilla::Goles:
        return f.goles;
    case ModeloPlantilla::Amarillas:
        return f.amarillas;
    case ModeloPlantilla::Expulsiones:
        return f.expulsiones;
    default:
        return 0;
    }
}

// Names sort as people read them: case and accents aside.
QString claveNombre(const QString &nombre) {
    QString clave;
    // Form D splits an accented letter into its base and a combining mark, and the mark is
    // dropped: "Íñigo" gives "inigo". So ñ sorts together with n.
    for (const QChar c : nombre.normalized(QString::NormalizationForm_D))
        if (c.category() != QChar::Mark_NonSpacing)
            clave += c;
    return clave.toCaseFolded();
}

// A cell is one line of plain text: drawn straight, without the style's text layout, which
// measured each cell twice at every paint.
class DelegadoCifras final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The base class is not called, so a state not handled here leaves no trace on the cell. The
    // option is used as the view passes it, without initStyleOption(), which is why the text and
    // its alignment are worked out below.
    void paint(QPainter *p, const QStyleOptionViewItem &opcion,
               const QModelIndex &indice) const override {
        // The view paints many cells with one painter: without save and restore, the font and pen
        // of this cell would carry over to the next.
        p->save();
        const bool foco = opcion.state & QStyle::State_HasFocus;
        if (foco || opcion.state & QStyle::State_MouseOver)
            p->fillRect(opcion.rect, opcion.palette.color(QPalette::AlternateBase));
        if (foco) {
            p->setPen(colorResaltado);
            // A one-pixel outline falls one pixel beyond the rectangle's width and height. In a
            // cell of 100 by 32 the rectangle is 99 by 31, and its right and bottom edges stay
            // inside.
            p->drawRect(opcion.rect.adjusted(0, 0, -1, -1));
        }
        p->setFont(opcion.font);
        p->setPen(opcion.palette.color(QPalette::Text));
        // These 6 pixels a side are the 12 that anchosColumnas() adds to the widest figure; change
        // both together.
        const QRect texto = opcion.rect.adjusted(6, 0, -6, 0);
        QString t = indice.data(Qt::DisplayRole).toString();
        if (indice.column() == ModeloPlantilla::Jugador)
            t = opcion.fontMetrics.elidedText(t, Qt::ElideRight, texto.width());
        p->drawText(texto,
                    Qt::TextSingleLine | (indice.column() == ModeloPlantilla::Jugador
                                              ? Qt::AlignLeft | Qt::AlignVCenter
                                              : Qt::AlignCenter),
                    t);
        p->restore();
    }
};

} // namespace

ModeloPlantilla::ModeloPlantilla(QObject *parent) : QAbstractTableModel(parent) {}

// Merges by player id unless `reinicia` is set. With A and B in place, an incoming B, C, A
// overwrites rows 1 and 0 and appends C as row 2. A player missing from `filas` keeps the row and
// its last figures, so a selection that can drop players needs the reset, which also clears the
// view's selection.
void ModeloPlantilla::ponFilas(const QList<CifrasJugador> &filas, bool reinicia) {
    if (reinicia) {
        beginResetModel();
        _filas = filas;
        endResetModel();
        return;
    }
    QHash<QString, qsizetype> donde;
    for (qsizetype i = 0; i < _filas.size(); ++i)
        donde.insert(_filas.at(i).idJugador, i);
    QList<CifrasJugador> nuevas;
    for (const CifrasJugador &f : filas) {
        const auto it = donde.constFind(f.idJugador);
        if (it == donde.cend())
            nuevas << f;
        else
            _filas[*it] = f;
    }
    // One signal covers all the old rows, changed or not. An empty model has no corner cells to
    // name, and the new rows are announced on their own below.
    if (!_filas.isEmpty())
        Q_EMIT dataChanged(index(0, 0), index(int(_filas.size()) - 1, Columnas - 1));
    if (nuevas.isEmpty())
        return;
    // Both ends are inclusive: 3 rows and 2 new ones give 3 to 4. With nothing new the last would
    // fall before the first, hence the return above.
    beginInsertRows({}, int(_filas.size()), int(_filas.size() + nuevas.size()) - 1);
    _filas << nuevas;
    endInsertRows();
}

int ModeloPlantilla::rowCount(const QModelIndex &parent) const {
    // A table has no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : int(_filas.size());
}

int ModeloPlantilla::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : Columnas;
}

QVariant ModeloPlantilla::data(const QModelIndex &indice, int rol) const {
    // Turns away indexes that are invalid, out of range or from another model, such as the
    // proxy's, before the row is used in at().
    if (!checkIndex(indice, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const CifrasJugador &f = _filas.at(indice.row());
    const int c = indice.column();
    switch (rol) {
    case Qt::DisplayRole:
        if (c == Jugador)
            return f.nombre;
        if (c == Dorsal)
            return f.dorsal;
        return conMiles(numero(f, c));
    case Qt::AccessibleTextRole:
        // The heading with the figure: "Partidos jugados: 14".
        return c == Jugador ? f.nombre
                            : QString::fromUtf16(encabezados[c].largo) + u": " +
                                  data(indice, Qt::DisplayRole).toString();
    case RolOrden:
        if (c == Jugador)
            return claveNombre(f.nombre);
        // A shirt number that is empty or not a number converts to 0 and sorts below the real
        // ones.
        if (c == Dorsal)
            return f.dorsal.toInt();
        return numero(f, c);
    case Qt::TextAlignmentRole:
        // DelegadoCifras does not read this role and makes the same choice itself; keep the two in
        // step.
        return int(c == Jugador ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
    default:
        return {};
    }
}

QVariant ModeloPlantilla::headerData(int seccion, Qt::Orientation orientacion, int rol) const {
    // The range check guards the array lookups below; rows get no heading.
    if (orientacion != Qt::Horizontal || seccion < 0 || seccion >= Columnas)
        return {};
    switch (rol) {
    case Qt::DisplayRole:
        return QString::fromUtf16(encabezados[seccion].corto);
    case Qt::AccessibleTextRole:
    case Qt::ToolTipRole:
        return QString::fromUtf16(encabezados[seccion].largo);
    default:
        return {};
    }
}

PestanaPlantilla::PestanaPlantilla(QString idEquipo, QJsonArray partidos, QJsonArray jugadores,
                                   const QString &categoria, QWidget *parent)
    : QWidget(parent), _idEquipo(std::move(idEquipo)), _duracion(duracionPartido(categoria)),
      _competicion(new Desplegable(this)), _orden(new Desplegable(this)),
      _progreso(new QLabel(this)), _barra(new QProgressBar(this)), _tabla(new TablaPulsable(this)),
      _sinActa(new QLabel(this)), _modelo(new ModeloPlantilla(this)),
      _ordenado(new QSortFilterProxyModel(this)), _redibujo(new QTimer(this)) {
    _redibujo->setSingleShot(true);
    connect(_redibujo, &QTimer::timeout, this, [this] { muestra(false); });
    setObjectName(QStringLiteral("pestanaPlantilla"));
    setAccessibleName(QStringLiteral("Plantilla"));
    // Kept for muestra(), which hands them to the sum at each call, with or without records.
    for (const FilaMiembro &m : filasPersona(jugadores))
        _actuales << PersonaPlantilla{m.idJugador, m.nombre};

    // "Todas", then each competition of the team's finished matches.
    _competicion->setObjectName(QStringLiteral("selectorCompeticionPlantilla"));
    _competicion->setAccessibleName(QStringLiteral("Competición"));
    // muestra() filters by the item data, not by the text shown.
    _competicion->addItem(QStringLiteral("Todas"), QString());
    QSet<QString> vistas;
    QDate primerDia;
    for (const FilaPartido &f : filasPartido(partidos, _idEquipo)) {
        // A match goes to the load only if it has an id and has been played.
        if (f.tieneId() && f.jugado())
            _jugados << PartidoTemporada{f.idPartido, f.competicion, f.jornada};
        const QString cmp = parteCompeticion(f.competicion).trimmed();
        if (!cmp.isEmpty() && !vistas.contains(cmp)) {
            vistas.insert(cmp);
            _competicion->addItem(cmp, cmp);
        }
        // Matches without a valid day are passed over. If none has one, primerDia goes on to
        // temporadaDe() still invalid.
        const QDate dia = f.saque.dia();
        if (dia.isValid() && (!primerDia.isValid() || dia < primerDia))
            primerDia = dia;
    }
    _temporada = temporadaDe(primerDia);
    // "Todas" and a single competition make 2 entries and leave nothing to choose; from two
    // competitions on there are 3 or more.
    _competicion->setVisible(_competicion->count() > 2);
    // Connected after the items are in: the first addItem() moves the index from -1 to 0, which
    // would run muestra() in the middle of the construction.
    connect(_competicion, &QComboBox::currentIndexChanged, this, [this] { muestra(true); });

    // Sorting without a mouse: the header sorts on a click, this selector from the keyboard.
    _orden->setObjectName(QStringLiteral("ordenPlantilla"));
    _orden->setAccessibleName(QStringLiteral("Ordenar por"));
    for (const Encabezado &e : encabezados)
        _orden->addItem(QString::fromUtf16(e.largo));
    // activated comes from the user alone, so the setCurrentIndex() below does not sort again. It
    // also comes when the same entry is picked twice, which restores that order after a click on
    // the header. The entries were added in column order, so the index is the column.
    connect(_orden, &QComboBox::activated, this, &PestanaPlantilla::ordena);
    auto *opciones = new QHBoxLayout;
    opciones->addWidget(_competicion);
    auto *etiquetaOrden = new QLabel(QStringLiteral("Ordenar por"), this);
    etiquetaOrden->setBuddy(_orden);
    opciones->addStretch(1);
    opciones->addWidget(etiquetaOrden);
    opciones->addWidget(_orden);

    _progreso->setObjectName(QStringLiteral("progresoPlantilla"));
    _progreso->setAlignment(Qt::AlignCenter);
    _barra->setObjectName(QStringLiteral("barraPlantilla"));
    _barra->setAccessibleName(QStringLiteral("Progreso de la carga"));
    _barra->setTextVisible(false);
    _barra->setMaximumHeight(8);

    _ordenado->setSourceModel(_modelo);
    // The proxy sorts again by itself when the model signals a change, so a row moves in the view
    // while its place in the model stays.
    _ordenado->setSortRole(ModeloPlantilla::RolOrden);
    _tabla->setObjectName(QStringLiteral("tablaPlantilla"));
    _tabla->setAccessibleName(QStringLiteral("Plantilla"));
    _tabla->desplazaFilas();
    // A view does not own its delegate; the parent does the deleting.
    _tabla->setItemDelegate(new DelegadoCifras(_tabla));
    _tabla->setModel(_ordenado);
    _tabla->setSortingEnabled(true);
    _tabla->sortByColumn(ModeloPlantilla::Minutos, Qt::DescendingOrder);
    _tabla->horizontalHeader()->setSectionsClickable(true);
    // Needs the model in place, as a header without sections has none to set. The name takes the
    // width the figures leave.
    _tabla->horizontalHeader()->setSectionResizeMode(ModeloPlantilla::Jugador,
                                                     QHeaderView::Stretch);
    _tabla->verticalHeader()->setDefaultSectionSize(32);
    anchosColumnas();
    _orden->setCurrentIndex(ModeloPlantilla::Minutos);
    connect(_tabla, &TablaPulsable::pulsado, this, [this](const QModelIndex &i) {
        // The index belongs to the proxy, whose rows are in sorted order; used directly on the
        // model it would open another player. A row without an id opens nothing.
        const CifrasJugador &f = _modelo->fila(_ordenado->mapToSource(i).row());
        if (!f.idJugador.isEmpty())
            Q_EMIT abreJugador(f.idJugador, textoTemporada(f, _temporada));
    });

    _sinActa->setObjectName(QStringLiteral("sinActa"));
    _sinActa->setTextFormat(Qt::PlainText);
    _sinActa->setWordWrap(true);
    _sinActa->hide();

    // The table scrolls its own rows: grown to all of them inside a scroll area, it would be
    // laid out and painted whole. The selectors give way in a narrow window.
    for (QComboBox *selector : {_competicion, _orden})
        selector->setMinimumWidth(selector->fontMetrics().averageCharWidth() * 8);
    auto *columna = new QVBoxLayout(this);
    columna->setContentsMargins(8, 8, 8, 12);
    columna->setSpacing(8);
    columna->addLayout(opciones);
    columna->addWidget(_progreso);
    columna->addWidget(_barra);
    columna->addWidget(_tabla, 1);
    columna->addWidget(_sinActa);
    setFocusProxy(_tabla);
    // No load exists yet, so this first pass hands the sum the current players and no records.
    muestra(true);
}

PestanaPlantilla::~PestanaPlantilla() = default;

void PestanaPlantilla::showEvent(QShowEvent *e) {
    QWidget::showEvent(e);
    // _carga stays set once created, so showing the tab again does not repeat the load, finished
    // or not.
    if (!_carga)
        carga();
}

void PestanaPlantilla::changeEvent(QEvent *e) {
    QWidget::changeEvent(e);
    // Either change can alter the text metrics the widths were computed from.
    if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange)
        anchosColumnas();
}

// From the headings and the widest figure a season can have, never from the rows: the widths
// stay as the records come, and no cell is measured.
void PestanaPlantilla::anchosColumnas() {
    QHeaderView *cabecera = _tabla->horizontalHeader();
    const int cifras = _tabla->fontMetrics().horizontalAdvance(QStringLiteral("0.000"));
    // The inner 12 is the delegate's padding, the outer one a gap. With a heading of 40 and a
    // figure of 35, the column gets max(40, 47) + 12 = 59. The name column is left out because it
    // stretches.
    for (int c = ModeloPlantilla::Dorsal; c < ModeloPlantilla::Columnas; ++c)
        _tabla->setColumnWidth(c, qMax(cabecera->sectionSizeHint(c), cifras + 12) + 12);
}

// Expects _carga to be null, as showEvent() checks. The signal is connected before the fetch
// starts, so a change reported during that call is not missed.
void PestanaPlantilla::carga() {
    _carga = std::make_shared<CargaPlantilla>();
    // Every record summed again at each arrival would make the whole load quadratic: what comes
    // in one turn of the event loop is shown once.
    connect(_carga.get(), &CargaPlantilla::cambiada, this, [this] {
        // The timer at 0 fires once control is back in the event loop; further changes until then
        // find it active and add no work.
        if (!_redibujo->isActive())
            _redibujo->start(0);
    });
    // The coroutine runs at once up to its first real wait, so it may be finished when this line
    // returns. Its outcome is read from _carga, hence the empty callback.
    QCoro::connect(fetchPlantilla(_carga, _jugados, _duracion), this, [] {});
    // Every record already in the store: the tab is painted once, whole.
    if (_carga->terminada) {
        // A change signalled during the call has armed the timer, which would sum the same records
        // a second time.
        _redibujo->stop();
        muestra(false);
    }
}

// Sums all the records held for the chosen competition each time. `reinicia` is true when the
// selection changes and false when records were added to the same one.
void PestanaPlantilla::muestra(bool reinicia) {
    QList<ActaTemporada> actas;
    const QString cmp = _competicion->currentData().toString();
    if (_carga)
        for (const ActaTemporada &a : std::as_const(_carga->actas))
            if (enCompeticion(a.competicion, cmp))
                actas << a;
    _modelo->ponFilas(cifrasTemporada(actas, _idEquipo, _actuales), reinicia);

    const bool cargando = !_carga || !_carga->terminada;
    _progreso->setVisible(cargando && _carga && _carga->total > 0);
    // isVisibleTo() tells whether the label would show with the tab; isVisible() would be false
    // here while the tab itself is hidden.
    _barra->setVisible(_progreso->isVisibleTo(this));
    if (_carga) {
        _progreso->setText(_carga->textoProgreso());
        // A range of 0 to 0 turns the bar into a busy indicator, so the maximum is at least 1.
        _barra->setRange(0, qMax(1, _carga->total));
        _barra->setValue(_carga->hechas);
        // The matches of the competition shown: the others' records do not change its figures.
        _sinActa->setText(textoSinActa(_carga->sinActa, cmp));
        _sinActa->setVisible(!_sinActa->text().isEmpty());
    }
}

// Figures start from the highest, names from A.
void PestanaPlantilla::ordena(int columna) {
    _tabla->sortByColumn(columna, columna == ModeloPlantilla::Jugador ? Qt::AscendingOrder
                                                                      : Qt::DescendingOrder);
}
