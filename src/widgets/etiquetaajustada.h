#pragma once

#include <QFont>
#include <QLabel>
#include <QMargins>

#include <array>

// A word-wrapped label of plain text (names from the services are never read as markup) that
// measures its height for a width once. Layouts ask a label in a list of cards for the same few
// widths many times over (every size hint of every layout above it), and QLabel lays its text
// out again for each question.
class EtiquetaAjustada final : public QLabel {
public:
    explicit EtiquetaAjustada(const QString &texto, QWidget *parent = nullptr);

    int heightForWidth(int ancho) const override;

private:
    // What the heights were measured with: a change to any of them measures again.
    struct Medida {
        QString texto;
        QFont fuente;
        Qt::Alignment alineacion;
        bool ajuste = false;
        int margen = 0, sangria = 0, marco = 0;
        QMargins contenido;

        bool operator==(const Medida &) const = default;
    };
    Medida medidaActual() const;

    mutable Medida _medida;
    // Width and height, the newest first; a width of -1 is an empty place.
    mutable std::array<std::pair<int, int>, 4> _alturas;
};
