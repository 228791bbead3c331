#pragma once

#include <QColor>
#include <QFont>

class QApplication;
class QPainter;
class QRect;
class QPushButton;
class QWidget;

// The highlight colour: own team, selector labels, chart, headings.
inline const QColor colorResaltado{0xFF, 0xEB, 0x3B};

// The cards the painted lists draw (the team page's matches, the agenda): their place in an
// item's rectangle, the room inside them, their corners and colours.
namespace tarjetaLista {
inline constexpr int margenH = 8;
inline constexpr int margenV = 3;
inline constexpr int rellenoH = 14;
inline constexpr int rellenoV = 8;
inline constexpr qreal radio = 8;
inline const QColor fondo{0x42, 0x42, 0x42};
inline const QColor tenue{0xBD, 0xBD, 0xBD};
} // namespace tarjetaLista

// Shades 50, 100, ..., 900 of the yellow primary colour family.
inline constexpr unsigned int tonosPrimario[] = {0xFFFFFDE7, 0xFFFFF9C4, 0xFFFFF59D, 0xFFFFF176,
                                                 0xFFFFEE58, 0xFFFFEB3B, 0xFFFDD835, 0xFFFBC02D,
                                                 0xFFF9A825, 0xFFF57F17};

// A heading style: a colour and, unless zero, a size in logical pixels; all else is inherited.
struct EstiloTexto {
    QColor color;
    int tamano = 0;

    void aplica(QWidget *w) const;
};

const EstiloTexto &sectionStyle();       // team page sections
const EstiloTexto &sectionParStyle();    // match page sections
const EstiloTexto &subsectionParStyle(); // sub-headings inside them

// Dark Fusion appearance with the yellow primary family, whatever the desktop prefers.
void aplicaTema(QApplication &app);

// Looks the theme gives by role, whatever page the widget is on.
enum class Rol {
    Interior, // a card inside another card: pressable (a team's competitions) or a plain cell
    Tarjeta,  // a plain raised panel (an error card)
};
void ponRol(QWidget *w, Rol rol);
Rol rolDe(const QWidget *w); // Interior or Tarjeta, whichever `w`'s panel is

// A raised panel in `r`: lighter under the pointer, with a yellow ring when it has the focus.
// `borde` is the room kept at the edge for the ring, whether it is drawn or not.
inline constexpr int bordePanel = 2;
void pintaPanel(QPainter &p, const QRect &r, Rol rol, int borde, bool encima, bool foco);
// The focus ring alone: `borde` wide, inside the edge of `r`.
void pintaAnillo(QPainter &p, const QRect &r, qreal radio, int borde);

// A button drawn with a yellow outline and no fill.
void conContorno(QPushButton *boton);

// `f` at `factor` times its size, in whichever unit it is set.
QFont fuenteEscalada(QFont f, double factor);

// Scales a widget's font to `factor` times the normal text size.
void escalaTexto(QWidget *w, double factor);
