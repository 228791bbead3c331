/*
 * Shows the position chart on the team page and paints it on any painter it is given.
 * grafCalificacion reads the series from the shared tuEquipo and nests the chart in a black frame
 * inside a card. The frame watches the window through an event filter and fixes its own size from
 * it, and the card's layout follows. The chart's paint event hands over to pintaEvolucion, which
 * asks dibujaEvolucion for the geometry and then draws it layer by layer.
 */
#include "team/evolucionchart.h"

#include "core/compartido.h"
#include "team/equipo.h"
#include "widgets/tema.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QResizeEvent>
#include <QVBoxLayout>
#include <QtMath>

namespace {

QPen pluma(Pintura pintura) {
    QPen p;
    p.setCapStyle(Qt::FlatCap);
    switch (pintura) {
    case Pintura::Eje:
        p.setColor(Qt::white);
        p.setWidthF(1.0);
        break;
    case Pintura::Rejilla:
        p.setColor(QColor(0x9E, 0x9E, 0x9E));
        p.setWidthF(0.6);
        break;
    case Pintura::Solida:
        p.setColor(colorResaltado);
        p.setWidthF(2.0);
        break;
    case Pintura::Tenue: {
        QColor tenue = colorResaltado;
        tenue.setAlpha(100);
        p.setColor(tenue);
        p.setWidthF(1.4);
        break;
    }
    }
    return p;
}

// As the window recorded it; before it has, the size of the window that holds `w`.
QSizeF tamanoVentana(const QWidget *w) {
    if (screenWidth > 0 && screenHeight > 0)
        return {screenWidth, screenHeight};
    return w->window()->size();
}

// The black box around the chart, S x 0.8 S for the window it is in, with a margin of 2 that
// shows the chart's keyboard focus.
class MarcoEvolucion final : public QWidget {
public:
    // The layout makes the frame the chart's parent. A page not yet placed in its final window
    // reports itself or its current top-level ancestor as the window, so the size set here is
    // provisional until showEvent repeats both steps.
    MarcoEvolucion(QWidget *pagina, EvolucionChart *chart) : _chart(chart) {
        setObjectName(QStringLiteral("marcoEvolucion"));
        auto *columna = new QVBoxLayout(this);
        columna->setContentsMargins(2, 2, 2, 2);
        columna->addWidget(chart);
        chart->installEventFilter(this);
        if (pagina) {
            sigueVentana(pagina->window());
            ajusta(tamanoVentana(pagina));
        }
    }

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override {
        // Filters run before the window records its new size: the event's size is the new one.
        if (objeto == _ventana && evento->type() == QEvent::Resize)
            ajusta(static_cast<QResizeEvent *>(evento)->size());
        else if (objeto == _chart &&
                 (evento->type() == QEvent::FocusIn || evento->type() == QEvent::FocusOut))
            update();
        // Events are only observed, not consumed: the window and the chart still handle them. The
        // frame repaints on focus changes because it, not the chart, paints the focus border.
        return QWidget::eventFilter(objeto, evento);
    }

    // The page may have been built before it was put in the window.
    void showEvent(QShowEvent *evento) override {
        QWidget::showEvent(evento);
        sigueVentana(window());
        ajusta(tamanoVentana(this));
    }

    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        // Filling everything and then a black area 2 smaller on each side leaves a border as wide
        // as the layout's margin, which the chart does not cover.
        if (_chart->hasFocus()) {
            p.fillRect(rect(), colorResaltado);
            p.fillRect(rect().adjusted(2, 2, -2, -2), Qt::black);
        } else {
            p.fillRect(rect(), Qt::black);
        }
    }

private:
    // Keeps the filter on one window at a time, so a frame shown in another window stops following
    // the old one. A frame that is its own window is not followed. The QPointer turns null when
    // the window is destroyed, so the filter is never removed from a dead object.
    void sigueVentana(QWidget *ventana) {
        if (ventana == _ventana || ventana == this)
            return;
        if (_ventana)
            _ventana->removeEventFilter(this);
        _ventana = ventana;
        _ventana->installEventFilter(this);
    }

    void ajusta(QSizeF ventana) {
        const double lado = ladoEvolucion(ventana);
        // Rounded down to whole pixels: a side of 392 gives 392 x 313, from 313.6.
        setFixedSize(qFloor(lado), qFloor(lado * 0.8));
    }

    EvolucionChart *_chart;
    QPointer<QWidget> _ventana;
};

} // namespace

EvolucionChart::EvolucionChart(QList<Serie> series, QString jornada, QWidget *parent)
    : QWidget(parent), series(std::move(series)), _jornada(std::move(jornada)) {
    // Reachable from the keyboard so that a screen reader reads the chart in words.
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(QStringLiteral("Evolución del equipo"));
    // The parameter has been moved from and hides the member, hence this->series. value(0) yields
    // an empty Serie for an empty list, which is then described as having no data.
    setAccessibleDescription(describeEvolucion(this->series.value(0), _jornada));
}

void EvolucionChart::paintEvent(QPaintEvent *) {
    if (series.isEmpty())
        return;
    QPainter p(this);
    pintaEvolucion(p, series.first(), size(), _jornada, font());
}

void pintaEvolucion(QPainter &p, const Serie &serie, QSizeF superficie, const QString &jornada,
                    const QFont &base) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setLayoutDirection(Qt::LeftToRight);
    const auto fuente = [&](double escala) { return fuenteEscalada(base, escala); };
    // Measured on the device drawn on, whose resolution may not be the screen's.
    const auto mide = [&](const QString &texto, double escala) {
        // Uses the same font function as the drawing below, so each box matches the text that goes
        // into it. The painter must already be active, as its device is read here.
        return QFontMetricsF(fuente(escala), p.device()).size(Qt::TextSingleLine, texto);
    };
    const DibujoEvolucion d = dibujaEvolucion(serie, superficie, jornada, mide);

    for (const Trazo &t : d.trazos) {
        p.setPen(pluma(t.pintura));
        p.drawLine(t.linea);
    }
    // Without a pen the dots have no outline, which would widen them beyond radioPunto. They come
    // after the strokes so that they cover the line's joints.
    p.setPen(Qt::NoPen);
    p.setBrush(colorResaltado);
    for (const QPointF &c : d.puntos)
        p.drawEllipse(c, DibujoEvolucion::radioPunto, DibujoEvolucion::radioPunto);

    p.setPen(Qt::white);
    p.setBrush(Qt::NoBrush);
    for (const Rotulo &r : d.rotulos) {
        p.setFont(fuente(r.escala));
        p.drawText(r.caja, Qt::AlignCenter, r.texto);
    }
    const RotuloGirado &girado = d.rotuloPosicion;
    p.setFont(base);
    // Moving the origin first makes the rotation turn about the label's own corner; in the
    // opposite order it would swing about the surface's corner. restore undoes both, along with
    // the pen, brush and font.
    p.translate(girado.origen);
    p.rotate(qRadiansToDegrees(girado.angulo));
    p.drawText(QRectF(QPointF(0, 0), girado.tamano), Qt::AlignCenter, girado.texto);
    p.restore();
}

QWidget *grafCalificacion(QWidget *pagina) {
    // Without a tuEquipo the series is empty and the notice is shown. Past that branch the series
    // has points, so tuEquipo is known to be set and is used unchecked below.
    const Serie serie = tuEquipo ? serieProgreso(tuEquipo->progreso) : Serie{};
    auto *tarjeta = new QFrame;
    tarjeta->setObjectName(QStringLiteral("tarjetaEvolucion"));
    ponRol(tarjeta, Rol::Tarjeta);
    auto *columna = new QVBoxLayout(tarjeta);
    if (serie.jornadas.isEmpty()) {
        columna->setContentsMargins(16, 16, 16, 16);
        auto *aviso = new QLabel(QStringLiteral("No hay datos de la clasificación"), tarjeta);
        aviso->setObjectName(QStringLiteral("sinDatosClasificacion"));
        aviso->setTextFormat(Qt::PlainText);
        aviso->setWordWrap(true);
        aviso->setAlignment(Qt::AlignCenter);
        columna->addWidget(aviso);
        return tarjeta;
    }
    // The card is exactly as large as the box, whatever room the page gives it.
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSizeConstraint(QLayout::SetFixedSize);
    auto *chart = new EvolucionChart({serie}, tuEquipo->jornada);
    chart->setObjectName(QStringLiteral("evolucionChart"));
    // The card is returned without a parent, so the caller takes it over; the frame and the chart
    // are owned through it.
    columna->addWidget(new MarcoEvolucion(pagina, chart));
    return tarjeta;
}

#include "moc_evolucionchart.cpp"
