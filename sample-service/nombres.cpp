/*
 * Makes up the names of people, towns and rival clubs and the colours of kits from fixed word
 * lists, and rewrites clean text with HTML character references and stray spaces. The generating
 * functions draw from the Azar their caller passes in and keep no state of their own. What they
 * return thus hangs on the sequence of draws: adding, removing or reordering a draw or a list
 * entry changes what the same generator yields from there on. The helpers at the top handle the
 * Spanish grammar, and referenciaHtml decides which letters conRarezas may rewrite.
 */
#include "nombres.h"

using namespace Qt::StringLiterals;

namespace muestra {

namespace {

// These lists are built during the program's static initialisation, so the functions that use them
// must not be called from the initialiser of a global in another source file.
const QStringList nombresHombre = {
    u"Antonio"_s, u"Manuel"_s,    u"José"_s,      u"Francisco"_s, u"David"_s,     u"Juan"_s,
    u"Javier"_s,  u"Daniel"_s,    u"Carlos"_s,    u"Jesús"_s,     u"Alejandro"_s, u"Miguel"_s,
    u"Rafael"_s,  u"Pablo"_s,     u"Sergio"_s,    u"Fernando"_s,  u"Jorge"_s,     u"Luis"_s,
    u"Alberto"_s, u"Álvaro"_s,    u"Adrián"_s,    u"Diego"_s,     u"Raúl"_s,      u"Iván"_s,
    u"Rubén"_s,   u"Óscar"_s,     u"Andrés"_s,    u"Joaquín"_s,   u"Ramón"_s,     u"Víctor"_s,
    u"Hugo"_s,    u"Mario"_s,     u"Marcos"_s,    u"Nicolás"_s,   u"Gonzalo"_s,   u"Íñigo"_s,
    u"Martín"_s,  u"Lucas"_s,     u"Mateo"_s,     u"Samuel"_s,    u"Aitor"_s,     u"Ismael"_s,
    u"Germán"_s,  u"Agustín"_s,   u"Sebastián"_s, u"Julián"_s,    u"Tomás"_s,     u"Emilio"_s,
    u"Enrique"_s, u"Cristóbal"_s,
};

const QStringList nombresMujer = {
    u"María"_s,     u"Carmen"_s, u"Lucía"_s,    u"Laura"_s,  u"Marta"_s,   u"Paula"_s,
    u"Sara"_s,      u"Andrea"_s, u"Cristina"_s, u"Alba"_s,   u"Irene"_s,   u"Claudia"_s,
    u"Raquel"_s,    u"Noelia"_s, u"Inés"_s,     u"Sofía"_s,  u"Elena"_s,   u"Patricia"_s,
    u"Nerea"_s,     u"Julia"_s,  u"Verónica"_s, u"Ángela"_s, u"Rocío"_s,   u"Begoña"_s,
    u"Estefanía"_s, u"Aurora"_s, u"Celia"_s,    u"Mónica"_s, u"Lorena"_s,  u"Miriam"_s,
    u"Aitana"_s,    u"Noemí"_s,  u"Salomé"_s,   u"Judith"_s, u"Beatriz"_s,
};

// Needs at least two different entries: nombrePersona draws again until the second surname differs
// from the first, and with a single one it would never finish.
const QStringList apellidos = {
    u"García"_s,    u"Rodríguez"_s, u"González"_s, u"Fernández"_s, u"López"_s,     u"Martínez"_s,
    u"Sánchez"_s,   u"Pérez"_s,     u"Gómez"_s,    u"Martín"_s,    u"Jiménez"_s,   u"Ruiz"_s,
    u"Hernández"_s, u"Díaz"_s,      u"Moreno"_s,   u"Muñoz"_s,     u"Álvarez"_s,   u"Romero"_s,
    u"Alonso"_s,    u"Gutiérrez"_s, u"Navarro"_s,  u"Torres"_s,    u"Domínguez"_s, u"Vázquez"_s,
    u"Ramos"_s,     u"Gil"_s,       u"Ramírez"_s,  u"Serrano"_s,   u"Blanco"_s,    u"Molina"_s,
    u"Morales"_s,   u"Suárez"_s,    u"Ortega"_s,   u"Delgado"_s,   u"Castro"_s,    u"Ortiz"_s,
    u"Rubio"_s,     u"Marín"_s,     u"Sanz"_s,     u"Núñez"_s,     u"Iglesias"_s,  u"Medina"_s,
    u"Garrido"_s,   u"Cortés"_s,    u"Castillo"_s, u"Santos"_s,    u"Lozano"_s,    u"Guerrero"_s,
    u"Cano"_s,      u"Prieto"_s,    u"Méndez"_s,   u"Cruz"_s,      u"Calvo"_s,     u"Gallego"_s,
    u"Vidal"_s,     u"León"_s,      u"Márquez"_s,  u"Herrera"_s,   u"Peña"_s,      u"Flores"_s,
    u"Cabrera"_s,   u"Campos"_s,    u"Vega"_s,     u"Fuentes"_s,   u"Carrasco"_s,  u"Caballero"_s,
    u"Reyes"_s,     u"Nieto"_s,     u"Aguilar"_s,  u"Pascual"_s,   u"Montero"_s,   u"Hidalgo"_s,
    u"Ibáñez"_s,    u"Ferrer"_s,    u"Durán"_s,    u"Benítez"_s,   u"Carmona"_s,   u"Crespo"_s,
    u"Román"_s,     u"Sáez"_s,      u"Velasco"_s,  u"Moya"_s,      u"Parra"_s,     u"Bravo"_s,
    u"Gallardo"_s,  u"Escudero"_s,  u"Villalón"_s, u"Quiñones"_s,  u"Ordóñez"_s,   u"Galán"_s,
};

// No town is repeated, so a caller that takes successive entries of the shuffled copy from pueblos
// gets different towns.
const QStringList nombresPueblo = {
    u"Valdelora"_s,
    u"Fuenterrasa"_s,
    u"Torrecilla del Monte"_s,
    u"Villanueva de Almira"_s,
    u"Castilblanco de Oriol"_s,
    u"Peñalba del Río"_s,
    u"Almedrán"_s,
    u"Cañaverosa"_s,
    u"Benamorilla"_s,
    u"Villaterna"_s,
    u"Alcorrín"_s,
    u"Navarredonda Baja"_s,
    u"Los Alcores"_s,
    u"Moraleja del Cerro"_s,
    u"Santa Olaya"_s,
    u"San Bartolo de la Vega"_s,
    u"Campillos de Ardal"_s,
    u"Aldeaseca"_s,
    u"La Rambla Nueva"_s,
    u"Puebla de Ornija"_s,
    u"Torremolinar"_s,
    u"Olivares de Tajuña"_s,
    u"Cerro Alvar"_s,
    u"Albarraque"_s,
    u"Guadalmena"_s,
    u"Benacázar"_s,
    u"Casarejos del Campo"_s,
    u"Hinojar de la Sierra"_s,
    u"Valverde de Lucerna"_s,
    u"Fuentelmonte"_s,
    u"El Carpio Viejo"_s,
    u"Montalbanejo"_s,
    u"Jaraíz Alto"_s,
    u"Villalcázar de Orbe"_s,
    u"Guadalmedí"_s,
    u"Alcaucín Bajo"_s,
    u"Torreblanca de Ebro"_s,
    u"La Zarzuela Chica"_s,
    u"Pozoamargo Nuevo"_s,
    u"Candelario del Llano"_s,
    u"Valdemoro de Ortigas"_s,
    u"Arenales de Soria"_s,
    u"Malpartida Alta"_s,
    u"Cuevas de Almúnia"_s,
    u"Robledillo"_s,
    u"Salinas de Añón"_s,
    u"Monteagudo del Cid"_s,
    u"Quintanar de Orbigo"_s,
    u"Ribera Baja"_s,
    u"Villarejo de Ossa"_s,
    u"Sotoserrano Nuevo"_s,
    u"Las Cumbres de Arán"_s,
    u"Mirabueno"_s,
    u"Collado Hermoso"_s,
    u"Tresjuncos del Valle"_s,
    u"Palomares de Huebra"_s,
    u"Higuera de Ondarra"_s,
    u"Nava del Rey Chico"_s,
    u"Cabezarrubias"_s,
    u"Encinasola Alta"_s,
    u"Zarzalejo de Búrdalo"_s,
    u"Castrillo de Ánsar"_s,
    u"Almonacid del Páramo"_s,
    u"Benaoján de Arriba"_s,
    u"Trasmoz Nuevo"_s,
    u"Cantalapiedra Baja"_s,
};

const QStringList apodos = {
    u"Los Olivos"_s, u"El Pilar"_s, u"La Estrella"_s, u"San Isidro"_s, u"El Molino"_s,
};

// A colour in the forms that Spanish agreement asks for: masculine for the shorts, feminine for
// the shirt, feminine plural for socks and sleeves. The pointers refer to string literals, which
// live as long as the program.
struct Color {
    const char16_t *masculino, *femenino, *femeninoPlural;
    const char *rgb;
};

// Needs at least three entries, because equipacionAlAzar draws until it has three different ones.
// Colours that don't change with gender or number still fill each form, so no code has to treat
// them apart.
const Color colores[] = {
    {u"blanco", u"blanca", u"blancas", "#FFFFFF"},
    {u"negro", u"negra", u"negras", "#000000"},
    {u"rojo", u"roja", u"rojas", "#C8102E"},
    {u"azul", u"azul", u"azules", "#1F4E9D"},
    {u"celeste", u"celeste", u"celestes", "#6CACE4"},
    {u"verde", u"verde", u"verdes", "#1B7A3A"},
    {u"amarillo", u"amarilla", u"amarillas", "#F2C400"},
    {u"naranja", u"naranja", u"naranjas", "#F28C00"},
    {u"granate", u"granate", u"granates", "#7A1F2B"},
    {u"morado", u"morada", u"moradas", "#5B2C83"},
    {u"gris", u"gris", u"grises", "#8A8D8F"},
    {u"azul marino", u"azul marino", u"azul marino", "#14213D"},
};

// Takes its own copy, so the caller's text isn't altered. The test matters because an empty string
// has no first character to replace. Only that character changes: "azul marino" gives "Azul
// marino".
QString mayuscula(QString s) {
    if (!s.isEmpty())
        s[0] = s.at(0).toUpper();
    return s;
}

// Joins as Spanish does, with "y" before the last item: blanca, roja, azul gives "blanca, roja y
// azul", and two items get no comma. The list must not be empty, since last() needs an element.
QString enumera(const QStringList &partes) {
    if (partes.size() == 1)
        return partes.first();
    return partes.mid(0, partes.size() - 1).join(u", ") + u" y " + partes.last();
}

} // namespace

QString nombrePersona(Azar &azar, bool mujer) {
    const QString &nombre = azar.elige(mujer ? nombresMujer : nombresHombre);
    QString primero = azar.elige(apellidos);
    QString segundo = azar.elige(apellidos);
    // Only the second surname is drawn again, so the first keeps its place and the two always
    // differ.
    while (segundo == primero)
        segundo = azar.elige(apellidos);
    // Now and then a compound first name.
    if (!mujer && azar.probabilidad(0.08))
        return primero + u' ' + segundo + u", " + u"José " + nombre;
    // The sex is tested before the draw in both conditions, so a person costs one draw here,
    // whether man or woman. Swapping the operands would add a draw and shift all that follows.
    if (mujer && azar.probabilidad(0.08))
        return primero + u' ' + segundo + u", " + u"María " + nombre;
    return primero + u' ' + segundo + u", " + nombre;
}

QStringList pueblos(Azar &azar) {
    // The shuffle works in place, so it gets a copy and the constant list keeps its order for the
    // next call.
    QStringList lista = nombresPueblo;
    azar.baraja(lista);
    return lista;
}

QString nombreClubRival(Azar &azar, const QString &pueblo) {
    // Twelve equally weighted cases if the draw is even: three give C.D., two give U.D., and each
    // remaining form has one. A 4 with Valdelora gives "U.D. Valdelora".
    const int tipo = azar.entero(0, 11);
    switch (tipo) {
    case 0:
    case 1:
    case 2:
        return u"C.D. "_s + pueblo;
    case 3:
    case 4:
        return u"U.D. "_s + pueblo;
    case 5:
        return u"C.F. "_s + pueblo;
    case 6:
        return u"Atlético "_s + pueblo;
    case 7:
        return u"A.D. "_s + pueblo;
    case 8:
        return u"S.D. "_s + pueblo;
    case 9:
        return u"Real "_s + pueblo + u" C.F.";
    case 10:
        return pueblo + u" C.F.";
    // Reached only by 11, the one value without a case. It is also the only form that makes a
    // second draw, for the nickname.
    default:
        // The federation doubles the quotes of a nickname.
        return u"C.D. \"\""_s + azar.elige(apodos) + u"\"\" " + pueblo;
    }
}

Equipacion equipacionAlAzar(Azar &azar) {
    constexpr int n = int(std::size(colores));
    const Color &a = colores[azar.entero(0, n - 1)];
    // A pointer, because it has to be set again when the draw repeats the first colour. The
    // comparison is between places in the table, so different means another entry.
    const Color *b = &colores[azar.entero(0, n - 1)];
    while (b == &a)
        b = &colores[azar.entero(0, n - 1)];
    // The third colour is always drawn, even if the design ends up using one or two. That way the
    // design has no effect on the draws made up to here.
    const Color *c = &colores[azar.entero(0, n - 1)];
    while (c == &a || c == b)
        c = &colores[azar.entero(0, n - 1)];

    Equipacion e;
    const auto rgb = [](const Color &x) { return QString::fromLatin1(x.rgb); };
    // The design fixes how many colours camisetaRgb lists, joined by slashes in the order the text
    // names them: one, two, two or three. With blanco, rojo and azul, case 1 gives "Blanca y roja
    // a rayas" and "#FFFFFF/#C8102E".
    switch (azar.entero(0, 3)) {
    case 0:
        e.camiseta = mayuscula(QString::fromUtf16(a.femenino));
        e.camisetaRgb = rgb(a);
        break;
    case 1:
        e.camiseta = mayuscula(QString::fromUtf16(a.femenino)) + u" y " +
                     QString::fromUtf16(b->femenino) + u" a rayas";
        e.camisetaRgb = rgb(a) + u'/' + rgb(*b);
        break;
    case 2:
        // The sleeves are plural and so is their colour: "Blanca con mangas rojas".
        e.camiseta = mayuscula(QString::fromUtf16(a.femenino)) + u" con mangas " +
                     QString::fromUtf16(b->femeninoPlural);
        e.camisetaRgb = rgb(a) + u'/' + rgb(*b);
        break;
    default:
        e.camiseta =
            mayuscula(enumera({QString::fromUtf16(a.femenino), QString::fromUtf16(b->femenino),
                               QString::fromUtf16(c->femenino)})) +
            u" a franjas";
        e.camisetaRgb = rgb(a) + u'/' + rgb(*b) + u'/' + rgb(*c);
        break;
    }
    // The shorts take the first or second colour, never the third, and may have the second even
    // under a shirt of one colour.
    const Color &pantalon = azar.probabilidad(0.5) ? a : *b;
    e.pantalon = mayuscula(QString::fromUtf16(pantalon.masculino));
    e.pantalonRgb = rgb(pantalon);
    // Half of the kits get plain socks. The second draw happens only for the other half, so 0.5 x
    // 0.6 = 30% have a turned top and the remaining 20% list all three colours.
    if (azar.probabilidad(0.5)) {
        e.medias = mayuscula(QString::fromUtf16(a.femeninoPlural));
        e.mediasRgb = rgb(a);
    } else if (azar.probabilidad(0.6)) {
        // Two agreements in one text: the socks are plural, the turned top singular, as in
        // "Blancas con vuelta roja".
        e.medias = mayuscula(QString::fromUtf16(a.femeninoPlural)) + u" con vuelta " +
                   QString::fromUtf16(b->femenino);
        e.mediasRgb = rgb(a) + u'/' + rgb(*b);
    } else {
        e.medias = mayuscula(
            enumera({QString::fromUtf16(a.femeninoPlural), QString::fromUtf16(b->femeninoPlural),
                     QString::fromUtf16(c->femeninoPlural)}));
        e.mediasRgb = rgb(a) + u'/' + rgb(*b) + u'/' + rgb(*c);
    }
    return e;
}

// Gives the bare name of the reference, without ampersand or semicolon, because conRarezas wraps
// it in more than one way. Capital and small letters have names of their own. An empty result
// means that the character has none here and is to be left as it is.
QString referenciaHtml(QChar c) {
    switch (c.unicode()) {
    case u'á':
        return u"aacute"_s;
    case u'é':
        return u"eacute"_s;
    case u'í':
        return u"iacute"_s;
    case u'ó':
        return u"oacute"_s;
    case u'ú':
        return u"uacute"_s;
    case u'Á':
        return u"Aacute"_s;
    case u'É':
        return u"Eacute"_s;
    case u'Í':
        return u"Iacute"_s;
    case u'Ó':
        return u"Oacute"_s;
    case u'Ú':
        return u"Uacute"_s;
    case u'ñ':
        return u"ntilde"_s;
    case u'Ñ':
        return u"Ntilde"_s;
    case u'ü':
        return u"uuml"_s;
    default:
        return {};
    }
}

// One form is chosen for the whole text, so a single result never mixes them. Each call makes the
// same two draws, one for the form and one for the extra space, whatever the text contains.
QString conRarezas(const QString &limpio, Azar &azar) {
    enum class Forma { Utf8, Nombrada, Doble, Numerica };
    // One draw is cut into bands: below 0.45 the text stays as it is, up to 0.80 letters get named
    // references, up to 0.93 doubly escaped ones, and numeric ones above that. For an even draw
    // from 0 to 1 that is 45, 35, 13 and 7%; 0.85 gives Doble.
    const double p = azar.real();
    const Forma forma = p < 0.45   ? Forma::Utf8
                        : p < 0.80 ? Forma::Nombrada
                        : p < 0.93 ? Forma::Doble
                                   : Forma::Numerica;
    QString salida;
    // For é the named form writes eacute as a reference, and the numeric one uses its decimal
    // code, 233. The double form also escapes the ampersand, so a reader has to decode twice to
    // get the letter back. Characters that referenciaHtml doesn't know pass through in every form,
    // an ampersand already in the text among them.
    for (QChar c : limpio) {
        const QString ref = referenciaHtml(c);
        if (ref.isEmpty() || forma == Forma::Utf8)
            salida += c;
        else if (forma == Forma::Nombrada)
            salida += u'&' + ref + u';';
        else if (forma == Forma::Doble)
            salida += u"&amp;" + ref + u';';
        else
            salida += u"&#" + QString::number(c.unicode()) + u';';
    }
    if (azar.probabilidad(0.06)) {
        const qsizetype espacio = salida.indexOf(u' ');
        // The first space is doubled. indexOf gives -1 when there is none and 0 when the text
        // begins with one; both are left alone.
        if (espacio > 0)
            salida.insert(espacio, u' ');
    }
    return salida;
}

} // namespace muestra
