/*
 * Builds and opens the dialog about one person. showStaff starts the load and hands it to a view
 * inside the dialog; when the person arrives, tarjetaJugador turns the record into a column of
 * name, season line, photo and statistics table, and the view receives that card. What may be
 * shown is decided beforehand by fichaJugador, so the code here only lays out its answer. The
 * photo is loaded separately and fills its box later, so the card does not wait for it.
 */
#include "people/dialogojugador.h"

#include "core/reloj.h"
#include "core/resultado.h"
#include "people/jugador.h"
#include "service/imagenremota.h"
#include "widgets/avisodatos.h"
#include "widgets/dialogo.h"
#include "widgets/imagen.h"
#include "widgets/tema.h"
#include "widgets/vistafutura.h"

#include <QDateTime>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Height in logical pixels of an icon in the first table row. The row itself adds 14 for padding,
// which makes 42.
constexpr int altoIcono = 28;
constexpr double escalaValores = 1.4;

// Draws icon cells with the icon centred, text cells as usual, and a thin rule between rows.
class DelegadoEstadisticas final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *p, const QStyleOptionViewItem &opcion,
               const QModelIndex &indice) const override {
        // Text cells carry no decoration, so their pixmap is null and they take the ordinary path.
        // The same happens to an icon cell whose picture is missing.
        const QPixmap icono = indice.data(Qt::DecorationRole).value<QPixmap>();
        if (icono.isNull()) {
            QStyledItemDelegate::paint(p, opcion, indice);
        } else {
            // The style draws the cell without its icon, which it would otherwise place beside the
            // text position rather than in the centre. The icon is removed after initStyleOption
            // because that call fills it in from the model.
            QStyleOptionViewItem o(opcion);
            initStyleOption(&o, indice);
            o.features &= ~QStyleOptionViewItem::HasDecoration;
            o.icon = {};
            if (const QWidget *vista = opcion.widget)
                vista->style()->drawControl(QStyle::CE_ItemViewItem, &o, p, vista);
            // The size is in logical pixels: a pixmap 56 pixels high with a ratio of 2 takes up 28
            // here. Using its raw size would put it off centre on dense screens.
            const QSize tamano = icono.deviceIndependentSize().toSize();
            p->drawPixmap(
                QStyle::alignedRect(opcion.direction, Qt::AlignCenter, tamano, opcion.rect), icono);
        }
        // The last row gets no rule beneath it. The rule under the icon row is stronger (alpha 70
        // against 30), so that it reads as a heading.
        if (indice.row() + 1 < indice.model()->rowCount()) {
            p->save();
            p->setPen(QColor(255, 255, 255, indice.row() == 0 ? 70 : 30));
            p->drawLine(opcion.rect.bottomLeft(), opcion.rect.bottomRight());
            p->restore();
        }
    }
};

// The photo's box: as wide as asked when there is room, narrower in a small window, so that the
// card never scrolls sideways. The image is fitted again whenever the box changes.
class CajaFoto final : public QLabel {
public:
    CajaFoto(QSize caja, QWidget *parent) : QLabel(parent), _caja(caja) {
        setAlignment(Qt::AlignCenter);
        setFixedHeight(caja.height());
        setMaximumWidth(caja.width());
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }

    QSize sizeHint() const override { return _caja; }
    // QLabel would report the size of its pixmap as the minimum, and the box could not shrink once
    // a photo was set. Here it may narrow to 120, or to its own width if that is smaller, while
    // the height stays.
    QSize minimumSizeHint() const override { return {qMin(_caja.width(), 120), _caja.height()}; }

    void ponImagen(const QImage &imagen) {
        _original = QPixmap::fromImage(imagen);
        ajustaImagen();
    }

protected:
    void resizeEvent(QResizeEvent *evento) override {
        QLabel::resizeEvent(evento);
        ajustaImagen();
    }

private:
    // Scales from the original each time, so narrowing and widening the window does not degrade
    // the photo. Before the image arrives there is nothing to fit. The new pixmap cannot start
    // another resize through the layout, since both size hints ignore it.
    void ajustaImagen() {
        if (!_original.isNull())
            setPixmap(ajusta(_original, size(), devicePixelRatioF()));
    }

    QSize _caja;
    QPixmap _original;
};

// A scroll area that asks for all of its column, so the dialog grows to fit it and scrolls only
// when the window is too small.
class ColumnaDesplazable final : public QScrollArea {
public:
    using QScrollArea::QScrollArea;

    // QScrollArea limits its own hint to a size based on the font, which would make a long card
    // scroll even in a tall window. The width of the vertical bar is included so that its
    // appearance does not take room from the column.
    QSize sizeHint() const override {
        const int marco = 2 * frameWidth();
        QSize s = widget() ? widget()->sizeHint() : QSize();
        s += QSize(marco + verticalScrollBar()->sizeHint().width(), marco);
        return s;
    }
    QSize minimumSizeHint() const override { return {QScrollArea::minimumSizeHint().width(), 80}; }
};

// Row 0 of the model holds the icons and row f + 1 holds filas[f]. The model and the delegate are
// children of the table because the view does not take ownership of either.
QTableView *tablaEstadisticas(const QList<QStringList> &filas, QWidget *parent) {
    auto *tabla = new QTableView(parent);
    tabla->setObjectName(QStringLiteral("tablaEstadisticas"));
    tabla->setAccessibleName(QStringLiteral("Estadísticas"));
    auto *modelo = new QStandardItemModel(static_cast<int>(filas.size()) + 1, 4, tabla);

    struct Icono {
        const char *archivo;
        const char *nombre;
    };
    // The order must match the columns that fichaJugador writes in each row; the icons and the
    // accessible texts are paired with the values only by position.
    static constexpr Icono iconos[] = {{"balon40.png", "Goles"},
                                       {"amarilla40.png", "Tarjetas amarillas"},
                                       {"doble40.png", "Dobles amarillas"},
                                       {"roja40.png", "Tarjetas rojas"}};
    const qreal dpr = tabla->devicePixelRatioF();
    for (int c = 0; c < 4; ++c) {
        auto *celda = new QStandardItem;
        celda->setData(
            imagenAjustada(QString::fromLatin1(iconos[c].archivo), {4 * altoIcono, altoIcono}, dpr),
            Qt::DecorationRole);
        const QString nombre = QString::fromUtf8(iconos[c].nombre);
        celda->setData(nombre, Qt::AccessibleTextRole);
        celda->setToolTip(nombre);
        celda->setEditable(false);
        modelo->setItem(0, c, celda);
    }
    const QFont grande = fuenteEscalada(tabla->font(), escalaValores);
    for (int f = 0; f < filas.size(); ++f) {
        for (int c = 0; c < 4; ++c) {
            // A row with fewer than four values gives empty cells, as value(c) returns an empty
            // text past the end.
            auto *celda = new QStandardItem(filas[f].value(c));
            celda->setTextAlignment(Qt::AlignCenter);
            celda->setFont(grande);
            // The icon heading is not read along with a value, so each cell names its own column,
            // as in "Goles: 3".
            celda->setData(QString(QString::fromUtf8(iconos[c].nombre) + u": " + filas[f].value(c)),
                           Qt::AccessibleTextRole);
            celda->setEditable(false);
            modelo->setItem(f + 1, c, celda);
        }
    }
    tabla->setModel(modelo);
    tabla->setItemDelegate(new DelegadoEstadisticas(tabla));

    tabla->horizontalHeader()->hide();
    tabla->verticalHeader()->hide();
    tabla->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    tabla->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    const int altoFila = QFontMetrics(grande).height() + 14;
    tabla->verticalHeader()->setDefaultSectionSize(altoFila);
    tabla->setRowHeight(0, altoIcono + 14);
    tabla->setSelectionMode(QAbstractItemView::NoSelection);
    tabla->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tabla->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tabla->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tabla->setFrameShape(QFrame::NoFrame);
    tabla->setShowGrid(false);
    tabla->setFocusPolicy(Qt::StrongFocus);
    // On the dialog's surface, not on a darker well.
    QPalette paleta = tabla->palette();
    paleta.setColor(QPalette::Base, paleta.color(QPalette::AlternateBase));
    tabla->setPalette(paleta);
    // The scroll bars are off, so the height has to cover all rows exactly. With two rows of 36 it
    // is 42 + 2 * 36 = 114; with no statistics only the icon row remains.
    tabla->setFixedHeight(altoIcono + 14 + altoFila * static_cast<int>(filas.size()));
    tabla->setMinimumWidth(4 * 72);
    return tabla;
}

QLabel *etiquetaNombre(const QString &nombre, QWidget *parent) {
    auto *etiqueta = new QLabel(nombre, parent);
    etiqueta->setObjectName(QStringLiteral("nombreJugador"));
    etiqueta->setAlignment(Qt::AlignCenter);
    etiqueta->setWordWrap(true);
    // The name comes from the service, and plain text keeps any markup in it from being
    // interpreted.
    etiqueta->setTextFormat(Qt::PlainText);
    etiqueta->setTextInteractionFlags(Qt::TextSelectableByMouse);
    escalaTexto(etiqueta, 1.4);
    return etiqueta;
}

// The box takes at most 80% of the window's width and 40% of its height: a window of 1000 by 800
// gives 800 by 320. Its height is reserved at once, so the table below does not jump when the
// photo arrives.
QLabel *cajaFoto(const QString &url, const QString &nombre, QSize ventana, QWidget *parent) {
    auto *foto =
        new CajaFoto({qRound(0.8 * ventana.width()), qRound(0.4 * ventana.height())}, parent);
    foto->setObjectName(QStringLiteral("fotoJugador"));
    foto->setAccessibleName(nombre.isEmpty() ? QStringLiteral("Foto")
                                             : QStringLiteral("Foto de ") + nombre);
    // Dropped with the box when the dialog closes first; a failure leaves the box empty.
    QCoro::connect(capturar(descargaImagen(url)), foto, [foto](const Resultado<QByteArray> &r) {
        if (!r.ok())
            return;
        const QImage imagen = decodificaImagen(*r.valor);
        if (!imagen.isNull())
            foto->ponImagen(imagen);
    });
    return foto;
}

} // namespace

// Returns a widget without a parent, which the caller must place or delete. It is the bare column
// when data are missing and a scroll area around the column otherwise. `ahora` matters only for
// the age that decides whether the photo is shown.
QWidget *tarjetaJugador(const Jugador &jugador, QSize ventana, const QDateTime &ahora,
                        const QString &temporada) {
    const FichaJugador ficha = fichaJugador(jugador.datos, ahora);
    auto *hoja = new QWidget;
    auto *columna = new QVBoxLayout(hoja);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(16);
    if (!ficha.nombre.isEmpty())
        columna->addWidget(etiquetaNombre(ficha.nombre, hoja));
    if (!temporada.isEmpty()) {
        auto *linea = new QLabel(hoja);
        linea->setObjectName(QStringLiteral("temporada"));
        linea->setTextFormat(Qt::PlainText);
        linea->setText(temporada);
        linea->setAlignment(Qt::AlignCenter);
        linea->setWordWrap(true);
        columna->addWidget(linea);
    }
    if (!ficha.completa) {
        auto *aviso = new QLabel(QStringLiteral("No hay datos de esta persona."), hoja);
        aviso->setObjectName(QStringLiteral("sinDatos"));
        aviso->setAlignment(Qt::AlignCenter);
        aviso->setWordWrap(true);
        columna->addWidget(aviso);
        columna->addStretch(1);
        return hoja;
    }
    // The address is empty for a minor as well as for a person without a photo, so in neither case
    // is a download started.
    if (!ficha.urlFoto.isEmpty())
        columna->addWidget(cajaFoto(ficha.urlFoto, ficha.nombre, ventana, hoja), 0,
                           Qt::AlignHCenter);
    columna->addWidget(tablaEstadisticas(ficha.estadisticas, hoja));
    columna->addStretch(1);

    auto *desplazable = new ColumnaDesplazable;
    desplazable->setObjectName(QStringLiteral("tarjetaJugador"));
    desplazable->setAccessibleName(QStringLiteral("Ficha"));
    desplazable->setFrameShape(QFrame::NoFrame);
    // The column follows the width of the viewport, which is how a narrower window reaches the
    // photo box and makes it fit its image again.
    desplazable->setWidgetResizable(true);
    desplazable->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    desplazable->setWidget(hoja);
    // Must come after setWidget, which turns the background filling of its widget on. With both
    // turned off, the dialog's surface shows through.
    hoja->setAutoFillBackground(false);
    desplazable->viewport()->setAutoFillBackground(false);
    return desplazable;
}

// `esJugador` changes only the title; players and staff are loaded and shown the same way.
void showStaff(QWidget *pagina, const QString &idJugador, bool esJugador,
               const QString &temporada) {
    if (!pagina)
        return;
    // One request per opening, sent before the dialog is built.
    QCoro::Task<Jugador> carga = fetchJugador(idJugador);

    auto *vista = new VistaFutura;
    vista->setObjectName(QStringLiteral("contenidoJugador"));
    vista->setMinimumWidth(280);
    auto *dialogo = new Dialogo(
        pagina, esJugador ? QStringLiteral("Jugador") : QStringLiteral("Técnico"), vista);
    // The view is gone when the dialog closed first; the load then ends unseen.
    vista->sigue(std::move(carga), [vista, temporada](const Jugador &jugador) {
        // The window is measured when the person arrives, not when the dialog opens, so a resize
        // during the load is taken into account. The age of the reply goes along with the card for
        // the notice about the data.
        vista->fijaDatos(conAvisoDatos(
            tarjetaJugador(jugador, vista->window()->size(), reloj::ahora(), temporada),
            jugador.edad));
        vista->muestraDatos();
    });
    dialogo->abre();
}
