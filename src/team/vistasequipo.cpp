/*
 * Paints match cards, two-line cells, headings and colour boxes by hand, and adapts Qt's selector
 * and table to live inside a scrolling page. The delegates keep no data: at each paint they ask
 * the model for texts and highlights. Sizes and painting have to agree, so a card's size hint adds
 * up the same margins and gaps that its painting steps through. The growing table works out its
 * size from its column widths and row count, and the layout must be told whenever these change.
 */
#include "team/vistasequipo.h"

#include "team/modelosequipo.h"
#include "widgets/imagen.h"
#include "widgets/tema.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QWheelEvent>

#include <cmath>

namespace {

// Between the lines of text inside a card.
constexpr int separacionLineas = 2;
// Used by both paint() and sizeHint() of DelegadoPartido, as is the gap above, so that the height
// asked for is the height drawn.
constexpr int separacionSubtitulo = 4;

// The same width for every matchday, so that the names line up from card to card.
int anchoJornada(const QFontMetrics &fm) {
    return fm.horizontalAdvance(QStringLiteral("000"));
}

// One match line: the name at the start, the result at the end; both in the highlight colour
// for the page's own team.
void pintaLado(QPainter *p, const QRect &linea, const LadoPartido &lado, const QColor &normal) {
    // The caller sets the font beforehand: every width here is measured with the painter's current
    // one.
    const QFontMetrics fm = p->fontMetrics();
    p->setPen(lado.propio ? colorResaltado : normal);
    const int anchoResultado = fm.horizontalAdvance(lado.resultado);
    p->drawText(linea, Qt::AlignRight | Qt::AlignVCenter, lado.resultado);
    // The result is never cut; the name gets the rest less a gap of 12. In a line of 200 with a
    // result of 10, the name has 178 and is elided beyond that.
    const int anchoNombre = qMax(0, linea.width() - anchoResultado - 12);
    p->drawText(QRect(linea.left(), linea.top(), anchoNombre, linea.height()),
                Qt::AlignLeft | Qt::AlignVCenter,
                fm.elidedText(lado.nombre, Qt::ElideRight, anchoNombre));
}

} // namespace

Desplegable::Desplegable(QWidget *parent) : QComboBox(parent) {
    // StrongFocus takes Tab and clicks but not the wheel. With WheelFocus the first turn would
    // give the selector the focus before wheelEvent() tests for it, and that test would never hold
    // the wheel back.
    setFocusPolicy(Qt::StrongFocus);
}

void Desplegable::wheelEvent(QWheelEvent *e) {
    if (!hasFocus() && !view()->isVisible()) {
        // Left to the widgets under it: the page scrolls.
        e->ignore();
        return;
    }
    QComboBox::wheelEvent(e);
}

TablaPulsable::TablaPulsable(QWidget *parent) : QTableView(parent) {
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // No vertical bar, as the height follows the rows; desplazaFilas() brings it back.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setWordWrap(false);
    setShowGrid(false);
    setFrameShape(QFrame::NoFrame);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    viewport()->setBackgroundRole(QPalette::Window);
    // Without tracking, the view hears of mouse moves only while a button is held, and its
    // entered() signal depends on them.
    setMouseTracking(true);
    // Not Fixed: that would cap the height at sizeHint(), without room for the scroll bar.
    QSizePolicy politica(QSizePolicy::Preferred, QSizePolicy::Preferred);
    politica.setHeightForWidth(true);
    setSizePolicy(politica);
    // Clicks and the keys of keyPressEvent() end in one signal, so a listener connects once.
    connect(this, &QTableView::clicked, this, &TablaPulsable::pulsado);
}

void TablaPulsable::ajustaColumnas() {
    resizeColumnsToContents();
    // Room between columns and at the table's edges.
    for (int c = 0; c < horizontalHeader()->count(); ++c)
        setColumnWidth(c, columnWidth(c) + 12);
    // sizeHint() is built from the column widths, so the layout has to ask for it again.
    updateGeometry();
}

void TablaPulsable::desplazaFilas() {
    // Every size function below reads this flag and goes back to Qt's own behaviour. Nothing sets
    // it to true again.
    _creceConFilas = false;
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    updateGeometry();
}

QSize TablaPulsable::sizeHint() const {
    if (!_creceConFilas)
        return QTableView::sizeHint();
    int ancho = 0;
    for (int c = 0; c < horizontalHeader()->count(); ++c)
        ancho += columnWidth(c);
    const int rows = model() ? model()->rowCount() : 0;
    // Every row counts at the default height, so a row given a height of its own would not be
    // allowed for. A heading of 30 and 10 rows of 24 ask for 270 without a frame; with no model
    // only the heading counts.
    const int alto = horizontalHeader()->sizeHint().height() +
                     rows * verticalHeader()->defaultSectionSize() + 2 * frameWidth();
    return {ancho + 2 * frameWidth(), alto};
}

QSize TablaPulsable::minimumSizeHint() const {
    if (!_creceConFilas)
        return QTableView::minimumSizeHint();
    // The width may shrink to 80, because the columns can scroll sideways. The height may not,
    // because hidden rows would have no scroll bar to reach them.
    return {80, sizeHint().height()};
}

bool TablaPulsable::hasHeightForWidth() const {
    return _creceConFilas;
}

// Narrower than its columns, the table scrolls sideways and needs the scroll bar's height too.
int TablaPulsable::heightForWidth(int ancho) const {
    const QSize s = sizeHint();
    // With columns of 400 in all, a place 300 wide adds the bar's height and one of 400 adds
    // nothing. Without the addition the bar would cover the last row.
    return s.height() + (ancho < s.width() ? horizontalScrollBar()->sizeHint().height() : 0);
}

void TablaPulsable::keyPressEvent(QKeyEvent *e) {
    // With no current cell the key takes the table's usual path.
    if (esPulsacion(e) && currentIndex().isValid()) {
        Q_EMIT pulsado(currentIndex());
        return;
    }
    QTableView::keyPressEvent(e);
}

void DelegadoPartido::paint(QPainter *p, const QStyleOptionViewItem &opcion,
                            const QModelIndex &indice) const {
    // Works only on a view set directly on a ModeloPartidos: with a proxy model in between the
    // cast gives null and the plain drawing is used.
    const auto *modelo = qobject_cast<const ModeloPartidos *>(indice.model());
    if (!modelo)
        return QStyledItemDelegate::paint(p, opcion, indice);
    const int i = indice.row();
    const FilaPartido &fila = modelo->fila(i);

    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    const QRectF tarjeta = QRectF(opcion.rect)
                               .adjusted(tarjetaLista::margenH, tarjetaLista::margenV,
                                         -tarjetaLista::margenH, -tarjetaLista::margenV);
    QPainterPath forma;
    forma.addRoundedRect(tarjeta, tarjetaLista::radio, tarjetaLista::radio);
    QColor fondo = modelo->destacada(i) ? colorUltimaJornada : tarjetaLista::fondo;
    // Lightens whichever background was chosen, so a highlighted card still looks different from
    // the others under the mouse.
    if (opcion.state & QStyle::State_MouseOver)
        fondo = fondo.lighter(115);
    p->fillPath(forma, fondo);
    if (opcion.state & QStyle::State_HasFocus) {
        // The pen is centred on the outline, so one of its two pixels falls outside the card, in
        // the margin.
        p->setPen(QPen(colorResaltado, 2));
        p->drawPath(forma);
    }

    QRect interior = tarjeta.toRect().adjusted(tarjetaLista::rellenoH, tarjetaLista::rellenoV,
                                               -tarjetaLista::rellenoH, -tarjetaLista::rellenoV);
    const QColor normal = opcion.palette.color(QPalette::Text);
    if (modelo->pestana() == ModeloPartidos::Pestana::Partidos) {
        p->setFont(fuenteEscalada(opcion.font, 1.2));
        const int ancho = anchoJornada(p->fontMetrics());
        p->setPen(normal);
        p->drawText(QRect(interior.left(), interior.top(), ancho, interior.height()),
                    Qt::AlignLeft | Qt::AlignVCenter, fila.jornada);
        // The match lines start after the matchday column; on other tabs they keep the full width.
        interior.setLeft(interior.left() + ancho + tarjetaLista::rellenoH);
    }

    // Back to the plain font before measuring, since sizeHint() counts its three lines in that
    // font.
    p->setFont(opcion.font);
    const int alto = p->fontMetrics().height();
    QRect linea(interior.left(), interior.top(), interior.width(), alto);
    pintaLado(p, linea, fila.local, normal);
    linea.translate(0, alto + separacionLineas);
    pintaLado(p, linea, fila.visitante, normal);
    linea.translate(0, alto + separacionSubtitulo);
    p->setPen(tarjetaLista::tenue);
    p->drawText(linea, Qt::AlignLeft | Qt::AlignVCenter,
                p->fontMetrics().elidedText(modelo->subtitulo(i), Qt::ElideRight, linea.width()));
    p->restore();
}

QSize DelegadoPartido::sizeHint(const QStyleOptionViewItem &opcion, const QModelIndex &) const {
    const int alto = QFontMetrics(opcion.font).height();
    return {opcion.rect.width(), 2 * tarjetaLista::margenV + 2 * tarjetaLista::rellenoV + 3 * alto +
                                     separacionLineas + separacionSubtitulo};
}

void DelegadoDosLineas::paint(QPainter *p, const QStyleOptionViewItem &opcion,
                              const QModelIndex &indice) const {
    QStyleOptionViewItem o(opcion);
    initStyleOption(&o, indice);
    // From the model: the option's text has its line breaks turned into line separators.
    const QStringList lineas = indice.data(Qt::DisplayRole).toString().split(u'\n');
    // With its text emptied, the style draws only the rest of the cell, such as background and
    // focus; the lines are drawn by hand below.
    o.text.clear();
    const QWidget *vista = opcion.widget;
    QStyle *estilo = vista ? vista->style() : QApplication::style();
    p->save();
    estilo->drawControl(QStyle::CE_ItemViewItem, &o, p, vista);
    p->restore();

    const QRect texto = opcion.rect.adjusted(6, 0, -6, 0);
    const QFontMetrics fm(o.font);
    const int alto = fm.height() * int(lineas.size());
    // Centres the lines as a block: two lines of 15 in a cell of 40 start 5 down.
    int y = texto.top() + (texto.height() - alto) / 2;
    p->save();
    // Lines taller than the cell are cut at its edge and do not run into the next row.
    p->setClipRect(opcion.rect);
    p->setFont(o.font);
    for (qsizetype i = 0; i < lineas.size(); ++i) {
        p->setPen(i == 0 ? o.palette.color(QPalette::Text) : tarjetaLista::tenue);
        p->drawText(QRect(texto.left(), y, texto.width(), fm.height()),
                    Qt::AlignLeft | Qt::AlignVCenter,
                    fm.elidedText(lineas[i], Qt::ElideRight, texto.width()));
        y += fm.height();
    }
    p->restore();
}

CabeceraTabla::CabeceraTabla(QWidget *parent) : QHeaderView(Qt::Horizontal, parent) {}

// There is room for one icon: a second call replaces the first, whichever section it was in.
void CabeceraTabla::ponIcono(int seccion, const QPixmap &icono, QSize caja) {
    _seccionIcono = seccion;
    _icono = icono;
    _caja = caja;
    viewport()->update();
}

void CabeceraTabla::paintSection(QPainter *p, const QRect &rect, int seccion) const {
    const QAbstractItemModel *m = model();
    if (!m)
        return;
    p->save();
    // Each role is optional: where the model gives none, the header's own palette and font apply,
    // and the text is centred.
    const QVariant fondo = m->headerData(seccion, orientation(), Qt::BackgroundRole);
    p->fillRect(rect, fondo.canConvert<QBrush>() ? fondo.value<QBrush>()
                                                 : palette().brush(QPalette::Window));
    if (seccion == _seccionIcono && !_icono.isNull()) {
        const QRect caja = QStyle::alignedRect(layoutDirection(), Qt::AlignCenter, _caja, rect);
        // Measured in logical pixels: a pixmap of 48 pixels at a device ratio of 2 takes 24. The
        // box only places the icon and does not scale it.
        const QSize tamano = _icono.deviceIndependentSize().toSize();
        p->drawPixmap(QStyle::alignedRect(layoutDirection(), Qt::AlignCenter, tamano, caja),
                      _icono);
    }
    const QVariant letra = m->headerData(seccion, orientation(), Qt::FontRole);
    p->setFont(letra.canConvert<QFont>() ? letra.value<QFont>() : font());
    const QVariant color = m->headerData(seccion, orientation(), Qt::ForegroundRole);
    p->setPen(color.canConvert<QBrush>() ? color.value<QBrush>().color()
                                         : palette().color(QPalette::WindowText));
    const QVariant alineacion = m->headerData(seccion, orientation(), Qt::TextAlignmentRole);
    p->drawText(rect.adjusted(6, 0, -6, 0),
                alineacion.isValid() ? Qt::Alignment(alineacion.toInt())
                                     : Qt::Alignment(Qt::AlignCenter),
                m->headerData(seccion, orientation(), Qt::DisplayRole).toString());
    p->restore();
}

MuestrasColor::MuestrasColor(QList<MuestraColor> muestras, QWidget *parent)
    : QWidget(parent), _muestras(std::move(muestras)) {
    setObjectName(QStringLiteral("muestrasColor"));
    // Fixing the size once is enough, because the boxes never change after construction.
    setFixedSize(sizeHint());
}

QSize MuestrasColor::sizeHint() const {
    double ancho = 0;
    for (const MuestraColor &m : _muestras)
        ancho += m.ancho;
    // Widths may be fractions, so the sum is rounded up: two boxes of 10.3 make 27.6 with the
    // margins, and the widget is 28 wide.
    return {int(std::ceil(1 + ancho + 6)), 18};
}

void MuestrasColor::paintEvent(QPaintEvent *) {
    QPainter p(this);
    // Starts at the left margin that sizeHint() counts, and stays fractional so that rounding does
    // not add up from box to box.
    double x = 1;
    for (const MuestraColor &m : _muestras) {
        p.fillRect(QRectF(x, 0, m.ancho, 18), QColor::fromRgba(m.argb));
        x += m.ancho;
    }
}

#include "moc_vistasequipo.cpp"
