#pragma once

#include <QDialog>
#include <QList>
#include <QPointer>

class QFrame;
class QLabel;
class QMouseEvent;
class QPushButton;

// A modal dialog drawn inside the window over a dimmed backdrop: a title, a content widget and
// one "OK" button. It closes on "OK", on Escape and on a click outside its panel, and deletes
// itself once closed. While open, the rest of the window takes no input.
class Dialogo final : public QDialog {
    Q_OBJECT
public:
    // Takes `contenido`. Call abre() to show it.
    Dialogo(QWidget *sobre, const QString &titulo, QWidget *contenido);
    ~Dialogo() override;

    // Covers the window of the page it was made over and puts the focus on "OK".
    void abre();

    QPushButton *botonOk() const { return _ok; }
    QWidget *panel() const;
    QWidget *contenido() const { return _contenido; }

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    void paintEvent(QPaintEvent *evento) override;
    void mousePressEvent(QMouseEvent *evento) override;
    void mouseReleaseEvent(QMouseEvent *evento) override;
    void showEvent(QShowEvent *evento) override;
    void hideEvent(QHideEvent *evento) override;

private:
    void bloqueaVentana();
    void liberaVentana(bool devuelveFoco);

    QFrame *_panel;
    QLabel *_titulo;
    QWidget *_contenido;
    QPushButton *_ok;
    QList<QPointer<QWidget>> _bloqueados;
    QPointer<QWidget> _focoPrevio;
    bool _pulsadoFuera = false;
};

// The dialog of a match whose details are not available yet, over `sobre`: what every list of
// matches opens for one without details.
void abreDialogoSinDetalles(QWidget *sobre);
