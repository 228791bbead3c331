#pragma once

#include "widgets/lamina.h"

#include <QToolButton>

#include <functional>
#include <memory>

class QFileDialog;
class QPrinter;

// The "Compartir" menu of a page's title bar: copies, saves or prints the sheet that the page
// makes at the moment it is chosen.
class BotonCompartir final : public QToolButton {
    Q_OBJECT
public:
    using HazLamina = std::function<lamina::Lamina()>;

    explicit BotonCompartir(HazLamina hazLamina, QWidget *parent = nullptr);

    void copiaImagen();
    void guardaImagen();
    void imprime();

    // Where to save the picture, given the proposed path; empty when the user gave up. A save
    // dialog unless replaced: it adds ".png" itself, and so asks before it overwrites a file.
    std::function<QString(const QString &propuesta)> pideRuta;
    // Sets up the printer; false when the user gave up. The print dialog unless replaced.
    std::function<bool(QPrinter &impresora)> pideImpresora;

Q_SIGNALS:
    // The picture was written to `ruta`.
    void guardada(const QString &ruta);

private:
    HazLamina _hazLamina;
};

// The dialog that asks where to save a picture, starting at `propuesta`.
std::unique_ptr<QFileDialog> dialogoGuardarImagen(QWidget *padre, const QString &propuesta);

// Writes `imagen` as a PNG at `ruta` whole or not at all.
bool guardaPng(const QImage &imagen, const QString &ruta);
