/*
 * Turns raw service text into what is shown: character references are decoded, names tidied and
 * dates put in day/month/year order. Decoding walks from one ampersand to the next and hands each
 * to the numeric or the named decoder, which either appends a character and returns the index
 * after the reference, or appends nothing and returns the index it was given. The named decoder
 * reads tables built on first use and constant from then on. Names go through the decoder before
 * they are tidied; dates are cut up on their own, without it.
 */
#include "service/texto.h"

#include <QHash>

namespace {

// Each name in `sinPuntoYComa` is in `conPuntoYComa` too, so a longest name measured on the latter
// bounds both. Keys keep their case: "Eacute" and "eacute" are different characters, and "Amp" is
// no name at all.
struct Referencias {
    QHash<QString, char32_t> conPuntoYComa;
    QHash<QString, char32_t> sinPuntoYComa;
    qsizetype nombreMasLargo = 0;
};

const Referencias &referencias() {
    static const Referencias tabla = [] {
        Referencias t;
        // U+00A0 to U+00FF in order; each also has the legacy form without ";".
        static const char *const latin1[] = {
            "nbsp",   "iexcl",  "cent",   "pound",  "curren", "yen",    "brvbar", "sect",
            "uml",    "copy",   "ordf",   "laquo",  "not",    "shy",    "reg",    "macr",
            "deg",    "plusmn", "sup2",   "sup3",   "acute",  "micro",  "para",   "middot",
            "cedil",  "sup1",   "ordm",   "raquo",  "frac14", "frac12", "frac34", "iquest",
            "Agrave", "Aacute", "Acirc",  "Atilde", "Auml",   "Aring",  "AElig",  "Ccedil",
            "Egrave", "Eacute", "Ecirc",  "Euml",   "Igrave", "Iacute", "Icirc",  "Iuml",
            "ETH",    "Ntilde", "Ograve", "Oacute", "Ocirc",  "Otilde", "Ouml",   "times",
            "Oslash", "Ugrave", "Uacute", "Ucirc",  "Uuml",   "Yacute", "THORN",  "szlig",
            "agrave", "aacute", "acirc",  "atilde", "auml",   "aring",  "aelig",  "ccedil",
            "egrave", "eacute", "ecirc",  "euml",   "igrave", "iacute", "icirc",  "iuml",
            "eth",    "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",   "divide",
            "oslash", "ugrave", "uacute", "ucirc",  "uuml",   "yacute", "thorn",  "yuml"};
        // The code comes from the place in the list alone: "nbsp" is 0xA0, "iexcl" 0xA1, and the
        // 96th name, "yuml", 0xFF. A name added, dropped or moved would shift the code of each
        // name after it.
        char32_t codigo = 0xA0;
        for (const char *nombre : latin1) {
            t.conPuntoYComa.insert(QLatin1String(nombre), codigo);
            t.sinPuntoYComa.insert(QLatin1String(nombre), codigo);
            ++codigo;
        }
        const struct {
            const char *nombre;
            char32_t codigo;
            // Whether the name also counts without ";": "&amp" alone is decoded, "&apos" alone is
            // copied as it stands.
            bool legado;
        } otras[] = {
            {"amp", '&', true},
            {"AMP", '&', true},
            {"lt", '<', true},
            {"LT", '<', true},
            {"gt", '>', true},
            {"GT", '>', true},
            {"quot", '"', true},
            {"QUOT", '"', true},
            {"COPY", 0xA9, true},
            {"REG", 0xAE, true},
            {"apos", '\'', false},
            {"excl", '!', false},
            {"num", '#', false},
            {"dollar", '$', false},
            {"percnt", '%', false},
            {"lpar", '(', false},
            {"rpar", ')', false},
            {"ast", '*', false},
            {"midast", '*', false},
            {"plus", '+', false},
            {"comma", ',', false},
            {"period", '.', false},
            {"sol", '/', false},
            {"colon", ':', false},
            {"semi", ';', false},
            {"equals", '=', false},
            {"quest", '?', false},
            {"commat", '@', false},
            {"lsqb", '[', false},
            {"lbrack", '[', false},
            {"bsol", '\\', false},
            {"rsqb", ']', false},
            {"rbrack", ']', false},
            {"Hat", '^', false},
            {"lowbar", '_', false},
            {"UnderBar", '_', false},
            {"grave", '`', false},
            {"DiacriticalGrave", '`', false},
            {"lcub", '{', false},
            {"lbrace", '{', false},
            {"verbar", '|', false},
            {"vert", '|', false},
            {"VerticalLine", '|', false},
            {"rcub", '}', false},
            {"rbrace", '}', false},
            {"Tab", '\t', false},
            {"NewLine", '\n', false},
            {"NonBreakingSpace", 0xA0, false},
            {"half", 0xBD, false},
            {"centerdot", 0xB7, false},
            {"CenterDot", 0xB7, false},
            {"strns", 0xAF, false},
            {"circledR", 0xAE, false},
            {"pm", 0xB1, false},
            {"PlusMinus", 0xB1, false},
            {"div", 0xF7, false},
            {"Cedilla", 0xB8, false},
            {"DiacriticalAcute", 0xB4, false},
            {"die", 0xA8, false},
            {"Dot", 0xA8, false},
            {"DoubleDot", 0xA8, false},
            {"angst", 0xC5, false},
        };
        for (const auto &o : otras) {
            t.conPuntoYComa.insert(QLatin1String(o.nombre), o.codigo);
            if (o.legado)
                t.sinPuntoYComa.insert(QLatin1String(o.nombre), o.codigo);
        }
        for (auto it = t.conPuntoYComa.cbegin(); it != t.conPuntoYComa.cend(); ++it)
            t.nombreMasLargo = std::max(t.nombreMasLargo, it.key().size());
        return t;
    }();
    return tabla;
}

// ASCII only, unlike QChar::isLetterOrNumber: an accented letter after a reference ends the name
// instead of joining it.
bool esAlfanumerico(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

// The -1 for anything but a hexadecimal digit is what ends the digit loop in `numerica`.
int valorHex(QChar c) {
    if (c >= u'0' && c <= u'9')
        return c.unicode() - u'0';
    if (c >= u'a' && c <= u'f')
        return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    return -1;
}

// Zero, surrogates and codes past the end of Unicode become U+FFFD, so the output never gains a
// null or half a pair. A code above 0xFFFF takes two QChars, which fromUcs4 writes.
void anade(QString &salida, char32_t codigo) {
    if (codigo == 0 || codigo > 0x10FFFF || (codigo >= 0xD800 && codigo <= 0xDFFF))
        codigo = 0xFFFD;
    const char32_t unidad[] = {codigo};
    salida += QString::fromUcs4(unidad, 1);
}

// Decodes the numeric reference at texto[i] == '&', texto[i+1] == '#'. Returns the index after
// it, or i when there are no digits (the ampersand is then copied).
qsizetype numerica(QStringView texto, qsizetype i, QString &salida) {
    qsizetype j = i + 2;
    int base = 10;
    if (j < texto.size() && (texto[j] == u'x' || texto[j] == u'X')) {
        base = 16;
        ++j;
    }
    const qsizetype inicio = j;
    quint64 codigo = 0;
    for (; j < texto.size(); ++j) {
        const int d = base == 16
                          ? valorHex(texto[j])
                          : (texto[j] >= u'0' && texto[j] <= u'9' ? texto[j].unicode() - u'0' : -1);
        if (d < 0)
            break;
        // The cap keeps a long run of digits from overflowing. Once reached it holds, since a
        // further digit only makes the product larger, and `anade` turns 0x110000 into U+FFFD.
        codigo = std::min<quint64>(codigo * base + d, 0x110000);
    }
    if (j == inicio)
        return i;
    // The ";" is optional but swallowed when there: "&#65;" and "&#65" both give "A".
    if (j < texto.size() && texto[j] == u';')
        ++j;
    anade(salida, static_cast<char32_t>(codigo));
    return j;
}

// Decodes the named reference at texto[i] == '&'. Returns the index after it, or i.
qsizetype nombrada(QStringView texto, qsizetype i, QString &salida) {
    const Referencias &t = referencias();
    qsizetype fin = i + 1;
    // The length bound keeps the work for one ampersand small, however long the run of letters
    // after it.
    while (fin < texto.size() && fin - i - 1 < t.nombreMasLargo && esAlfanumerico(texto[fin]))
        ++fin;
    const QStringView nombre = texto.mid(i + 1, fin - i - 1);
    if (nombre.isEmpty())
        return i;
    // The whole name with its ";" is tried before any shorter one, and is the only way to names
    // that have no legacy form.
    if (fin < texto.size() && texto[fin] == u';') {
        const auto it = t.conPuntoYComa.constFind(nombre.toString());
        if (it != t.conPuntoYComa.cend()) {
            anade(salida, it.value());
            return fin + 1;
        }
    }
    // Legacy form: the longest name without ";" that begins the run.
    for (qsizetype largo = nombre.size(); largo > 0; --largo) {
        const auto it = t.sinPuntoYComa.constFind(nombre.left(largo).toString());
        if (it != t.sinPuntoYComa.cend()) {
            anade(salida, it.value());
            qsizetype siguiente = i + 1 + largo;
            if (largo == nombre.size() && siguiente < texto.size() && texto[siguiente] == u';')
                ++siguiente;
            return siguiente;
        }
    }
    return i;
}

// Replaces every non-overlapping pair, left to right: three become two, four become two.
QString unePares(QString texto, QStringView par, QStringView uno) {
    return texto.replace(par.toString(), uno.toString());
}

} // namespace

// A single pass: what a reference decodes to is not read again, so "&amp;lt;" gives "&lt;" and not
// "<".
QString unescape(QStringView texto) {
    QString salida;
    // A reference is never shorter than the character it gives, so the input's length is room
    // enough.
    salida.reserve(texto.size());
    qsizetype i = 0;
    while (i < texto.size()) {
        const qsizetype amp = texto.indexOf(u'&', i);
        if (amp < 0) {
            salida += texto.mid(i);
            break;
        }
        salida += texto.mid(i, amp - i);
        // Stays at `amp` when the ampersand is the last character, which then counts as one that
        // begins no reference.
        qsizetype siguiente = amp;
        if (amp + 1 < texto.size())
            siguiente = texto[amp + 1] == u'#' ? numerica(texto, amp, salida)
                                               : nombrada(texto, amp, salida);
        // Stepping past the copied ampersand is what keeps the loop moving; without it the same
        // one would be found for ever.
        if (siguiente == amp) {
            salida += u'&';
            siguiente = amp + 1;
        }
        i = siguiente;
    }
    return salida;
}

// References are decoded first so that the quotes, blanks and dots they yield are tidied too, and
// twice because a name may come escaped twice: "&amp;quot;" becomes "&quot;" and then a plain
// quote.
QString fixName(const QString &nombre) {
    // Most names need little or nothing: each step runs only where it changes something, so that
    // a long list is not copied name by name for nothing.
    QString limpio = nombre.contains(u'&') ? unescape(unescape(nombre)) : nombre;
    if (limpio.contains(QLatin1String("  ")))
        limpio = unePares(std::move(limpio), u"  ", u" ");
    if (limpio.contains(QLatin1String("\"\"")))
        limpio = unePares(std::move(limpio), u"\"\"", u"\"");
    if (limpio.contains(u'.'))
        limpio.remove(u'.');
    return limpio;
}

// Only the shape is checked, not that the parts are digits or a real date. The views all point
// into `fecha`, and the result is built as a new string before they go.
QString fixFecha(const QString &fecha) {
    // Read in place: the date comes before the first blank and the time after it, up to the next.
    const QString indeterminada = QStringLiteral("Fecha indeterminada");
    const QStringView texto(fecha);
    const qsizetype blanco = texto.indexOf(u' ');
    const QStringView dia = blanco < 0 ? texto : texto.left(blanco);
    const qsizetype guion1 = dia.indexOf(u'-');
    const qsizetype guion2 = guion1 < 0 ? -1 : dia.indexOf(u'-', guion1 + 1);
    // Exactly two hyphens are needed: an empty text, "2024-05" and "1-2-3-4" all end here.
    if (guion2 < 0 || dia.indexOf(u'-', guion2 + 1) >= 0)
        return indeterminada;
    const QStringView primero = dia.left(guion1);
    const QStringView mes = dia.mid(guion1 + 1, guion2 - guion1 - 1);
    const QStringView ultimo = dia.mid(guion2 + 1);
    if (mes == u"00")
        return indeterminada;
    // A first part of four characters is taken as the year: "2024-05-18" and "18-05-2024" both
    // give "18/05/2024".
    const QString textoDia = primero.size() == 4 ? ultimo % u'/' % mes % u'/' % primero
                                                 : primero % u'/' % mes % u'/' % ultimo;
    if (blanco < 0)
        return textoDia;
    QStringView hora = texto.mid(blanco + 1);
    if (const qsizetype otro = hora.indexOf(u' '); otro >= 0)
        hora = hora.left(otro);
    // A time without a colon is dropped and the date shown alone.
    const qsizetype dosPuntos = hora.indexOf(u':');
    if (dosPuntos < 0)
        return textoDia;
    const QStringView horas = hora.left(dosPuntos);
    QStringView minutos = hora.mid(dosPuntos + 1);
    // Seconds are cut off: "17:30:00" shows as "17:30".
    if (const qsizetype otros = minutos.indexOf(u':'); otros >= 0)
        minutos = minutos.left(otros);
    // Hour "00" stands for a time not yet set, whatever the minutes: "2024-05-18 00:00:00" gives
    // "18/05/2024 por determinar."
    if (horas == u"00")
        return textoDia + u" por determinar.";
    return textoDia % u' ' % horas % u':' % minutos;
}
