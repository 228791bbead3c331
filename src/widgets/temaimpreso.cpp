/*
 * Repaints for paper what was drawn for a dark screen. A QPainter opened on HojaImpresa gets its
 * MotorImpreso, which forwards each drawing call to the destination painter. Most state changes
 * are passed on as they arrive, but pen and brush are kept in their screen colours and turned at
 * each drawing call, since the same pen becomes one colour for a line and another for a text.
 * begin() saves the destination's state and end() restores it. Sizes and resolutions come from the
 * destination's device.
 */
#include "widgets/temaimpreso.h"

#include "widgets/tema.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QTextItem>

namespace temaImpreso {

namespace {

constexpr double tintaBase = 0.1;

QColor gris(double claridad, int alfa) {
    QColor r = QColor::fromHslF(0, 0, qBound(0.0, claridad, 1.0));
    r.setAlpha(alfa);
    return r;
}

// Greys have hue -1 and fall outside the range. The highlight #FFEB3B passes with hue about 54,
// full saturation and lightness about 0.62.
bool amarillo(const QColor &c) {
    const int tono = c.hslHue();
    return c.hslSaturationF() > 0.5 && tono >= 40 && tono <= 65 && c.lightnessF() > 0.4;
}

} // namespace

// White, lightness 1, gives ink of 0.1; #BDBDBD, about 0.74, gives about 0.36. Light colours come
// out opaque whatever their alpha, while dark ones keep theirs.
QColor tinta(const QColor &c) {
    const double l = c.lightnessF();
    // Already dark (text on a yellow fill): kept.
    if (l < 0.5)
        return c.toRgb();
    // A coloured text (the highlight) is emphasis: the darkest ink.
    if (c.hslSaturationF() > 0.3)
        return gris(tintaBase, 255);
    // White gives the darkest ink, the dim grey a lighter one that still reads on a stripe.
    return gris(tintaBase + (1 - l), 255);
}

QColor trazo(const QColor &c) {
    // Tested before lightness because yellows count from 0.4 up, and those below 0.5 would
    // otherwise be returned unchanged. The deeper tone is opaque, so the alpha is carried over.
    if (amarillo(c)) {
        QColor r = QColor::fromRgba(tonosPrimario[8]);
        r.setAlpha(c.alpha());
        return r;
    }
    if (c.lightnessF() < 0.5)
        return c.toRgb();
    // Mirrors the lightness and keeps hue, saturation and alpha: 0.7 becomes 0.3.
    if (c.hslSaturationF() > 0.3)
        return QColor::fromHslF(c.hslHueF(), c.hslSaturationF(), 1 - c.lightnessF(), c.alphaF());
    return gris(tintaBase + (1 - c.lightnessF()), c.alpha());
}

QColor relleno(const QColor &c) {
    // The darker the fill, the whiter the result: black gives 1, the card grey #424242, about
    // 0.26, gives about 0.91, and just under 0.5 gives about 0.83. Greys report hue -1, which is
    // raised to 0 below.
    const double l = c.lightnessF();
    if (l >= 0.5)
        return c.toRgb();
    // Black becomes the paper, the cards' grey a light stripe, a dark colour a light tint of it.
    return QColor::fromHslF(qMax(0.0, c.hslHueF()), c.hslSaturationF(), 1 - 0.35 * l, c.alphaF());
}

} // namespace temaImpreso

namespace {

QBrush brochaImpresa(const QBrush &b) {
    // Gradients and textures have no single colour to turn and pass unchanged.
    if (b.style() == Qt::NoBrush || b.gradient() || !b.texture().isNull())
        return b;
    QBrush r = b;
    r.setColor(temaImpreso::relleno(b.color()));
    return r;
}

// Replays what a painter does on the sheet on the printer's painter, colours turned.
class MotorImpreso final : public QPaintEngine {
public:
    // Claiming all features keeps QPainter from emulating transforms or opacity itself; they
    // arrive in updateState to be forwarded. The destination is held by reference and must outlive
    // the engine.
    explicit MotorImpreso(QPainter &destino) : QPaintEngine(AllFeatures), _destino(destino) {}

    bool begin(QPaintDevice *) override {
        _destino.save();
        // The destination may already be moved or scaled; the sheet's own transforms are applied
        // on top of this one.
        _base = _destino.transform();
        return true;
    }
    bool end() override {
        _destino.restore();
        return true;
    }
    Type type() const override { return User; }

    void updateState(const QPaintEngineState &estado) override {
        const DirtyFlags cambios = estado.state();
        if (cambios & DirtyPen)
            _pluma = estado.pen();
        if (cambios & DirtyBrush)
            _brocha = estado.brush();
        if (cambios & DirtyFont)
            _destino.setFont(estado.font());
        if (cambios & DirtyHints)
            _destino.setRenderHints(estado.renderHints());
        if (cambios & DirtyBrushOrigin)
            _destino.setBrushOrigin(estado.brushOrigin());
        if (cambios & DirtyOpacity)
            _destino.setOpacity(estado.opacity());
        // The sheet's transform acts first, then the base: over a base that doubles, a shift of 10
        // lands at 20. Replacing the base would lose the caller's placement on the page.
        if (cambios & DirtyTransform)
            _destino.setTransform(estado.transform() * _base);
        // A clip is taken in the coordinates in force when it is set.
        if (cambios & DirtyClipPath)
            _destino.setClipPath(estado.clipPath(), estado.clipOperation());
        if (cambios & DirtyClipRegion)
            _destino.setClipRegion(estado.clipRegion(), estado.clipOperation());
        if (cambios & DirtyClipEnabled)
            _destino.setClipping(estado.isClipEnabled());
    }

    void drawPath(const QPainterPath &camino) override {
        figura();
        _destino.drawPath(camino);
    }
    void drawPolygon(const QPointF *puntos, int cuantos, PolygonDrawMode modo) override {
        figura();
        switch (modo) {
        case PolylineMode:
            // Must follow figura(), which sets the brush; an open line has no inside to fill.
            _destino.setBrush(Qt::NoBrush);
            _destino.drawPolyline(puntos, cuantos);
            break;
        case WindingMode:
            _destino.drawPolygon(puntos, cuantos, Qt::WindingFill);
            break;
        default:
            _destino.drawPolygon(puntos, cuantos, Qt::OddEvenFill);
            break;
        }
    }
    void drawRects(const QRectF *rects, int cuantos) override {
        figura();
        _destino.drawRects(rects, cuantos);
    }
    void drawLines(const QLineF *lineas, int cuantas) override {
        figura();
        _destino.drawLines(lineas, cuantas);
    }
    void drawEllipse(const QRectF &caja) override {
        figura();
        _destino.drawEllipse(caja);
    }
    void drawPoints(const QPointF *puntos, int cuantos) override {
        figura();
        _destino.drawPoints(puntos, cuantos);
    }
    void drawTextItem(const QPointF &punto, const QTextItem &texto) override {
        _destino.setFont(texto.font());
        // Turns a copy, so _pluma keeps the screen colour for the next line or text.
        QPen pluma = _pluma;
        pluma.setColor(temaImpreso::tinta(_pluma.color()));
        _destino.setPen(pluma);
        _destino.drawText(punto, texto.text());
    }
    void drawPixmap(const QRectF &caja, const QPixmap &pixmap, const QRectF &origen) override {
        // Pictures keep their own colours.
        _destino.drawPixmap(caja, pixmap, origen);
    }
    void drawImage(const QRectF &caja, const QImage &imagen, const QRectF &origen,
                   Qt::ImageConversionFlags flags) override {
        _destino.drawImage(caja, imagen, origen, flags);
    }

private:
    // Called first by each shape, since a text drawn in between leaves its ink as the
    // destination's pen. Pens with no line or with a gradient are passed as they are.
    void figura() {
        QPen pluma = _pluma;
        if (pluma.style() != Qt::NoPen && !pluma.brush().gradient())
            pluma.setColor(temaImpreso::trazo(_pluma.color()));
        _destino.setPen(pluma);
        _destino.setBrush(brochaImpresa(_brocha));
    }

    QPainter &_destino;
    QTransform _base;
    QPen _pluma;
    QBrush _brocha;
};

} // namespace

// The painter must already be active: its device is null before begin(), and metric() reads
// through that pointer.
HojaImpresa::HojaImpresa(QPainter &destino)
    : _dispositivo(destino.device()), _motor(std::make_unique<MotorImpreso>(destino)) {}

// Defined here because deleting the engine needs the complete QPaintEngine, which the header only
// declares.
HojaImpresa::~HojaImpresa() = default;

QPaintEngine *HojaImpresa::paintEngine() const {
    return _motor.get();
}

int HojaImpresa::metric(PaintDeviceMetric metrica) const {
    // Laid out as on the printer, so that the texts measure what they print.
    switch (metrica) {
    case PdmWidth:
        return _dispositivo->width();
    case PdmHeight:
        return _dispositivo->height();
    case PdmWidthMM:
        return _dispositivo->widthMM();
    case PdmHeightMM:
        return _dispositivo->heightMM();
    case PdmNumColors:
        return _dispositivo->colorCount();
    case PdmDepth:
        return _dispositivo->depth();
    case PdmDpiX:
        return _dispositivo->logicalDpiX();
    case PdmDpiY:
        return _dispositivo->logicalDpiY();
    case PdmPhysicalDpiX:
        return _dispositivo->physicalDpiX();
    case PdmPhysicalDpiY:
        return _dispositivo->physicalDpiY();
    case PdmDevicePixelRatio:
        // The whole-number metric drops the fraction, so 1.5 reads as 1; the scaled one below
        // carries it.
        return int(_dispositivo->devicePixelRatio());
    case PdmDevicePixelRatioScaled:
        return int(_dispositivo->devicePixelRatio() * devicePixelRatioFScale());
    }
    return QPaintDevice::metric(metrica);
}
