/*
 * A layout whose height depends on its width. coloca() breaks the items into lines both for
 * heightForWidth(), which only measures, and for setGeometry(), which also places them, so both
 * follow the same rules. It asks tamano() for the size of each item on a line of the given width.
 * Items that report themselves empty, such as hidden widgets, take neither room nor gap there.
 */
#include "widgets/disposicionfluida.h"

#include <QWidget>

DisposicionFluida::DisposicionFluida(QWidget *parent, int hueco) : QLayout(parent), _hueco(hueco) {
    setContentsMargins(0, 0, 0, 0);
}

DisposicionFluida::~DisposicionFluida() {
    // The layout owns its items. takeAt() gives null once the list is empty, which ends the loop.
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void DisposicionFluida::addItem(QLayoutItem *item) {
    _items.append(item);
}

QLayoutItem *DisposicionFluida::takeAt(int i) {
    if (i < 0 || i >= _items.size())
        return nullptr;
    return _items.takeAt(i);
}

int DisposicionFluida::heightForWidth(int ancho) const {
    return coloca(QRect(0, 0, ancho, 0), false);
}

// As wide as the widest minimum and not their sum, since each item can have a line of its own.
QSize DisposicionFluida::minimumSize() const {
    QSize s;
    for (const QLayoutItem *item : _items)
        s = s.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    return s + QSize(m.left() + m.right(), m.top() + m.bottom());
}

// The size with everything on one line: widths of 40 and 60 with a gap of 8 ask for 108, plus
// margins.
QSize DisposicionFluida::sizeHint() const {
    int ancho = 0;
    int alto = 0;
    for (const QLayoutItem *item : _items) {
        if (item->isEmpty())
            continue;
        const QSize s = item->sizeHint();
        ancho += (ancho > 0 ? _hueco : 0) + s.width();
        alto = qMax(alto, s.height());
    }
    const QMargins m = contentsMargins();
    return {ancho + m.left() + m.right(), alto + m.top() + m.bottom()};
}

void DisposicionFluida::setGeometry(const QRect &r) {
    QLayout::setGeometry(r);
    coloca(r, true);
}

// An item no wider than the line. A text that wraps hints at a narrow width of several lines;
// it flows as the narrowest width, up to the line's, at which it is as low as it gets.
QSize DisposicionFluida::tamano(const QLayoutItem *item, int anchoLinea) {
    const QSize s = item->sizeHint();
    int w = qMax(0, qMin(s.width(), anchoLinea));
    if (!item->hasHeightForWidth())
        return {w, s.height()};
    // The lowest height is taken to be the one at the full line width; the search below relies on
    // a text not growing taller as it widens.
    const int minimo = item->heightForWidth(qMax(w, anchoLinea));
    if (item->heightForWidth(w) > minimo) {
        int alto = qMax(w, anchoLinea); // low enough
        // Halves the range keeping `w` too narrow and `alto`, a width despite its name, wide
        // enough. With a line of 300, a hint of 120 and a text that fits from 210 on, it tries
        // 210, 165, 187 and so on until they are 209 and 210, and takes 210.
        while (alto - w > 1) {
            const int medio = w + (alto - w) / 2;
            if (item->heightForWidth(medio) > minimo)
                w = medio;
            else
                alto = medio;
        }
        w = alto;
    }
    return {w, item->heightForWidth(w)};
}

int DisposicionFluida::coloca(const QRect &r, bool aplica) const {
    const QRect area = r.marginsRemoved(contentsMargins());
    int y = area.y();
    qsizetype desde = 0;
    while (desde < _items.size()) {
        // One line: as many items as fit, at least one.
        int ancho = 0;
        int alto = 0;
        qsizetype hasta = desde;
        for (; hasta < _items.size(); ++hasta) {
            const QLayoutItem *item = _items[hasta];
            if (item->isEmpty())
                continue;
            const QSize s = tamano(item, area.width());
            const int siguiente = ancho + (ancho > 0 ? _hueco : 0) + s.width();
            // The line breaks only once it has some width, so an item as wide as the line is still
            // accepted and `hasta` moves on in each round; otherwise the outer loop would not end.
            // With 200 available, a gap of 8 and widths of 90, 90 and 50, the line reaches 188,
            // and the third item, which would make it 246, starts the next.
            if (ancho > 0 && siguiente > area.width())
                break;
            ancho = siguiente;
            alto = qMax(alto, s.height());
        }
        // Placing needs a second pass, because centring an item needs the height of the whole
        // line: one of 20 in a line of 30 goes 5 down.
        if (aplica) {
            int x = area.x();
            for (qsizetype i = desde; i < hasta; ++i) {
                QLayoutItem *item = _items[i];
                if (item->isEmpty())
                    continue;
                const QSize s = tamano(item, area.width());
                item->setGeometry(QRect(x, y + (alto - s.height()) / 2, s.width(), s.height()));
                x += s.width() + _hueco;
            }
        }
        y += alto;
        desde = hasta;
    }
    const QMargins m = contentsMargins();
    return y - area.y() + m.top() + m.bottom();
}
