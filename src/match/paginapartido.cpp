#include "match/paginapartido.h"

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

constexpr int altoIconoTarjeta = 20;
constexpr int anchoSeparador = 20;
constexpr int anchoMinuto = 30;
constexpr double escalaResultado = 4.0;

// A crest: as high as its box, a quarter of the window wide at most; a crest wider than the
// box keeps its full height and is cut at the sides.
class CajaEscudo final : public QLabel {
public:
    explicit CajaEscudo(QWidget *parent) : QLabel(parent) {
        setAlignment(Qt::AlignCenter);
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    }

    void fijaCaja(QSize caja) {
        if (caja == _caja)
            return;
        _caja = caja;
        setFixedHeight(caja.height());
        setMaximumWidth(caja.width());
        updateGeometry();
        ajustaImagen();
    }

    void ponImagen(const QImage &imagen) {
        _original = QPixmap::fromImage(imagen);
        ajustaImagen();
    }

    QSize sizeHint() const override { return _caja; }
    QSize minimumSizeHint() const override { return {0, _caja.height()}; }

private:
    void ajustaImagen() {
        if (_original.isNull() || _caja.isEmpty())
            return;
        const int alto = _caja.height();
        const int ancho =
            qMax(1, qRound(static_cast<double>(_original.width()) * alto / _original.height()));
        setPixmap(ajusta(_original, {ancho, alto}, devicePixelRatioF()));
    }

    QSize _caja;
    QPixmap _original;
};

QLabel *etiqueta(const QString &texto, QWidget *parent, Qt::Alignment alineacion = Qt::AlignCenter,
                 const QString &nombre = {}) {
    auto *l = new QLabel(parent);
    l->setTextFormat(Qt::PlainText);
    l->setText(texto);
    l->setAlignment(alineacion);
    l->setWordWrap(true);
    if (!nombre.isEmpty())
        l->setObjectName(nombre);
    return l;
}

QLabel *encabezado(const QString &texto, const EstiloTexto &estilo, QWidget *parent,
                   const QString &nombre = {}) {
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

// Cells of a table share its width whatever their text asks for.
void celdaEnTabla(QWidget *celda) {
    QSizePolicy politica = celda->sizePolicy();
    politica.setHorizontalPolicy(QSizePolicy::Ignored);
    celda->setSizePolicy(politica);
}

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
    const qsizetype filas = qMax(entradas[0], entradas[1]);
    for (qsizetype i = 0; i < filas; ++i) {
        for (int lado = 0; lado < 2; ++lado) {
            QWidget *celda = i < entradas[lado] ? crea(lado, i, p)
                                                : celdaTexto(QString(), QStringLiteral("vacia"), p);
            celdaEnTabla(celda);
            tabla->addWidget(celda, static_cast<int>(i) + 1, lado);
        }
    }
    return p;
}

} // namespace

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
    ponActualidad();
    _vista->muestraCarga();
}

void PaginaPartido::showEvent(QShowEvent *e) {
    QWidget::showEvent(e);
    if (_iniciada)
        return;
    _iniciada = true;
    _vista->sigue(fetchPartido(),
                  [this](const std::shared_ptr<Partido> &partido) { muestraPartido(*partido); });
}

void PaginaPartido::resizeEvent(QResizeEvent *e) {
    QWidget::resizeEvent(e);
    // The window records its new size after its pages have been resized.
    if (_ajustePendiente || _escudos.isEmpty())
        return;
    _ajustePendiente = true;
    QTimer::singleShot(0, this, [this] {
        _ajustePendiente = false;
        ajustaEscudos();
    });
}

void PaginaPartido::ajustaEscudos() {
    QSizeF ventana(screenWidth, screenHeight);
    if (ventana.width() <= 0 || ventana.height() <= 0)
        ventana = window()->size();
    const QSize caja(qRound(ventana.width() / 4), qRound(ventana.height() / 8));
    for (const QPointer<QLabel> &escudo : std::as_const(_escudos))
        if (escudo)
            static_cast<CajaEscudo *>(escudo.data())->fijaCaja(caja);
}

void PaginaPartido::launchMap(const QString &direccion) {
    const std::optional<QUrl> url = direccionMapa(direccion);
    if (!url || !QDesktopServices::openUrl(*url))
        qInfo("No puede lanzar google url");
}

void PaginaPartido::muestraPartido(const Partido &partido) {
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
    ajustaEscudos();
}

QWidget *PaginaPartido::creaContenido(const Partido &partido) {
    auto *area = new QScrollArea;
    area->setObjectName(QStringLiteral("contenidoPartido"));
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *hoja = new QWidget;
    auto *columna = new QVBoxLayout(hoja);
    columna->setContentsMargins(10, 10, 10, 10);
    columna->setSpacing(10);

    const CabeceraPartido c = cabeceraPartido(partido);
    _local = c.nombreLocal;
    _visitante = c.nombreVisitante;
    columna->addWidget(panelCabecera(c, hoja));
    columna->addWidget(panelCampo(partido, hoja));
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
    columna->addStretch(1);
    area->setWidget(hoja);
    return area;
}

QLabel *PaginaPartido::escudo(const QString &direccion, const QString &nombre, QWidget *parent) {
    auto *caja = new CajaEscudo(parent);
    caja->setAccessibleName(nombre.isEmpty() ? QStringLiteral("Escudo")
                                             : QStringLiteral("Escudo de ") + nombre);
    _escudos << caja;
    if (direccion.isEmpty())
        return caja;
    // Dropped with the box when the page goes first; a crest that fails leaves the box empty.
    QCoro::connect(capturar(descargaImagen(direccion)), caja,
                   [caja](const Resultado<QByteArray> &r) {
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
    for (int col : {0, 1, 3, 4})
        tabla->setColumnStretch(col, 1);
    tabla->setColumnMinimumWidth(2, anchoSeparador);
    columna->addLayout(tabla);

    auto marcador = [p](const QString &texto, const QString &nombre) {
        QLabel *l = etiqueta(texto, p, Qt::AlignCenter, nombre);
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
        connect(boton, &QPushButton::clicked, this,
                [mapa = *c.mapa] { PaginaPartido::launchMap(mapa); });
        columna->addWidget(boton);
    }
    return p;
}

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
    if (!texto.isEmpty())
        texto += u' ';
    tarjeta->setAccessibleName(texto + u"(min. " + f.minuto + u"' " + icono + u')');

    auto *flujo = new DisposicionFluida(tarjeta, tarjeta->fontMetrics().horizontalAdvance(u' '));
    flujo->setContentsMargins(10, 6, 10, 6);
    for (const QString &palabra : f.palabras)
        flujo->addWidget(etiqueta(palabra, tarjeta, Qt::AlignLeft | Qt::AlignVCenter,
                                  QStringLiteral("palabra")));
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
    tabla->setColumnMinimumWidth(0, anchoMinuto);
    tabla->setColumnStretch(1, 1);
    tabla->setColumnStretch(2, 1);
    columna->addLayout(tabla);
    const QString cabeceras[] = {QStringLiteral("Min"), QStringLiteral("ENTRA"),
                                 QStringLiteral("SALE")};
    for (int col = 0; col < 3; ++col) {
        QLabel *l =
            encabezado(cabeceras[col], subsectionParStyle(), p, QStringLiteral("columnaCambios"));
        if (col > 0)
            celdaEnTabla(l);
        tabla->addWidget(l, 0, col);
    }
    const QJsonArray &lado = pair[side];
    for (qsizetype i = 0; i < lado.size(); ++i) {
        const FilaCambio f = filaCambio(lado.at(i).toObject());
        const int fila = static_cast<int>(i) + 1;
        // 30 wide, wider only for a text that needs it; the column is as wide as its widest.
        QFrame *minuto =
            celdaTexto(f.minuto, QStringLiteral("minuto"), p, Qt::AlignCenter, {2, 6, 2, 6});
        minuto->setMinimumWidth(anchoMinuto);
        minuto->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        tabla->addWidget(minuto, fila, 0, Qt::AlignHCenter);
        TarjetaPulsable *entra = entradaPersona(f.entra, this, p);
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

void PaginaPartido::ponActualidad() {
    _aviso = new AvisoDatos(this);
    static_cast<QVBoxLayout *>(layout())->insertWidget(1, _aviso);
    _barra->ponCompartir([] { return laminaPartido(*tuPartido()); });
    _barra->ponActualizar();
    connect(_barra, &BarraTitulo::actualizar, this, &PaginaPartido::actualiza);
}

// Drawn again only when the new data came whole; the reader stays where they were.
void PaginaPartido::tomaPartidos(const QList<PartidoCambiado> &cambios, bool encima) {
    bool muestra = false;
    for (const PartidoCambiado &c : cambios) {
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
    if (!_mostrado || _actualizando)
        return;
    _actualizando = true;
    QCoro::connect(actualizaPartido(), this, [this](bool hecho) {
        _actualizando = false;
        if (!hecho) {
            notaBreve(this, QStringLiteral("No se ha podido actualizar"));
            return;
        }
        auto *antes = findChild<QScrollArea *>(QStringLiteral("contenidoPartido"));
        const int desplazamiento = antes ? antes->verticalScrollBar()->value() : 0;
        muestraPartido(*tuPartido());
        for (auto *area : findChildren<QScrollArea *>(QStringLiteral("contenidoPartido"))) {
            if (area == antes)
                continue;
            area->widget()->adjustSize();
            area->verticalScrollBar()->setValue(desplazamiento);
        }
    });
}

#include "moc_paginapartido.cpp"
