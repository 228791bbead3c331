/*
 * Draws the sections of a finished match, goals, cards, line-ups and substitutions, and supplies
 * the labels, headings and panels that the page's header and pitch use too. The goals, cards and
 * line-ups go through `seccionDosLados`, which sets both teams side by side and asks a callback
 * for each entry; substitutions have a table of their own for each side. People become tappable
 * entries that open the person dialog over the page. The page must have stored its two team names
 * before the two-sided sections are built.
 */
#include "match/seccionespartido.h"
#include "match/paginapartido.h"

#include "match/filaspartido.h"
#include "people/dialogojugador.h"
#include "widgets/disposicionfluida.h"
#include "widgets/imagen.h"
#include "widgets/tarjetapulsable.h"
#include "widgets/tema.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <array>
#include <functional>

namespace piezasPartido {

QLabel *etiqueta(const QString &texto, QWidget *parent, Qt::Alignment alineacion,
                 const QString &nombre) {
    auto *l = new QLabel(parent);
    // Keeps the label from reading markup: a name that contains "<b>" is shown letter by letter.
    l->setTextFormat(Qt::PlainText);
    l->setText(texto);
    l->setAlignment(alineacion);
    l->setWordWrap(true);
    // An empty name leaves the label without an object name.
    if (!nombre.isEmpty())
        l->setObjectName(nombre);
    return l;
}

QLabel *encabezado(const QString &texto, const EstiloTexto &estilo, QWidget *parent,
                   const QString &nombre) {
    QLabel *l = etiqueta(texto, parent, Qt::AlignCenter, nombre);
    estilo.aplica(l);
    return l;
}

QFrame *panel(const QString &nombre, QWidget *parent) {
    auto *p = new QFrame(parent);
    p->setObjectName(nombre);
    ponRol(p, Rol::Tarjeta);
    return p;
}

// Leaves the width of a cell to the column stretch, so columns of equal stretch stay equal
// whatever their texts. Only the horizontal policy is changed; the vertical one is kept as found.
void celdaEnTabla(QWidget *celda) {
    QSizePolicy politica = celda->sizePolicy();
    politica.setHorizontalPolicy(QSizePolicy::Ignored);
    celda->setSizePolicy(politica);
}

} // namespace piezasPartido

using namespace piezasPartido;

namespace {

constexpr int altoIconoTarjeta = 20;
// The least width of the minute column and of each minute's box, which have to agree for the boxes
// to fill the column.
constexpr int anchoMinuto = 30;

// A small panel holding a plain text, like a person's entry but not tappable: the empty cell of
// a side with fewer entries, and the minute of a substitution.
QFrame *celdaTexto(const QString &texto, const QString &nombre, QWidget *parent,
                   Qt::Alignment alineacion = Qt::AlignLeft | Qt::AlignVCenter,
                   QMargins margenes = {10, 6, 10, 6}) {
    auto *celda = new QFrame(parent);
    celda->setObjectName(nombre);
    ponRol(celda, Rol::Interior);
    auto *columna = new QVBoxLayout(celda);
    columna->setContentsMargins(margenes);
    QLabel *l = etiqueta(texto, celda, alineacion, QStringLiteral("texto"));
    // Undoes the wrapping set by `etiqueta`, so a minute such as "90+3" stays on one line.
    l->setWordWrap(false);
    columna->addWidget(l);
    return celda;
}

using CreaCelda = std::function<QWidget *(int lado, qsizetype i, QWidget *parent)>;

// A section of both sides: its heading, the two team names, then row by row the entries that
// `crea` makes; a side with fewer entries leaves its cells empty.
QFrame *seccionDosLados(const QString &nombre, const QString &titulo, const QString &local,
                        const QString &visitante, std::array<qsizetype, 2> entradas,
                        const CreaCelda &crea, QWidget *parent) {
    QFrame *p = panel(nombre, parent);
    auto *columna = new QVBoxLayout(p);
    columna->setContentsMargins(10, 10, 10, 12);
    columna->setSpacing(8);
    columna->addWidget(encabezado(titulo, sectionParStyle(), p, QStringLiteral("tituloSeccion")));
    auto *tabla = new QGridLayout;
    tabla->setHorizontalSpacing(8);
    tabla->setVerticalSpacing(6);
    tabla->setColumnStretch(0, 1);
    tabla->setColumnStretch(1, 1);
    columna->addLayout(tabla);
    const QString nombres[] = {local, visitante};
    for (int lado = 0; lado < 2; ++lado) {
        QLabel *equipo =
            encabezado(nombres[lado], subsectionParStyle(), p, QStringLiteral("equipoSeccion"));
        celdaEnTabla(equipo);
        tabla->addWidget(equipo, 0, lado);
    }
    // The longer side sets the number of rows: with three goals against one there are three rows,
    // and the shorter side gets two empty cells.
    const qsizetype filas = qMax(entradas[0], entradas[1]);
    for (qsizetype i = 0; i < filas; ++i) {
        for (int lado = 0; lado < 2; ++lado) {
            // `crea` is called only with an index below its side's count, so the callbacks read
            // their lists without a check of their own.
            QWidget *celda = i < entradas[lado] ? crea(lado, i, p)
                                                : celdaTexto(QString(), QStringLiteral("vacia"), p);
            celdaEnTabla(celda);
            // Row 0 holds the team names, so entry 0 goes to row 1.
            tabla->addWidget(celda, static_cast<int>(i) + 1, lado);
        }
    }
    return p;
}

} // namespace

namespace {

// A tappable entry for one person; the tap opens the person dialog over `pagina`.
TarjetaPulsable *entradaPersona(const FilaPersona &f, QWidget *pagina, QWidget *parent) {
    auto *tarjeta = new TarjetaPulsable(parent);
    tarjeta->setObjectName(QStringLiteral("persona"));
    ponRol(tarjeta, Rol::Interior);
    tarjeta->setAccessibleName(f.texto);
    auto *columna = new QVBoxLayout(tarjeta);
    columna->setContentsMargins(10, 6, 10, 6);
    columna->addWidget(
        etiqueta(f.texto, tarjeta, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("texto")));
    // The page is the receiver, so the connection ends when it is destroyed. The id and the player
    // flag are copied, because `f` may be a temporary that is gone before the first tap.
    QObject::connect(
        tarjeta, &TarjetaPulsable::pulsada, pagina,
        [pagina, id = f.idJugador, esJugador = f.esJugador] { showStaff(pagina, id, esJugador); });
    return tarjeta;
}

// A card: the number and the words of the name, each free to start a new line, then
// "(min. <minuto>'", the card's icon and ")" kept together.
TarjetaPulsable *entradaTarjeta(const FilaTarjeta &f, QWidget *pagina, QWidget *parent) {
    auto *tarjeta = new TarjetaPulsable(parent);
    tarjeta->setObjectName(QStringLiteral("persona"));
    ponRol(tarjeta, Rol::Interior);
    const QString icono = nombreIcono(f);
    QString texto = f.palabras.join(u' ');
    // The space is added only after some words; without a name the text then begins directly with
    // "(min.".
    if (!texto.isEmpty())
        texto += u' ';
    // The words are separate labels, so the whole entry is also given as one text: the words "A"
    // and "B" with minute 30 read "A B (min. 30' ", then the icon's name and ")".
    tarjeta->setAccessibleName(texto + u"(min. " + f.minuto + u"' " + icono + u')');

    // The gap between the labels is the width of a space in the card's own font, so the separate
    // words read like running text.
    auto *flujo = new DisposicionFluida(tarjeta, tarjeta->fontMetrics().horizontalAdvance(u' '));
    flujo->setContentsMargins(10, 6, 10, 6);
    for (const QString &palabra : f.palabras)
        flujo->addWidget(etiqueta(palabra, tarjeta, Qt::AlignLeft | Qt::AlignVCenter,
                                  QStringLiteral("palabra")));
    // The flow can break a line between its items but not inside one; as a single widget, the
    // minute, the icon and the closing bracket stay on the same line.
    auto *cola = new QWidget(tarjeta);
    auto *fila = new QHBoxLayout(cola);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->setSpacing(0);
    QLabel *minuto = etiqueta(u"(min. " + f.minuto + u'\'', cola, Qt::AlignLeft | Qt::AlignVCenter,
                              QStringLiteral("minuto"));
    minuto->setWordWrap(false);
    fila->addWidget(minuto);
    auto *imagen = new QLabel(cola);
    imagen->setObjectName(QStringLiteral("iconoTarjeta"));
    imagen->setAccessibleName(icono);
    imagen->setContentsMargins(2, 0, 0, 0);
    // A card type without an icon shows its own text in the icon's place, so the brackets are not
    // left with a gap.
    if (f.icono == IconoTarjeta::Ninguno) {
        imagen->setTextFormat(Qt::PlainText);
        imagen->setText(f.tipo);
    } else {
        imagen->setProperty("archivo", archivoIcono(f.icono));
        imagen->setPixmap(imagenAjustada(archivoIcono(f.icono),
                                         {4 * altoIconoTarjeta, altoIconoTarjeta},
                                         tarjeta->devicePixelRatioF()));
    }
    fila->addWidget(imagen);
    fila->addWidget(etiqueta(QStringLiteral(")"), cola, Qt::AlignLeft | Qt::AlignVCenter));
    flujo->addWidget(cola);

    QObject::connect(
        tarjeta, &TarjetaPulsable::pulsada, pagina,
        [pagina, id = f.idJugador, esJugador = f.esJugador] { showStaff(pagina, id, esJugador); });
    return tarjeta;
}

} // namespace

QWidget *PaginaPartido::showGoles(const ParLados &pair, QWidget *parent) {
    return seccionDosLados(
        QStringLiteral("goles"), QStringLiteral("Goles"), _local, _visitante,
        {pair[0].size(), pair[1].size()},
        [this, &pair](int lado, qsizetype i, QWidget *p) -> QWidget * {
            return entradaPersona(filaGol(pair[lado].at(i).toObject()), this, p);
        },
        parent);
}

QWidget *PaginaPartido::showAmonestaciones(const ParLados &pair, QWidget *parent) {
    // The rows are made before the section, and their own sizes are passed as the counts, so an
    // index always refers to the list that the callback reads. They live until the section is
    // built.
    const std::array<QList<FilaTarjeta>, 2> filas = {filasTarjetas(pair[0]),
                                                     filasTarjetas(pair[1])};
    return seccionDosLados(
        QStringLiteral("amonestaciones"), QStringLiteral("Amonestaciones"), _local, _visitante,
        {filas[0].size(), filas[1].size()},
        [this, &filas](int lado, qsizetype i, QWidget *p) -> QWidget * {
            return entradaTarjeta(filas[lado].at(i), this, p);
        },
        parent);
}

QWidget *PaginaPartido::showJugadores(const QString &title, const ParLados &pair, QWidget *parent) {
    // Gives the section's object name by its exact title; a title not listed here would leave the
    // section with an empty name.
    static const QHash<QString, QString> nombres = {
        {QStringLiteral("Titulares"), QStringLiteral("titulares")},
        {QStringLiteral("Suplentes"), QStringLiteral("suplentes")},
        {QStringLiteral("Técnicos"), QStringLiteral("tecnicos")}};
    return seccionDosLados(
        nombres.value(title), title, _local, _visitante, {pair[0].size(), pair[1].size()},
        [this, &pair](int lado, qsizetype i, QWidget *p) -> QWidget * {
            return entradaPersona(filaAlineado(pair[lado].at(i).toObject()), this, p);
        },
        parent);
}

QWidget *PaginaPartido::showSustituciones(const QString &title, const ParLados &pair, int side,
                                          QWidget *parent) {
    QFrame *p = panel(side == 0 ? QStringLiteral("sustitucionesLocal")
                                : QStringLiteral("sustitucionesVisitante"),
                      parent);
    auto *columna = new QVBoxLayout(p);
    columna->setContentsMargins(10, 10, 10, 12);
    columna->setSpacing(8);
    columna->addWidget(encabezado(title, sectionParStyle(), p, QStringLiteral("tituloSeccion")));
    auto *tabla = new QGridLayout;
    tabla->setHorizontalSpacing(8);
    tabla->setVerticalSpacing(6);
    // The minute column has no stretch and stays narrow, while the players coming on and going off
    // share the rest equally.
    tabla->setColumnMinimumWidth(0, anchoMinuto);
    tabla->setColumnStretch(1, 1);
    tabla->setColumnStretch(2, 1);
    columna->addLayout(tabla);
    const QString cabeceras[] = {QStringLiteral("Min"), QStringLiteral("ENTRA"),
                                 QStringLiteral("SALE")};
    for (int col = 0; col < 3; ++col) {
        QLabel *l =
            encabezado(cabeceras[col], subsectionParStyle(), p, QStringLiteral("columnaCambios"));
        // The heading "Min" keeps its width hint, so that its column is never narrower than the
        // word; the two others give theirs up like the cells below them.
        if (col > 0)
            celdaEnTabla(l);
        tabla->addWidget(l, 0, col);
    }
    // Only this side's changes are listed; a side without any still shows the title and the column
    // headings.
    const QJsonArray &lado = pair[side];
    for (qsizetype i = 0; i < lado.size(); ++i) {
        const FilaCambio f = filaCambio(lado.at(i).toObject());
        const int fila = static_cast<int>(i) + 1;
        // 30 wide, wider only for a text that needs it; the column is as wide as its widest.
        QFrame *minuto =
            celdaTexto(f.minuto, QStringLiteral("minuto"), p, Qt::AlignCenter, {2, 6, 2, 6});
        minuto->setMinimumWidth(anchoMinuto);
        // The box does not grow with its column. When a longer minute widens the column, the other
        // boxes keep their width and are centred in it.
        minuto->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        tabla->addWidget(minuto, fila, 0, Qt::AlignHCenter);
        TarjetaPulsable *entra = entradaPersona(f.entra, this, p);
        // Replaces the name "persona" given by `entradaPersona`, so the two entries of a row can
        // be told apart.
        entra->setObjectName(QStringLiteral("entra"));
        celdaEnTabla(entra);
        tabla->addWidget(entra, fila, 1);
        TarjetaPulsable *sale = entradaPersona(f.sale, this, p);
        sale->setObjectName(QStringLiteral("sale"));
        celdaEnTabla(sale);
        tabla->addWidget(sale, fila, 2);
    }
    return p;
}
