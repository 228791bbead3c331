#include "federacion/archivo.h"

QString nombreArchivo(const QString &texto) {
    // Accents go with their letter decomposed; what is left that is not a letter or a digit of
    // ASCII separates words.
    const QString descompuesto = texto.normalized(QString::NormalizationForm_KD);
    QString r;
    bool separa = false;
    for (const QChar c : descompuesto) {
        const char16_t u = c.toLower().unicode();
        if ((u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9')) {
            if (separa && !r.isEmpty())
                r += u'-';
            separa = false;
            r += QChar(u);
        } else if (c.category() != QChar::Mark_NonSpacing) {
            separa = true;
        }
    }
    // Long names are cut at a word's end, so no file name runs past 80 characters.
    if (r.size() > largoMaximoArchivo) {
        r.truncate(largoMaximoArchivo + 1);
        const qsizetype corte = r.lastIndexOf(u'-');
        r.truncate(corte > 0 ? corte : largoMaximoArchivo);
    }
    return r;
}
