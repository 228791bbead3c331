/*
 * Turns an agenda into list lines and paints them. ModeloAgenda keeps the lines from filasAgenda()
 * and a copy of the matches they point to; DelegadoAgenda reads both straight from the model, not
 * through data(), which serves only text. Each line is a day heading, a failed team or a match,
 * and its type decides its flags, height and drawing. sizeHint() and paint() use the same fonts,
 * margins and gaps, so a change in one needs the same change in the other.
 */
#include "agenda/vistasagenda.h"

#include "widgets/tema.h"

#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int separacionAgenda = 3;

QFont fuenteDia(const QFont &base) {
    QFont f = fuenteEscalada(base, 1.15);
    f.setWeight(QFont::DemiBold);
    return f;
}

QFont fuenteHora(const QFont &base) {
    QFont f = fuenteEscalada(base, 1.2);
    f.setWeight(QFont::DemiBold);
    return f;
}

QPainterPath tarjetaAgenda(const QRect &rect) {
    QPainterPath forma;
    forma.addRoundedRect(QRectF(rect).adjusted(tarjetaLista::margenH, tarjetaLista::margenV,
                                               -tarjetaLista::margenH, -tarjetaLista::margenV),
                         tarjetaLista::radio, tarjetaLista::radio);
    return forma;
}

// Draws `texto` from `x` on the line `linea` in `color`, elided to what is left; returns where
// it ends.
int dibujaTramo(QPainter *p, const QRect &linea, int x, const QString &texto, const QColor &color) {
    // Never negative: once an earlier piece has filled the line, the ones after it get no room.
    const int ancho = qMax(0, linea.right() - x);
    const QString visible = p->fontMetrics().elidedText(texto, Qt::ElideRight, ancho);
    p->setPen(color);
    p->drawText(QRect(x, linea.top(), ancho, linea.height()), Qt::AlignLeft | Qt::AlignVCenter,
                visible);
    // Measured on the elided text with the painter's current font, so the next piece starts where
    // this one really ends. The caller must set the font before the call.
    return x + p->fontMetrics().horizontalAdvance(visible);
}

} // namespace

// Refills the model in one of two ways. With the same number of lines, a data change lets the view
// keep its scroll and current row; otherwise a full reset drops them, and the page restores both.
// Only the count is compared, so a row may come to hold another match.
void ModeloAgenda::ponAgenda(const Agenda &agenda, bool soloEnCasa) {
    QList<FilaAgenda> filas = filasAgenda(agenda, soloEnCasa);
    // The same lines with new texts (a result, a pitch): redrawn where they are.
    if (filas.size() == _filas.size() && !filas.isEmpty()) {
        _filas = std::move(filas);
        // Replaced together with the lines, which refer to matches by their position in this list.
        _partidos = agenda.partidos;
        Q_EMIT dataChanged(index(0), index(int(_filas.size()) - 1));
        return;
    }
    beginResetModel();
    _filas = std::move(filas);
    _partidos = agenda.partidos;
    endResetModel();
}

int ModeloAgenda::partidosListados() const {
    return int(std::count_if(_filas.cbegin(), _filas.cend(), [](const FilaAgenda &f) {
        return f.tipo == FilaAgenda::Tipo::Partido;
    }));
}

// Finds a match's line again after a refill, by its id and the club team's, or returns -1 if it is
// no longer listed, for instance because the filter hides it.
int ModeloAgenda::lineaDe(const QString &idPartido, const QString &idEquipoClub) const {
    for (int i = 0; i < _filas.size(); ++i) {
        if (_filas.at(i).tipo != FilaAgenda::Tipo::Partido)
            continue;
        const PartidoAgenda &p = partido(i);
        if (p.fila.idPartido == idPartido && p.idEquipoClub == idEquipoClub)
            return i;
    }
    return -1;
}

// A flat list: a valid parent is one of the lines, and lines have no children.
int ModeloAgenda::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(_filas.size());
}

QVariant ModeloAgenda::data(const QModelIndex &indice, int rol) const {
    if (!checkIndex(indice, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    if (rol == Qt::DisplayRole || rol == Qt::AccessibleTextRole)
        return _filas.at(indice.row()).texto;
    return {};
}

Qt::ItemFlags ModeloAgenda::flags(const QModelIndex &indice) const {
    if (!checkIndex(indice, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return Qt::NoItemFlags;
    // Headings and failures are read, not chosen: the keyboard passes over them.
    if (_filas.at(indice.row()).tipo != FilaAgenda::Tipo::Partido)
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

void DelegadoAgenda::paint(QPainter *p, const QStyleOptionViewItem &opcion,
                           const QModelIndex &indice) const {
    const auto *modelo = qobject_cast<const ModeloAgenda *>(indice.model());
    // With any other model the standard drawing is used, since the rows' types can't be read.
    if (!modelo)
        return QStyledItemDelegate::paint(p, opcion, indice);
    const FilaAgenda &fila = modelo->fila(indice.row());
    const QColor normal = opcion.palette.color(QPalette::Text);
    // Each of the three ways out below has to call restore(), or the font and pen would leak into
    // the next line painted.
    p->save();
    p->setRenderHint(QPainter::Antialiasing);

    if (fila.tipo == FilaAgenda::Tipo::Dia) {
        p->setFont(fuenteDia(opcion.font));
        p->setPen(colorResaltado);
        const QRect r =
            opcion.rect.adjusted(tarjetaLista::margenH + 4, 6, -tarjetaLista::margenH, 0);
        p->drawText(r, Qt::AlignLeft | Qt::AlignVCenter,
                    p->fontMetrics().elidedText(fila.texto, Qt::ElideRight, r.width()));
        p->restore();
        return;
    }

    const QPainterPath forma = tarjetaAgenda(opcion.rect);
    if (fila.tipo == FilaAgenda::Tipo::Fallo) {
        // darker(130) divides the brightness by 1.3, which sets a failed team apart from the match
        // cards. It also gets no hover or focus effect.
        p->fillPath(forma, tarjetaLista::fondo.darker(130));
        p->setFont(opcion.font);
        const QRect r = forma.boundingRect().toRect().adjusted(tarjetaLista::rellenoH, 0,
                                                               -tarjetaLista::rellenoH, 0);
        p->setPen(tarjetaLista::tenue);
        p->drawText(r, Qt::AlignLeft | Qt::AlignVCenter,
                    p->fontMetrics().elidedText(fila.texto, Qt::ElideRight, r.width()));
        p->restore();
        return;
    }

    const PartidoAgenda &partido = modelo->partido(indice.row());
    QColor fondo = tarjetaLista::fondo;
    if (opcion.state & QStyle::State_MouseOver)
        fondo = fondo.lighter(115);
    p->fillPath(forma, fondo);
    if (opcion.state & QStyle::State_HasFocus) {
        p->setPen(QPen(colorResaltado, 2));
        p->drawPath(forma);
    }

    QRect interior =
        forma.boundingRect().toRect().adjusted(tarjetaLista::rellenoH, tarjetaLista::rellenoV,
                                               -tarjetaLista::rellenoH, -tarjetaLista::rellenoV);
    // The time column is as wide as "por determinar" in the body font, so that every card's
    // lines start at the same place.
    p->setFont(opcion.font);
    const int anchoHora = p->fontMetrics().horizontalAdvance(QStringLiteral("por determinar"));
    // A known time is larger and in the normal colour; without one, the body font is used, the
    // same font the column's width was measured in.
    p->setFont(partido.fila.saque.tieneHora() ? fuenteHora(opcion.font) : opcion.font);
    p->setPen(partido.fila.saque.tieneHora() ? normal : tarjetaLista::tenue);
    p->drawText(QRect(interior.left(), interior.top(), anchoHora, interior.height()),
                Qt::AlignLeft | Qt::AlignVCenter, partido.fila.saque.textoHora());
    interior.setLeft(interior.left() + anchoHora + tarjetaLista::rellenoH);

    p->setFont(opcion.font);
    const int alto = p->fontMetrics().height();
    QRect linea(interior.left(), interior.top(), interior.width(), alto);
    const QString resultado = partido.resultado();
    QFont negrita = opcion.font;
    negrita.setWeight(QFont::DemiBold);
    int finNombres = linea.right();
    // The result is drawn first, at the right edge, so that the names know how much room is left.
    // With the line ending at 400 and a result 30 wide, the names stop at 400 - 42 = 358.
    if (!resultado.isEmpty()) {
        p->setFont(negrita);
        p->setPen(normal);
        p->drawText(linea, Qt::AlignRight | Qt::AlignVCenter, resultado);
        finNombres -= p->fontMetrics().horizontalAdvance(resultado) + 12;
        // Back to the body font before the names, because dibujaTramo() measures with whatever
        // font is set.
        p->setFont(opcion.font);
    }
    const QRect nombres(linea.left(), linea.top(), qMax(0, finNombres - linea.left()), alto);
    // Three pieces in three colours on one line, each starting where the last ended. When room is
    // short the rival, drawn last, is cut first.
    int x = dibujaTramo(p, nombres, nombres.left(), partido.equipoClub, colorResaltado);
    x = dibujaTramo(p, nombres, x, QStringLiteral(" contra "), tarjetaLista::tenue);
    dibujaTramo(p, nombres, x, partido.rival(), normal);

    // One text line plus the gap further down. The place and field lines use the full width, since
    // the result takes room only on the first.
    linea.translate(0, alto + separacionAgenda);
    QString segunda = partido.textoLugar();
    if (!partido.fila.competicion.isEmpty())
        segunda += QStringLiteral(" · ") + partido.fila.competicion;
    dibujaTramo(p, linea, linea.left(), segunda, normal);

    linea.translate(0, alto + separacionAgenda);
    dibujaTramo(p, linea, linea.left(), partido.fila.textoCampo(), tarjetaLista::tenue);
    p->restore();
}

// Heights differ by type, which is why the list can't assume uniform sizes. The width is just the
// one offered; texts too long for it are elided when painted.
QSize DelegadoAgenda::sizeHint(const QStyleOptionViewItem &opcion,
                               const QModelIndex &indice) const {
    const auto *modelo = qobject_cast<const ModeloAgenda *>(indice.model());
    const int alto = QFontMetrics(opcion.font).height();
    const int ancho = opcion.rect.width();
    if (!modelo)
        return {ancho, alto};
    switch (modelo->fila(indice.row()).tipo) {
    case FilaAgenda::Tipo::Dia:
        // paint() drops the top 6 of the extra 14 and centres the text in the rest, which leaves
        // 10 above the heading and 4 below: it sits closer to its own matches.
        return {ancho, QFontMetrics(fuenteDia(opcion.font)).height() + 14};
    case FilaAgenda::Tipo::Fallo:
        return {ancho, 2 * tarjetaLista::margenV + 2 * tarjetaLista::rellenoV + alto};
    case FilaAgenda::Tipo::Partido:
        break;
    }
    // Three text lines and the two gaps between them: with a font 20 high, 60 + 6 = 66, plus the
    // card's margins and padding above and below.
    return {ancho, 2 * tarjetaLista::margenV + 2 * tarjetaLista::rellenoV + 3 * alto +
                       2 * separacionAgenda};
}

#include "moc_vistasagenda.cpp"
