#pragma once

#include <QFrame>

// A card that acts as a button: click, Enter or Space activates it; screen readers see a button
// named by its accessible name.
class TarjetaPulsable : public QFrame {
    Q_OBJECT
public:
    explicit TarjetaPulsable(QWidget *parent = nullptr);

    void activa() { Q_EMIT pulsada(); }

Q_SIGNALS:
    void pulsada();

protected:
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
};
