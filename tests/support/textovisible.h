#pragma once

#include <QLabel>
#include <QTextDocument>

// What a label draws, as text: its markup rendered when Qt takes the text for rich text.
inline QString textoVisible(const QLabel *etiqueta) {
    const QString texto = etiqueta->text();
    QTextDocument documento;
    switch (etiqueta->textFormat()) {
    case Qt::PlainText:
        return texto;
    case Qt::AutoText:
        if (!Qt::mightBeRichText(texto))
            return texto;
        [[fallthrough]];
    case Qt::RichText:
        documento.setHtml(texto);
        return documento.toPlainText();
    case Qt::MarkdownText:
        documento.setMarkdown(texto);
        return documento.toPlainText();
    }
    return texto;
}
