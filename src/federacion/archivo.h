#pragma once

#include <QString>

// A text as file-name words: lower-case ASCII letters and digits, accents dropped, anything else
// a separator, the words joined by hyphens ("Burnaleda C.F. \"A\"" gives "burnaleda-c-f-a").
// Empty when nothing is left. Every file the app offers to save is named through it.
QString nombreArchivo(const QString &texto);
