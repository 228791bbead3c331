#pragma once

#include <QListView>

class QKeyEvent;

// Whether a key press opens the current item, as a click does: Enter or Space.
bool esPulsacion(const QKeyEvent *e);

// A list whose items open on a click, Enter or Space alike: pulsado() says which. Its items are
// of one height unless told otherwise (setUniformItemSizes), so that only what shows is measured.
class ListaPulsable final : public QListView {
    Q_OBJECT
public:
    explicit ListaPulsable(QWidget *parent = nullptr);

    // Lays the items out now rather than at the next event loop turn, so that the scroll range
    // is right at once.
    void disponAhora();

Q_SIGNALS:
    void pulsado(const QModelIndex &indice);

protected:
    void keyPressEvent(QKeyEvent *e) override;
};
