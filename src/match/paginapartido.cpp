/*
 * Loads one match and shows it under a title bar and a banner with the age of the data. The first
 * show starts the load, and its result goes to `muestraPartido`, which has `creaContenido` build a
 * new widget tree and hands it to `_vista`. A refresh goes through `recarga`, which runs one load
 * at a time and ends in the same `muestraPartido`, with the scroll position carried over. Crests
 * download on their own and fill their boxes later; `_escudos` keeps those boxes so that
 * `ajustaEscudos` can size them after a build or a resize.
 */
#include "match/paginapartido.h"

#include "match/seccionespartido.h"

#include "club/club.h"
#include "core/compartido.h"
#include "core/resultado.h"
#include "match/cargapartido.h"
#include "match/filaspartido.h"
#include "match/laminapartido.h"
#include "people/dialogojugador.h"
#include "service/imagenremota.h"
#include "team/equipo.h"
#include "widgets/avisodatos.h"
#include "widgets/barratitulo.h"
#include "widgets/compartir.h"
#include "widgets/disposicionfluida.h"
#include "widgets/imagen.h"
#include "widgets/tarjetapulsable.h"
#include "widgets/tema.h"
#include "widgets/vistafutura.h"

#include <QDesktopServices>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>

namespace {

// Used twice for the score's middle column, as the grid's minimum width and as the label's fixed
// width, so the two have to stay equal.
constexpr int anchoSeparador = 20;
constexpr double escalaResultado = 4.0;

// A crest: as high as its box, a quarter of the window wide at most; a crest wider than the
// box keeps its full height and is cut at the sides.
class CajaEscudo final : public QLabel {
public:
    // The ignored horizontal hint leaves the width to the grid's column stretch, so a wide crest
    // cannot push the score aside. The height is fixed by `fijaCaja`.
    explicit CajaEscudo(QWidget *parent) : QLabel(parent) {
        setAlignment(Qt::AlignCenter);
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    }

    void fijaCaja(QSize caja) {
        // An unchanged box ends here, so a resize that leaves the box as it was does not scale the
        // picture again.
        if (caja == _caja)
            return;
        _caja = caja;
        setFixedHeight(caja.height());
        setMaximumWidth(caja.width());
        updateGeometry();
        ajustaImagen();
    }

    void ponImagen(const QImage &imagen) {
        // The picture is kept at its own size, and each refit scales from it instead of from an
        // already reduced copy.
        _original = QPixmap::fromImage(imagen);
        ajustaImagen();
    }

    QSize sizeHint() const override { return _caja; }
    // A minimum width of zero lets the crest columns shrink in a narrow window, while the height
    // is still asked for in full.
    QSize minimumSizeHint() const override { return {0, _caja.height()}; }

private:
    void ajustaImagen() {
        // Picture and box can come in either order; the first to come stops here and the second
        // one draws. The check also keeps the division below away from a height of zero.
        if (_original.isNull() || _caja.isEmpty())
            return;
        const int alto = _caja.height();
        // The width follows from the full box height: a picture of 200 by 100 in a box 80 high
        // becomes 160 by 80. A very thin picture still gets a width of 1.
        const int ancho =
            qMax(1, qRound(static_cast<double>(_original.width()) * alto / _original.height()));
        setPixmap(ajusta(_original, {ancho, alto}, devicePixelRatioF()));
    }

    QSize _caja;
    QPixmap _original;
};

} // namespace

using namespace piezasPartido;

PaginaPartido::PaginaPartido(QWidget *parent)
    : QWidget(parent), _barra(new BarraTitulo(velmor.nombreClub, true, this)),
      _vista(new VistaFutura(this)) {
    setObjectName(QStringLiteral("paginaPartido"));
    auto *columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(0);
    columna->addWidget(_barra);
    columna->addWidget(_vista, 1);
    connect(_barra, &BarraTitulo::atras, this, &PaginaPartido::atras);
    // Needs the bar and the view already in the layout, since it inserts the banner at index 1,
    // between them.
    ponActualidad();
    // The loading state stays until the load begun in `showEvent` delivers; nothing is fetched
    // while the page is only constructed.
    _vista->muestraCarga();
}

void PaginaPartido::showEvent(QShowEvent *e) {
    QWidget::showEvent(e);
    // A show event comes each time the page is shown again; the flag keeps the first load to the
    // first of them.
    if (_iniciada)
        return;
    _iniciada = true;
    _vista->sigue(fetchPartido(Pedido::Provisional),
                  [this](const std::shared_ptr<Partido> &partido) {
                      // Has to come before `recarga`, which returns at once while `_mostrado` is
                      // still false.
                      muestraPartido(*partido);
                      // Stored data on screen: the service is asked now, its reply taken in
                      // place.
                      if (partido->edad.provisional)
                          recarga(false);
                  });
}

void PaginaPartido::resizeEvent(QResizeEvent *e) {
    QWidget::resizeEvent(e);
    // The window records its new size after its pages have been resized.
    if (_ajustePendiente || _escudos.isEmpty())
        return;
    // Several resize events before the event loop runs again lead to one refit. A page with no
    // crests yet schedules none, because `muestraPartido` fits the boxes it has just built.
    _ajustePendiente = true;
    // A zero timer fires once control is back in the event loop, when the window's new size has
    // been recorded. With `this` as context the call is dropped if the page is destroyed first.
    QTimer::singleShot(0, this, [this] {
        _ajustePendiente = false;
        ajustaEscudos();
    });
}

void PaginaPartido::ajustaEscudos() {
    QSizeF ventana(screenWidth, screenHeight);
    // Without a recorded window size the size of the real window is used, so the boxes do not come
    // out empty.
    if (ventana.width() <= 0 || ventana.height() <= 0)
        ventana = window()->size();
    // A window of 400 by 800 gives a box of 100 by 100.
    const QSize caja(qRound(ventana.width() / 4), qRound(ventana.height() / 8));
    // Boxes of replaced content turn into null pointers once they are destroyed and are skipped.
    // The cast holds because `escudo` alone adds to the list, and it adds nothing but `CajaEscudo`
    // objects.
    for (const QPointer<QLabel> &escudo : std::as_const(_escudos))
        if (escudo)
            static_cast<CajaEscudo *>(escudo.data())->fijaCaja(caja);
}

void PaginaPartido::launchMap(const QString &direccion) {
    const std::optional<QUrl> url = direccionMapa(direccion);
    // The order of the test matters: `url` is read only after it is known to hold a value.
    if (!url || !QDesktopServices::openUrl(*url))
        qInfo("No puede lanzar google url");
}

void PaginaPartido::muestraPartido(const Partido &partido) {
    // Set for the notice below as well, so a match without information can still be refreshed.
    _mostrado = true;
    _aviso->muestra(partido.edad);
    if (!partidoVisible(partido)) {
        auto *aviso =
            etiqueta(QStringLiteral("La información de este partido todavía no está disponible"),
                     nullptr, Qt::AlignCenter, QStringLiteral("sinInformacion"));
        aviso->setMargin(16);
        _vista->fijaDatos(aviso);
        _vista->muestraDatos();
        return;
    }
    _vista->fijaDatos(creaContenido(partido));
    _vista->muestraDatos();
    // New boxes have no size, and a picture that reaches one stays undrawn until this call gives
    // it a box.
    ajustaEscudos();
}

QWidget *PaginaPartido::creaContenido(const Partido &partido) {
    auto *area = new QScrollArea;
    area->setObjectName(QStringLiteral("contenidoPartido"));
    // The sheet follows the width of the viewport, so long texts wrap; with the horizontal bar off
    // there would be no way to reach what sticks out.
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *hoja = new QWidget;
    auto *columna = new QVBoxLayout(hoja);
    columna->setContentsMargins(10, 10, 10, 10);
    columna->setSpacing(10);

    const CabeceraPartido c = cabeceraPartido(partido);
    // The section builders below read both names from these members, so they must be stored before
    // the first of them is called.
    _local = c.nombreLocal;
    _visitante = c.nombreVisitante;
    columna->addWidget(panelCabecera(c, hoja));
    columna->addWidget(panelCampo(partido, hoja));
    // Without a match record the page ends after the header and the pitch; the record's lists
    // would give only empty sections.
    if (partido.hayActa) {
        columna->addWidget(showGoles(partido.goles, hoja));
        columna->addWidget(showAmonestaciones(partido.amonestaciones, hoja));
        columna->addWidget(showSustituciones(QStringLiteral("Sustituciones ") + _local,
                                             partido.sustituciones, 0, hoja));
        columna->addWidget(showSustituciones(QStringLiteral("Sustituciones ") + _visitante,
                                             partido.sustituciones, 1, hoja));
        columna->addWidget(showJugadores(QStringLiteral("Titulares"), partido.titulares, hoja));
        columna->addWidget(showJugadores(QStringLiteral("Suplentes"), partido.suplentes, hoja));
        columna->addWidget(showJugadores(QStringLiteral("Técnicos"), partido.tecnicos, hoja));
    }
    // Takes up the spare height, so that a short page keeps its panels together at the top.
    columna->addStretch(1);
    area->setWidget(hoja);
    return area;
}

QLabel *PaginaPartido::escudo(const QString &direccion, const QString &nombre, QWidget *parent) {
    auto *caja = new CajaEscudo(parent);
    caja->setAccessibleName(nombre.isEmpty() ? QStringLiteral("Escudo")
                                             : QStringLiteral("Escudo de ") + nombre);
    _escudos << caja;
    // The empty box is returned all the same and keeps its place in the grid, so the score stays
    // centred.
    if (direccion.isEmpty())
        return caja;
    // Dropped with the box when the page goes first; a crest that fails leaves the box empty.
    QCoro::connect(capturar(descargaImagen(direccion)), caja,
                   [caja](const Resultado<QByteArray> &r) {
                       // The value is read only after a good result; bytes that do not decode to
                       // an image are dropped just below.
                       if (!r.ok())
                           return;
                       const QImage imagen = decodificaImagen(*r.valor);
                       if (!imagen.isNull())
                           caja->ponImagen(imagen);
                   });
    return caja;
}

QWidget *PaginaPartido::panelCabecera(const CabeceraPartido &c, QWidget *parent) {
    QFrame *p = panel(QStringLiteral("cabecera"), parent);
    auto *columna = new QVBoxLayout(p);
    columna->setContentsMargins(10, 12, 10, 12);
    columna->setSpacing(6);
    columna->addWidget(etiqueta(c.fecha, p, Qt::AlignCenter, QStringLiteral("fecha")));
    columna->addWidget(etiqueta(c.hora, p, Qt::AlignCenter, QStringLiteral("hora")));

    auto *tabla = new QGridLayout;
    tabla->setHorizontalSpacing(4);
    // The crest and score columns share equally what the separator and the gaps leave. In a table
    // 356 wide, 20 go to the separator and 16 to the four gaps, so each of the four gets 80 unless
    // a minimum width interferes.
    for (int col : {0, 1, 3, 4})
        tabla->setColumnStretch(col, 1);
    tabla->setColumnMinimumWidth(2, anchoSeparador);
    columna->addLayout(tabla);

    auto marcador = [p](const QString &texto, const QString &nombre) {
        QLabel *l = etiqueta(texto, p, Qt::AlignCenter, nombre);
        // `etiqueta` turns wrapping on; a score enlarged four times must stay on one line.
        l->setWordWrap(false);
        escalaTexto(l, escalaResultado);
        return l;
    };
    QLabel *resultadoLocal = marcador(c.resultadoLocal, QStringLiteral("resultadoLocal"));
    QLabel *separador = marcador(c.separador, QStringLiteral("separador"));
    separador->setFixedWidth(anchoSeparador);
    QLabel *resultadoVisitante =
        marcador(c.resultadoVisitante, QStringLiteral("resultadoVisitante"));
    QLabel *escudoLocal = escudo(c.imagenLocal, c.nombreLocal, p);
    escudoLocal->setObjectName(QStringLiteral("escudoLocal"));
    QLabel *escudoVisitante = escudo(c.imagenVisitante, c.nombreVisitante, p);
    escudoVisitante->setObjectName(QStringLiteral("escudoVisitante"));
    tabla->addWidget(escudoLocal, 0, 0);
    tabla->addWidget(resultadoLocal, 0, 1);
    tabla->addWidget(separador, 0, 2);
    tabla->addWidget(resultadoVisitante, 0, 3);
    tabla->addWidget(escudoVisitante, 0, 4);

    QLabel *local = etiqueta(c.nombreLocal, p, Qt::AlignCenter, QStringLiteral("nombreLocal"));
    QLabel *visitante =
        etiqueta(c.nombreVisitante, p, Qt::AlignCenter, QStringLiteral("nombreVisitante"));
    // The names stand under their crests in the outer columns; with their width hint ignored, a
    // long name wraps there instead of widening its side.
    celdaEnTabla(local);
    celdaEnTabla(visitante);
    tabla->addWidget(local, 1, 0);
    tabla->addWidget(visitante, 1, 4);
    return p;
}

QWidget *PaginaPartido::panelCampo(const Partido &partido, QWidget *parent) {
    const CampoPartido c = campoPartido(partido.previa);
    QFrame *p = panel(QStringLiteral("campo"), parent);
    auto *columna = new QVBoxLayout(p);
    columna->setContentsMargins(10, 10, 10, 12);
    columna->setSpacing(6);
    columna->addWidget(encabezado(c.titulo, sectionParStyle(), p, QStringLiteral("tituloCampo")));
    if (c.estadio)
        columna->addWidget(etiqueta(*c.estadio, p, Qt::AlignCenter, QStringLiteral("estadio")));
    if (c.direccion)
        columna->addWidget(etiqueta(*c.direccion, p, Qt::AlignCenter, QStringLiteral("direccion")));
    if (c.mapa) {
        auto *boton = new QPushButton(QStringLiteral("Ver la localización del campo"), p);
        boton->setObjectName(QStringLiteral("botonMapa"));
        boton->setAccessibleName(boton->text());
        conContorno(boton);
        // The address is copied into the handler, because `c` is gone when the button is clicked.
        connect(boton, &QPushButton::clicked, this,
                [mapa = *c.mapa] { PaginaPartido::launchMap(mapa); });
        columna->addWidget(boton);
    }
    return p;
}

void PaginaPartido::ponActualidad() {
    _aviso = new AvisoDatos(this);
    static_cast<QVBoxLayout *>(layout())->insertWidget(1, _aviso);
    // `tuPartido()` is called when the picture is asked for, so the picture shows the record
    // current at that moment and not the one from construction.
    _compartir = _barra->ponCompartir([] { return laminaPartido(*tuPartido()); });
    _barra->ponActualizar();
    connect(_barra, &BarraTitulo::actualizar, this, &PaginaPartido::actualiza);
    connect(_aviso, &AvisoDatos::reintentar, this, [this] { recarga(false); });
}

// Drawn again only when the new data came whole; the reader stays where they were.
void PaginaPartido::tomaPartidos(const QList<PartidoCambiado> &cambios, bool encima) {
    bool muestra = false;
    for (const PartidoCambiado &c : cambios) {
        // The list entry is replaced even when the page is not on top; only the reload at the end
        // depends on `encima`.
        if (tuEquipo && tuEquipo->idPartido == c.fila.idPartido) {
            // The page reads the score from the list's entry.
            tuEquipo->partido = c.fila.entrada;
            muestra = true;
        }
    }
    if (muestra && encima)
        actualiza();
}

void PaginaPartido::actualiza() {
    recarga(true);
}

// Only the user's own asking hears of a failure (`avisaFallo`); the banner tells the rest.
void PaginaPartido::recarga(bool avisaFallo) {
    // A request made before anything is on screen, or during another refresh, is dropped and not
    // queued.
    if (!_mostrado || _actualizando)
        return;
    _actualizando = true;
    // While the record is being replaced it is not the match on screen: nothing to share.
    if (_compartir)
        _compartir->setEnabled(false);
    QCoro::connect(actualizaPartido(), this, [this, avisaFallo](bool hecho) {
        // Cleared before the outcome is looked at, so another refresh is possible after a failure
        // too.
        _actualizando = false;
        if (_compartir)
            _compartir->setEnabled(true);
        if (!hecho) {
            // The content on screen stays as it is; only the banner is brought up to date with the
            // record's age.
            _aviso->muestra(tuPartido()->edad);
            if (avisaFallo)
                notaBreve(this, QStringLiteral("No se ha podido actualizar"));
            return;
        }
        // The scroll position has to be read before `muestraPartido` replaces the content.
        auto *antes = findChild<QScrollArea *>(QStringLiteral("contenidoPartido"));
        const int desplazamiento = antes ? antes->verticalScrollBar()->value() : 0;
        muestraPartido(*tuPartido());
        for (auto *area : findChildren<QScrollArea *>(QStringLiteral("contenidoPartido"))) {
            // The replaced area may still be a child of the page and carries the same name, so it
            // is told apart by its pointer. When only the notice is shown, there is no new area to
            // scroll.
            if (area == antes)
                continue;
            // The new sheet is laid out at once, because a scroll bar limits its value to its
            // current range. If the new content is shorter, the position ends at its bottom.
            area->widget()->adjustSize();
            area->verticalScrollBar()->setValue(desplazamiento);
        }
    });
}

#include "moc_paginapartido.cpp"
