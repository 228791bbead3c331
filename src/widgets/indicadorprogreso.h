#pragma once

#include <QBasicTimer>
#include <QWidget>

// A circular progress indicator that turns without end while it is visible.
class IndicadorProgreso final : public QWidget {
    Q_OBJECT
public:
    explicit IndicadorProgreso(QWidget *parent = nullptr);
    QSize sizeHint() const override { return {48, 48}; }

protected:
    void paintEvent(QPaintEvent *) override;
    void timerEvent(QTimerEvent *e) override;
    void showEvent(QShowEvent *) override;
    void hideEvent(QHideEvent *) override;

private:
    QBasicTimer _reloj;
    int _angulo = 0;
};
