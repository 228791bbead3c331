#pragma once

#include <QLayout>
#include <QList>

// Lays its items out left to right and starts a new line when the next one does not fit; each
// line's items are centred on it. A text that wraps stays on one line while that fits; wider
// than a line, it gets the line's width and wraps there. Used for text that may break between
// words around an icon, and for a kit's colour boxes and description.
class DisposicionFluida final : public QLayout {
public:
    // `hueco`: horizontal space between items; lines follow each other without a gap.
    DisposicionFluida(QWidget *parent, int hueco);
    ~DisposicionFluida() override;

    void addItem(QLayoutItem *item) override;
    int count() const override { return static_cast<int>(_items.size()); }
    QLayoutItem *itemAt(int i) const override { return _items.value(i); }
    QLayoutItem *takeAt(int i) override;

    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int ancho) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect &r) override;

private:
    // Places the items within `r` (only measures unless `aplica`); returns the height used.
    int coloca(const QRect &r, bool aplica) const;
    static QSize tamano(const QLayoutItem *item, int anchoLinea);

    QList<QLayoutItem *> _items;
    int _hueco;
};
