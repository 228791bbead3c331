#pragma once

#include <QMainWindow>

class QStackedWidget;

// The one window: a stack of pages. Pages say what the user asked for; the navigation that
// owns the window decides where to go.
class Ventana final : public QMainWindow {
    Q_OBJECT
public:
    explicit Ventana(QWidget *parent = nullptr);

    void push(QWidget *pagina);
    void replaceTop(QWidget *pagina);
    void pop();

    QWidget *paginaActual() const;
    // Every page of the stack, the home page first.
    QList<QWidget *> paginasAbiertas() const;
    // Brings the window to the front, as a notice the user chose asks.
    void aparece();
    int paginas() const;

protected:
    void resizeEvent(QResizeEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    void anotaTamano();

    QStackedWidget *_pila;
};
