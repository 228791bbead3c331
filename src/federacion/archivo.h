#pragma once

#include <QString>

// A text as file-name words: lower-case ASCII letters and digits, accents dropped, anything else
// a separator, the words joined by hyphens ("Burnaleda C.F. \"A\"" gives "burnaleda-c-f-a").
// Empty when nothing is left. Every file the app offers to save is named through it.
// At most largoMaximoArchivo characters, cut at a word's end.
inline constexpr qsizetype largoMaximoArchivo = 80;
QString nombreArchivo(const QString &texto);
