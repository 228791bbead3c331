#pragma once

#include <QToolButton>

// An icon-only tool button: the icon alone, with no bevel in any state, and a yellow ring when
// it has the keyboard focus.
class BotonIcono final : public QToolButton {
public:
    explicit BotonIcono(QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *e) override;
};
