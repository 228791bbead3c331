#pragma once

#include "widgets/compartir.h"

#include <QWidget>

class QLabel;
class QToolButton;

// A page's title bar: an optional back button, the title at the start and an optional
// image (the club crest) at the end.
class BarraTitulo final : public QWidget {
    Q_OBJECT
public:
    explicit BarraTitulo(const QString &titulo, bool conAtras, QWidget *parent = nullptr);

    void fijaTitulo(const QString &titulo);
    // The club crest at the end of the bar.
    void ponEscudo();
    // An "Actualizar" button, with F5, before the crest; `actualizar` when pressed.
    QToolButton *ponActualizar();
    // An "Exportar calendario…" button, before the refresh and the crest; `exportar` when
    // pressed.
    QToolButton *ponExportar();
    // A "Compartir" menu before the refresh and the crest, for the sheet `hazLamina` makes.
    BotonCompartir *ponCompartir(BotonCompartir::HazLamina hazLamina);
    BotonCompartir *botonCompartir() const { return _compartir; }
    QToolButton *botonAtras() const { return _atras; }

Q_SIGNALS:
    void atras();
    void actualizar();
    void exportar();

private:
    QToolButton *_atras = nullptr;
    QLabel *_titulo = nullptr;
    QLabel *_escudo = nullptr;
    QToolButton *_actualizar = nullptr;
    QToolButton *_exportar = nullptr;
    BotonCompartir *_compartir = nullptr;
};
