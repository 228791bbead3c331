#pragma once

#include "team/filasequipo.h"
#include "widgets/listapulsable.h"

#include <QComboBox>
#include <QHeaderView>
#include <QListView>
#include <QPixmap>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QWidget>

// A drop-down selector that the wheel turns only while it has the focus (or its list is open):
// scrolling a page past it picks nothing, and each pick here starts a load. The wheel never
// gives it the focus; Tab and a click do.
class Desplegable final : public QComboBox {
    Q_OBJECT
public:
    explicit Desplegable(QWidget *parent = nullptr);

protected:
    void wheelEvent(QWheelEvent *e) override;
};

// A table that grows to show all its rows, scrolls sideways when narrower than its columns and
// reports clicks, Enter and Space on a cell through pulsado().
class TablaPulsable final : public QTableView {
    Q_OBJECT
public:
    explicit TablaPulsable(QWidget *parent = nullptr);

    // Fits the columns to their texts, with room between them, after the rows changed.
    void ajustaColumnas();
    // Scrolls its rows itself, as high as its place: for a table that is the whole of its page.
    void desplazaFilas();
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int ancho) const override;

Q_SIGNALS:
    void pulsado(const QModelIndex &indice);

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    bool _creceConFilas = true;
};

// Paints a match card of ModeloPartidos: the matchday at the leading edge (tab "Partidos"), the
// two match lines with the page's own side in the highlight colour, and the date under them.
class DelegadoPartido final : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *p, const QStyleOptionViewItem &opcion,
               const QModelIndex &indice) const override;
    QSize sizeHint(const QStyleOptionViewItem &opcion, const QModelIndex &indice) const override;
};

// Draws a cell whose text has two lines (a scorer and his team) with the second line muted.
class DelegadoDosLineas final : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *p, const QStyleOptionViewItem &opcion,
               const QModelIndex &indice) const override;
};

// A table's header drawn from its model: background, font, colour and alignment of each heading,
// and an optional icon centred in its section.
class CabeceraTabla final : public QHeaderView {
    Q_OBJECT
public:
    explicit CabeceraTabla(QWidget *parent = nullptr);

    // `icono` centred in a box of `caja` logical pixels in section `seccion`.
    void ponIcono(int seccion, const QPixmap &icono, QSize caja);

protected:
    void paintSection(QPainter *p, const QRect &rect, int seccion) const override;

private:
    int _seccionIcono = -1;
    QPixmap _icono;
    QSize _caja;
};

// The colour boxes of one kit part, side by side after a margin of 1 and before one of 6.
class MuestrasColor final : public QWidget {
    Q_OBJECT
public:
    MuestrasColor(QList<MuestraColor> muestras, QWidget *parent = nullptr);

    const QList<MuestraColor> &muestras() const { return _muestras; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    QList<MuestraColor> _muestras;
};
