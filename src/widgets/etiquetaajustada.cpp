/*
 * Keeps the last four heights that QLabel worked out, and drops them all when the text, the font
 * or another property they depend on has changed.
 */
#include "widgets/etiquetaajustada.h"

EtiquetaAjustada::EtiquetaAjustada(const QString &texto, QWidget *parent) : QLabel(parent) {
    _alturas.fill({-1, 0});
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setText(texto);
}

EtiquetaAjustada::Medida EtiquetaAjustada::medidaActual() const {
    return {text(),   font(),   alignment(),  wordWrap(),
            margin(), indent(), frameWidth(), contentsMargins()};
}

int EtiquetaAjustada::heightForWidth(int ancho) const {
    // Negative widths stay out of the table, where -1 would match an empty place.
    if (ancho < 0)
        return QLabel::heightForWidth(ancho);
    if (Medida ahora = medidaActual(); !(ahora == _medida)) {
        _medida = std::move(ahora);
        _alturas.fill({-1, 0});
    }
    for (const auto &[a, alto] : _alturas)
        if (a == ancho)
            return alto;
    const int alto = QLabel::heightForWidth(ancho);
    // Moves the entries one place back, which drops the oldest and frees the front.
    std::move_backward(_alturas.begin(), _alturas.end() - 1, _alturas.end());
    _alturas.front() = {ancho, alto};
    return alto;
}
