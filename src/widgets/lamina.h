#pragma once

#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QAbstractItemDelegate;
class QAbstractItemModel;
class QPainter;
class QPrinter;
class QTimeZone;

// A picture made for sharing: the club's crest and name, a title, rows of content and the time
// of the data, laid out at a fixed width. Printed, the same rows flow over A4 pages, a page
// break only ever between two rows.
namespace lamina {

// The sheet's width in logical pixels; the picture has twice as many (1080).
inline constexpr double ancho = 540;
inline constexpr double escalaImagen = 2;
inline constexpr double margen = 20;
// The room rows have between the margins.
inline constexpr double anchoContenido = ancho - 2 * margen;
inline const QColor fondo{0x30, 0x30, 0x30};
// One phone screen, in sheet units (1920 pixels): pictures made for sharing fit in it.
inline constexpr double altoPantalla = 960;

// The sheet's text font at `escala` times the normal size, in pixels so that pictures and
// printed pages lay out alike.
QFont fuente(double escala = 1.0);

// A text the sheet draws in a row, in the row's coordinates; it is elided to its box.
struct Texto {
    QRectF caja;
    QString texto;
    double escala = 1.0;
    QColor color = Qt::white;
    int alineacion = Qt::AlignLeft | Qt::AlignVCenter;
    bool negrita = false;
};

// One row, never split across printed pages. `pinta` draws the row's own painting (the pages'
// painting code: a list card, the chart) in its box; the sheet then draws `textos` over it.
// `textosPintados` are the texts that `pinta` draws itself, for checks and readers.
struct Fila {
    double alto = 0;
    std::function<void(QPainter &, const QRectF &)> pinta;
    QList<Texto> textos;
    QStringList textosPintados;
};

struct Lamina {
    // What a saved picture is called by default, without its extension: "burnaleda-jornada-12".
    QString nombreArchivo;
    QString titulo;
    QString subtitulo;
    // When the data arrived: the oldest reply shown.
    QDateTime datosDe;
    QList<Fila> filas;
    // At least this tall (a square picture: `ancho`), the room left going after the rows.
    double altoMinimo = 0;
};

// A text at the box it is drawn in, in sheet coordinates.
struct Colocado {
    QRectF caja;
    QString texto;
};

// Where everything goes: the sheet's size, the crest's box, every text and every row.
struct Disposicion {
    QSizeF tamano;
    QRectF escudo;
    QList<Colocado> textos;
    QList<QRectF> filas;
};
Disposicion dispon(const Lamina &l);

// "Datos de la federación · 14/12/2026 18:42" in `zona`; without a time, the first part alone.
QString lineaDatos(const QDateTime &datosDe, const QTimeZone &zona);

// The picture: ancho x escalaImagen pixels wide, at that device pixel ratio.
QImage imagen(const Lamina &l);

// The rows of each printed page, for pages `altoPagina` tall in sheet units; a row taller than a
// page has one of its own.
QList<QList<int>> paginas(const Lamina &l, double altoPagina);

// Prints the sheet on `impresora`'s pages at their width: the header on the first page, the
// data's time after the last row.
void imprime(const Lamina &l, QPrinter &impresora);

// A heading row and a row per model row from `modelo`'s roles (text, alignment, colours, bold),
// columns `anchos` wide; a width of 0 takes what the others leave. `escala` makes the rows and
// their text smaller (or larger).
QList<Fila> filasTabla(const QAbstractItemModel &modelo, QList<double> anchos, double escala = 1.0);

// A row per item of `modelo`, painted by `delegado` as its list paints it; `textos(i)` is what
// item i shows.
QList<Fila> filasLista(std::shared_ptr<const QAbstractItemModel> modelo,
                       std::shared_ptr<const QAbstractItemDelegate> delegado,
                       const std::function<QStringList(int)> &textos);

// A heading in the highlight colour, on a row of its own.
Fila titulo(const QString &texto);

// Height of `texto` wrapped at `anchoTexto` in fuente(escala).
double altoTexto(const QString &texto, double anchoTexto, double escala = 1.0);

} // namespace lamina
