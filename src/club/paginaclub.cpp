/*
 * Builds the club's home page around a view that shows a loading picture, the list of teams or an
 * error card. The first show starts a load; muestraClub then reads the result from the global
 * velmor and builds the content anew. Starring a team and refreshing both end in that same
 * rebuild, and a rebuild from provisional data starts a refresh itself. _cargado tells whether a
 * result has been shown since the last load began, and _actualizando keeps two refreshes from
 * overlapping.
 */
#include "club/paginaclub.h"

#include "club/club.h"
#include "club/estrella.h"
#include "core/autoarranque.h"
#include "core/errores.h"
#include "core/interruptor.h"
#include "core/preferencias.h"
#include "widgets/avisodatos.h"
#include "widgets/barratitulo.h"
#include "widgets/botonicono.h"
#include "widgets/etiquetaajustada.h"
#include "widgets/imagen.h"
#include "widgets/indicadorprogreso.h"
#include "widgets/tarjetapulsable.h"
#include "widgets/tema.h"
#include "widgets/vistafutura.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Dynamic properties set on the cards and stars while the list is built. muestraClub reads them
// from the focused widget before a rebuild and looks for the same values afterwards.
const char *const propiedadEquipo = "idEquipo";
const char *const propiedadSeccion = "seccion";
const QString seccionFavoritos = QStringLiteral("favoritos");
const QString seccionTodos = QStringLiteral("todos");

QLabel *encabezado(const QString &texto, QWidget *parent) {
    auto *l = new EtiquetaAjustada(texto, parent);
    l->setAlignment(Qt::AlignCenter);
    escalaTexto(l, 1.4);
    return l;
}

} // namespace

// No load starts here: showEvent does that. The layout must have its bar and view before
// ponActualidad runs, because that inserts the banner between them by index.
PaginaClub::PaginaClub(QWidget *parent)
    : QWidget(parent), _barra(new BarraTitulo(velmor.nombreClub, false, this)) {
    _vista = new VistaFutura(creaCarga(), this);
    setObjectName(QStringLiteral("paginaClub"));
    _barra->ponEscudo();
    auto *columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(0);
    columna->addWidget(_barra);
    columna->addWidget(_vista, 1);
    ponActualidad();
    _vista->ofreceReintento();
    connect(_vista, &VistaFutura::reintentar, this, &PaginaClub::reintenta);
}

QWidget *PaginaClub::creaCarga() {
    auto *carga = new QWidget(this);
    auto *columna = new QVBoxLayout(carga);
    columna->setContentsMargins(0, 0, 0, 0);
    _portada = new QLabel(carga);
    _portada->setObjectName(QStringLiteral("portadaCarga"));
    _portada->setAccessibleName(QStringLiteral("Escudo del club"));
    _portada->setAlignment(Qt::AlignCenter);
    // Ignored sizes leave the height to the 5 : 2 stretch alone. Otherwise the pixmap would set a
    // minimum size for the label, and the page could not shrink below the picture it last scaled.
    _portada->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    // 5 : 2 gives the picture 1/1.4 of the height.
    columna->addWidget(_portada, 5);
    auto *pie = new QWidget(carga);
    pie->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    auto *columnaPie = new QVBoxLayout(pie);
    columnaPie->addWidget(new IndicadorProgreso(pie), 0, Qt::AlignHCenter | Qt::AlignTop);
    columna->addWidget(pie, 2);
    return carga;
}

void PaginaClub::showEvent(QShowEvent *e) {
    QWidget::showEvent(e);
    // A page that is hidden and shown again keeps its content; only the first show loads.
    if (_iniciada)
        return;
    _iniciada = true;
    _vista->sigue(fetchClub(Pedido::Provisional), [this](Club *) { muestraClub(); });
    // A stored list is on screen by now: the loading picture only for a load that waits.
    if (!_cargado)
        ajustaPortada();
}

void PaginaClub::resizeEvent(QResizeEvent *e) {
    QWidget::resizeEvent(e);
    // Before the first show there is no picture to fit yet, and once a result is on screen the
    // picture is out of use until reintenta brings it back.
    if (_iniciada && !_cargado)
        ajustaPortada();
}

// The loading picture fits a box as wide as the page and 1/1.4 of its height.
void PaginaClub::ajustaPortada() {
    // A view 700 pixels high gives a box of 500, the same share as the 5 of 7 parts that creaCarga
    // gives the label.
    const QSize caja(_vista->width(), qRound(_vista->height() / 1.4));
    // The pixel ratio counts as well as the size: the same box on a denser screen needs a picture
    // with more pixels. The initial ratio of 0 matches no screen, so the first call does draw.
    if (caja == _cajaPortada && devicePixelRatioF() == _ratioPortada)
        return;
    _cajaPortada = caja;
    _ratioPortada = devicePixelRatioF();
    _portada->setPixmap(
        imagenAjustada({QStringLiteral("escudoInfo480.png"), QStringLiteral("escudoInfo.png")},
                       caja, devicePixelRatioF()));
}

// Runs after a load, after a refresh that succeeded and after the favourites are written. An error
// card counts as loaded too: actualiza recognises it by _cargado together with a non-zero
// velmor.estado.
void PaginaClub::muestraClub() {
    _cargado = true;
    // With an error there is no data whose age could be told, so the banner gets an empty one.
    _aviso->muestra(velmor.estado == 0 ? velmor.edad : EdadDatos());
    if (velmor.estado != 0) {
        _vista->fijaDatos(creaTarjetaError());
        _vista->muestraDatos();
        return;
    }

    // Rebuilding keeps the reader where they were: same scroll position, same star focused.
    int desplazamiento = 0;
    QString focoEquipo, focoSeccion;
    // Null until the first list is built. The old list has to be read here, before creaLista
    // points _lista at the new one.
    if (_lista) {
        desplazamiento = _lista->verticalScrollBar()->value();
        // Only widgets tagged with a team count. With the focus on a check box, for instance, both
        // texts stay empty and no star is focused below.
        if (QWidget *foco = focusWidget(); foco && isAncestorOf(foco)) {
            focoEquipo = foco->property(propiedadEquipo).toString();
            focoSeccion = foco->property(propiedadSeccion).toString();
        }
    }
    _vista->fijaDatos(creaLista());
    _vista->muestraDatos();
    _lista->verticalScrollBar()->setValue(desplazamiento);
    if (!focoEquipo.isEmpty()) {
        QToolButton *destino = nullptr;
        for (auto *estrella : _lista->findChildren<QToolButton *>()) {
            if (estrella->property(propiedadEquipo).toString() != focoEquipo)
                continue;
            // The first star of the team is kept as a fallback, and one in the same section
            // replaces it. If a team is unstarred from "Mis Favoritos", its card there is gone
            // after the rebuild, so the focus moves to its star in the full list.
            if (!destino || estrella->property(propiedadSeccion).toString() == focoSeccion)
                destino = estrella;
        }
        if (destino)
            destino->setFocus();
    }
    // Stored data on screen: the service is asked now, and its list taken in place.
    if (velmor.edad.provisional)
        actualiza(false);
}

// A favourite team appears twice, once in each section, which is why the team's id alone does not
// identify a card. _lista is kept for the next rebuild, which reads its scroll position and
// searches its stars.
QWidget *PaginaClub::creaLista() {
    _lista = new QScrollArea;
    _lista->setObjectName(QStringLiteral("listaEquipos"));
    _lista->setWidgetResizable(true);
    _lista->setFrameShape(QFrame::NoFrame);
    auto *contenido = new QWidget;
    auto *columna = new QVBoxLayout(contenido);
    columna->setContentsMargins(8, 8, 8, 8);
    columna->setSpacing(6);

    // Each control knows its section, so that a rebuild can give focus back to the same one.
    auto anade = [columna](QWidget *entrada, const QString &seccion) {
        // A stored favourite that the club's data does not contain gets no card, but it stays in
        // velmor.favoritos.
        if (!entrada)
            return;
        entrada->setProperty(propiedadSeccion, seccion);
        // The search goes through all levels, so the star and the inner cards of the competitions
        // are tagged along with the card that holds them.
        for (auto *hijo : entrada->findChildren<QWidget *>())
            hijo->setProperty(propiedadSeccion, seccion);
        columna->addWidget(entrada);
    };
    columna->addWidget(creaTarjetaAgenda());
    columna->addWidget(creaInterruptorAvisos());
    if (!velmor.favoritos.isEmpty()) {
        columna->addWidget(encabezado(QStringLiteral("Mis Favoritos"), contenido));
        // The empty object makes ponEquipoClub look the team up by its id; the loop over all teams
        // below passes the object itself instead.
        for (const QString &id : std::as_const(velmor.favoritos))
            anade(ponEquipoClub({}, id), seccionFavoritos);
    }
    columna->addWidget(encabezado(QStringLiteral("Todos los equipos del club"), contenido));
    for (const QJsonValue &e : std::as_const(velmor.equipos))
        anade(ponEquipoClub(e.toObject(), {}), seccionTodos);
    // Takes up the spare height, so that a short list stays at the top instead of spreading out.
    columna->addStretch(1);
    _lista->setWidget(contenido);
    return _lista;
}

QWidget *PaginaClub::creaTarjetaAgenda() {
    auto *tarjeta = new TarjetaPulsable;
    tarjeta->setObjectName(QStringLiteral("tarjetaAgenda"));
    tarjeta->setAccessibleName(QStringLiteral("Agenda de la semana"));
    auto *fila = new QHBoxLayout(tarjeta);
    fila->setContentsMargins(14, 10, 14, 10);
    auto *texto = new QLabel(QStringLiteral("Agenda de la semana"), tarjeta);
    escalaTexto(texto, 1.15);
    // Taken from the label after escalaTexto, so that the weight is added to the font it left
    // there.
    QFont negrita = texto->font();
    negrita.setWeight(QFont::DemiBold);
    texto->setFont(negrita);
    QPalette paleta = texto->palette();
    paleta.setColor(QPalette::WindowText, colorResaltado);
    texto->setPalette(paleta);
    fila->addWidget(texto, 1);
    connect(tarjeta, &TarjetaPulsable::pulsada, this, &PaginaClub::abreAgenda);
    return tarjeta;
}

// Both boxes are made anew at each rebuild and take their state from where it is kept: the
// preferences for the first, the autostart file for the second.
QWidget *PaginaClub::creaInterruptorAvisos() {
    auto *interruptor = new QCheckBox(QStringLiteral("Avisos de mis favoritos"));
    interruptor->setObjectName(QStringLiteral("interruptorAvisos"));
    interruptor->setAccessibleName(interruptor->text());
    interruptor->setToolTip(QStringLiteral(
        "Resultados y cambios de horario de tus equipos favoritos, el día del partido"));
    // Set before toggled is connected: showing the stored state must not write it again or
    // announce a change.
    interruptor->setChecked(avisos::activos());
    // The watch at login, when the window is closed: the autostart entry is the setting.
    auto *cerrada = new QCheckBox(QStringLiteral("También con la aplicación cerrada"));
    cerrada->setObjectName(QStringLiteral("interruptorAutoarranque"));
    cerrada->setAccessibleName(cerrada->text());
    cerrada->setToolTip(QStringLiteral(
        "Un pequeño programa sin ventana vigila tus favoritos desde que inicias la sesión"));
    cerrada->setChecked(autoarranque::activo());
    // The second box depends on the first only for being enabled. Turning the first off greys it
    // out but leaves its tick and the autostart entry as they are.
    cerrada->setEnabled(interruptor->isChecked());
    connect(interruptor, &QCheckBox::toggled, this, [this, cerrada](bool activos) {
        // Stored before the signal goes out, so that a listener calling avisos::activos() already
        // gets the new value.
        avisos::fijaActivos(activos);
        cerrada->setEnabled(activos);
        Q_EMIT avisosCambiados(activos);
    });
    connect(cerrada, &QCheckBox::toggled, this, [cerrada](bool activo) {
        // A folder that cannot be written leaves the box as the file is.
        if (!autoarranque::fija(activo, autoarranque::programaAvisos())) {
            // Without the blocker, putting the tick back would emit toggled and run this handler
            // again, with another attempt to change the file.
            const QSignalBlocker bloqueo(cerrada);
            cerrada->setChecked(autoarranque::activo());
        }
    });
    // Lined up with the texts of the cards; the second one under the first's text.
    auto *fila = new QWidget;
    auto *columna = new QVBoxLayout(fila);
    columna->setContentsMargins(14, 2, 14, 2);
    columna->setSpacing(2);
    columna->addWidget(interruptor, 0, Qt::AlignLeft);
    auto *sangria = new QHBoxLayout;
    // The left margin is the width of the tick box plus its gap to the text: with 16 and 6 pixels,
    // the second box starts 22 to the right.
    sangria->setContentsMargins(
        interruptor->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, interruptor) +
            interruptor->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr,
                                              interruptor),
        0, 0, 0);
    sangria->addWidget(cerrada, 0, Qt::AlignLeft);
    columna->addLayout(sangria);
    return fila;
}

// Builds the card in one of three forms. With one competition its name is a plain line and the
// card opens it. With several, each gets an inner card of its own, and the outer card opens the
// first. A team without a text identifier gets plain lines and nothing to press.
QWidget *PaginaClub::ponEquipoClub(const QJsonObject &entrada, const QString &idEquipo) {
    const QJsonObject equipo = entrada.isEmpty() ? velmor.equipo(idEquipo) : entrada;
    if (equipo.isEmpty())
        return nullptr;
    // A team whose identifier is no text cannot be selected or starred: it is only shown.
    const bool seleccionable = equipo.value(QLatin1String("id_equipo")).isString();
    // Empty when the identifier is no text; the checks on seleccionable keep that empty id from
    // reaching velmor.
    const QString id = equipo.value(QLatin1String("id_equipo")).toString();
    const QString nombre = equipo.value(QLatin1String("nombre")).toString();
    const QJsonArray competiciones = equipo.value(QLatin1String("competiciones")).toArray();

    auto *tarjeta = new TarjetaPulsable;
    tarjeta->setObjectName(QStringLiteral("equipo"));
    tarjeta->setProperty(propiedadEquipo, id);
    tarjeta->setAccessibleName(nombre);
    auto *fila = new QHBoxLayout(tarjeta);
    fila->setContentsMargins(14, 10, 8, 10);
    auto *textos = new QVBoxLayout;
    textos->setSpacing(4);
    // Names are shown as the club server sends them, never as markup.
    auto *titulo = new EtiquetaAjustada(nombre, tarjeta);
    titulo->setObjectName(QStringLiteral("nombreEquipo"));
    escalaTexto(titulo, 1.15);
    QFont negrita = titulo->font();
    negrita.setWeight(QFont::DemiBold);
    titulo->setFont(negrita);
    textos->addWidget(titulo);

    for (const QJsonValue &c : competiciones) {
        const QJsonObject competicion = c.toObject();
        const QString cmpnom = competicion.value(QLatin1String("cmpnom")).toString();
        // A single competition needs no inner card, since pressing the team's card already opens
        // it.
        if (competiciones.size() == 1 || !seleccionable) {
            auto *linea = new EtiquetaAjustada(cmpnom, tarjeta);
            linea->setObjectName(QStringLiteral("competicion"));
            textos->addWidget(linea);
            continue;
        }
        auto *tarjetaCmp = new TarjetaPulsable(tarjeta);
        tarjetaCmp->setObjectName(QStringLiteral("tarjetaCompeticion"));
        ponRol(tarjetaCmp, Rol::Interior);
        tarjetaCmp->setAccessibleName(cmpnom);
        tarjetaCmp->setProperty(propiedadEquipo, id);
        auto *interior = new QHBoxLayout(tarjetaCmp);
        interior->setContentsMargins(10, 6, 10, 6);
        interior->addWidget(new EtiquetaAjustada(cmpnom, tarjetaCmp));
        // The id and the competition are captured by value: the press comes long after this loop
        // and its variables are gone.
        connect(tarjetaCmp, &TarjetaPulsable::pulsada, this,
                [this, id, competicion] { abreCompeticion(id, competicion); });
        textos->addWidget(tarjetaCmp);
    }
    fila->addLayout(textos, 1);
    // Returning here leaves out both the star and the press handler of the card.
    if (!seleccionable)
        return tarjeta;

    auto *estrella = new BotonIcono(tarjeta);
    estrella->setObjectName(QStringLiteral("estrella"));
    estrella->setProperty(propiedadEquipo, id);
    estrella->setCheckable(true);
    const bool favorito = velmor.favoritos.contains(id);
    estrella->setChecked(favorito);
    estrella->setIcon(this->estrella(favorito));
    estrella->setIconSize({28, 28});
    estrella->setAccessibleName(QStringLiteral("Favorito"));
    estrella->setToolTip(favorito ? QStringLiteral("Quitar de favoritos")
                                  : QStringLiteral("Añadir a favoritos"));
    // The star shows the stored state; it changes once the write has succeeded. On the state
    // change, not on a click: a screen reader's "Toggle" flips the state without clicking.
    connect(estrella, &QToolButton::toggled, this, [this, id, estrella](bool marcada) {
        {
            // Undoing the change would emit toggled again and switch the favourite a second time.
            // Pressing a grey star thus goes: checked, unchecked here in silence, id added and
            // written, then a rebuild that draws it orange.
            const QSignalBlocker sinEco(estrella);
            estrella->setChecked(!marcada);
        }
        // Must stay last: after a successful write the whole list, this star included, is replaced
        // by a new one.
        cambiaFavorito(id);
    });
    fila->addWidget(estrella, 0, Qt::AlignVCenter);

    // Without competitions there is no group to open, so the card stays without a press handler,
    // though it keeps its star.
    if (!competiciones.isEmpty()) {
        const QJsonObject primera = competiciones.first().toObject();
        connect(tarjeta, &TarjetaPulsable::pulsada, this,
                [this, id, primera] { abreCompeticion(id, primera); });
    }
    return tarjeta;
}

// Draws each star the first time it is asked for. The reference points into _estrellas, so it
// holds for as long as the page does.
const QIcon &PaginaClub::estrella(bool favorito) {
    QIcon &icono = _estrellas[favorito ? 1 : 0];
    if (icono.isNull())
        icono = iconoEstrella(favorito);
    return icono;
}

void PaginaClub::abreCompeticion(const QString &idEquipo, const QJsonObject &competicion) {
    // The selection is set before the signal, because listeners take the team and group from
    // velmor. A missing id_grupo goes on as an empty text.
    velmor.setEqp(idEquipo, competicion.value(QLatin1String("id_grupo")).toString());
    Q_EMIT abreEquipo();
}

// New favourites go to the end, so "Mis Favoritos" lists them in the order in which they were
// starred.
void PaginaClub::cambiaFavorito(const QString &idEquipo) {
    if (velmor.favoritos.contains(idEquipo))
        velmor.favoritos.removeOne(idEquipo);
    else
        velmor.favoritos.append(idEquipo);
    guardaFavoritos();
}

void PaginaClub::guardaFavoritos() {
    try {
        preferencias::escribe(velmor.claveFavoritos(), velmor.favoritos);
    } catch (const ErrorCarga &) {
        // Not rebuilt: the change stays in the record and shows at the next rebuild.
        return;
    }
    muestraClub();
}

QWidget *PaginaClub::creaTarjetaError() {
    auto *fondo = new QWidget;
    auto *centro = new QVBoxLayout(fondo);
    auto *tarjeta = new QFrame(fondo);
    tarjeta->setObjectName(QStringLiteral("tarjetaError"));
    ponRol(tarjeta, Rol::Tarjeta);
    tarjeta->setMaximumWidth(640);
    auto *columna = new QVBoxLayout(tarjeta);
    columna->setContentsMargins(24, 24, 24, 24);
    columna->setSpacing(20);
    auto *mensaje =
        new QLabel(QStringLiteral("Se ha producido el error ") + QString::number(velmor.estado) +
                       QStringLiteral(" al acceder a los datos del Club. Revise la "
                                      "conexión a internet y reinicie la aplicación."),
                   tarjeta);
    mensaje->setObjectName(QStringLiteral("mensajeError"));
    mensaje->setAlignment(Qt::AlignCenter);
    mensaje->setWordWrap(true);
    escalaTexto(mensaje, 2.0);
    columna->addWidget(mensaje);
    auto *ok = new QPushButton(QStringLiteral("OK"), tarjeta);
    ok->setObjectName(QStringLiteral("botonOk"));
    ok->setAccessibleName(QStringLiteral("OK"));
    conContorno(ok);
    escalaTexto(ok, 2.0);
    // The page does not quit by itself: it only passes on the exit code, and whoever listens
    // closes the application.
    connect(ok, &QPushButton::clicked, this, [this] { Q_EMIT salir(0); });
    // The network may be back: asked again from here, or with F5 (the title bar's "Actualizar"),
    // without restarting.
    auto *reintentar = botonReintentar(QStringLiteral("botonReintentar"), tarjeta);
    escalaTexto(reintentar, 2.0);
    connect(reintentar, &QPushButton::clicked, this, &PaginaClub::reintenta);
    auto *botones = new QHBoxLayout;
    botones->setSpacing(16);
    botones->addStretch(1);
    botones->addWidget(ok);
    botones->addWidget(reintentar);
    botones->addStretch(1);
    columna->addLayout(botones);
    // Stretches rather than an alignment: the card then gets a width to wrap its text in, and
    // the height that text needs.
    auto *fila = new QHBoxLayout;
    // The card takes 4 of 6 parts: about 600 pixels on a page 900 wide. At 1200 it would get 800,
    // but its maximum holds it at 640 and the sides take the rest.
    fila->addStretch(1);
    fila->addWidget(tarjeta, 4);
    fila->addStretch(1);
    centro->addStretch(1);
    centro->addLayout(fila);
    centro->addStretch(1);
    ok->setFocus();
    return fondo;
}

void PaginaClub::reintenta() {
    // Cleared before sigue, which may deliver a stored result at once and set it again through
    // muestraClub. Clearing it afterwards would lose that, and the check below would scale a
    // picture nobody sees.
    _cargado = false;
    _vista->muestraCarga();
    _vista->sigue(fetchClub(Pedido::Provisional), [this](Club *) { muestraClub(); });
    if (!_cargado)
        ajustaPortada();
}

void PaginaClub::ponActualidad() {
    _aviso = new AvisoDatos(this);
    // Index 1 lies between the title bar at 0 and the view, which moves to 2.
    static_cast<QVBoxLayout *>(layout())->insertWidget(1, _aviso);
    _barra->ponActualizar();
    // From the title bar the user asked, so a failure brings a short note; a retry from the banner
    // passes false.
    connect(_barra, &BarraTitulo::actualizar, this, [this] { actualiza(); });
    connect(_aviso, &AvisoDatos::reintentar, this, [this] { actualiza(false); });
}

// The team lists are refreshed in place; an error card, or the text of a load that got no
// answer, is a new try from the loading picture.
void PaginaClub::actualiza(bool avisaFallo) {
    if ((_cargado && velmor.estado != 0) || _vista->muestraFallo()) {
        reintenta();
        return;
    }
    // While the first load runs there is no list to refresh, and a request made during another
    // refresh is dropped, not queued.
    if (!_cargado || _actualizando)
        return;
    _actualizando = true;
    // Passing the page as context ties the callback to its life: it does not run if the page is
    // destroyed before the answer comes.
    QCoro::connect(actualizaClub(), this, [this, avisaFallo](bool hecho) {
        // Cleared before muestraClub, which may start a refresh itself when the data is still
        // provisional; with the flag still set, that one would be dropped.
        _actualizando = false;
        if (hecho) {
            muestraClub();
            return;
        }
        // The list on screen stays as it was after a failure.
        _aviso->muestra(velmor.edad);
        if (avisaFallo)
            notaBreve(this, QStringLiteral("No se ha podido actualizar"));
    });
}

#include "moc_paginaclub.cpp"
