/*
 * Holds the dark look of the application: its palette, heading styles, raised panels, outlined
 * buttons and font scaling. A panel's role travels as the dynamic property "rol", written by
 * ponRol and read back by rolDe at each paint. Cards call pintaPanel from their own paint event,
 * while other widgets given a role get it from one shared event filter, so both kinds look alike.
 * aplicaTema sets the style and palette for the whole application.
 */
#include "widgets/tema.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPushButton>
#include <QStyleFactory>
#include <QWidget>

// Works on copies of the palette and font, then sets them back, so roles and font traits not
// touched here stay as they were. Both text roles are set because widgets differ in which one they
// draw with.
void EstiloTexto::aplica(QWidget *w) const {
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, color);
    p.setColor(QPalette::Text, color);
    w->setPalette(p);
    if (tamano > 0) {
        QFont f = w->font();
        f.setPixelSize(tamano);
        w->setFont(f);
    }
}

const EstiloTexto &sectionStyle() {
    static const EstiloTexto estilo{colorResaltado, 24};
    return estilo;
}

const EstiloTexto &sectionParStyle() {
    static const EstiloTexto estilo{colorResaltado, 18};
    return estilo;
}

const EstiloTexto &subsectionParStyle() {
    // Size 0 leaves the widget's own font size alone; only the colour changes.
    static const EstiloTexto estilo{colorResaltado, 0};
    return estilo;
}

void aplicaTema(QApplication &app) {
    app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    const QColor fondo(0x30, 0x30, 0x30);
    const QColor tarjeta(0x42, 0x42, 0x42);
    const QColor base(0x21, 0x21, 0x21);
    const QColor texto(Qt::white);
    const QColor apagado(0x9E, 0x9E, 0x9E);

    QPalette p;
    p.setColor(QPalette::Window, fondo);
    p.setColor(QPalette::WindowText, texto);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, tarjeta);
    p.setColor(QPalette::ToolTipBase, tarjeta);
    p.setColor(QPalette::ToolTipText, texto);
    p.setColor(QPalette::PlaceholderText, apagado);
    p.setColor(QPalette::Text, texto);
    p.setColor(QPalette::Button, tarjeta);
    p.setColor(QPalette::ButtonText, texto);
    p.setColor(QPalette::BrightText, colorResaltado);
    p.setColor(QPalette::Light, QColor(0x61, 0x61, 0x61));
    p.setColor(QPalette::Midlight, QColor(0x52, 0x52, 0x52));
    p.setColor(QPalette::Mid, QColor(0x38, 0x38, 0x38));
    p.setColor(QPalette::Dark, QColor(0x1A, 0x1A, 0x1A));
    p.setColor(QPalette::Shadow, Qt::black);
    p.setColor(QPalette::Highlight, QColor::fromRgba(tonosPrimario[5]));
    p.setColor(QPalette::HighlightedText, Qt::black);
    p.setColor(QPalette::Link, QColor::fromRgba(tonosPrimario[5]));
    p.setColor(QPalette::LinkVisited, QColor::fromRgba(tonosPrimario[7]));
    // Setting a role without a group writes it for every group, so the disabled greys must come
    // after the general colours or they would be overwritten.
    p.setColor(QPalette::Disabled, QPalette::WindowText, apagado);
    p.setColor(QPalette::Disabled, QPalette::Text, apagado);
    p.setColor(QPalette::Disabled, QPalette::ButtonText, apagado);
    app.setPalette(p);
}

namespace {

// The panels' look, the same whoever paints them.
struct Aspecto {
    QColor fondo, fondoEncima;
    qreal radio;
};

Aspecto aspecto(Rol rol) {
    if (rol == Rol::Interior)
        return {QColor(0x57, 0x57, 0x57), QColor(0x61, 0x61, 0x61), 6};
    return {QColor(0x42, 0x42, 0x42), QColor(0x4A, 0x4A, 0x4A), 8};
}

// A plain panel has no focus ring, but an inner one keeps the ring's room as a card does.
int bordePlano(Rol rol) {
    return rol == Rol::Interior ? bordePanel : 0;
}

// Plain frames with a role paint their panel before their children, as a card does.
class PintorPanel final : public QObject {
public:
    using QObject::QObject;

protected:
    // Runs before the widget handles its own paint event. The painter lives only in the inner
    // block, so it has ended by the time the widget opens its own, and the base's false result
    // lets that painting go on above the panel.
    bool eventFilter(QObject *objeto, QEvent *evento) override {
        if (evento->type() == QEvent::Paint) {
            auto *w = static_cast<QWidget *>(objeto);
            const Rol rol = rolDe(w);
            QPainter p(w);
            pintaPanel(p, w->rect(), rol, bordePlano(rol), false, false);
        }
        return QObject::eventFilter(objeto, evento);
    }
};

PintorPanel *pintorPanel() {
    // Made on first use, so the application object must exist by then; as its parent, that object
    // deletes the painter.
    static auto *pintor = new PintorPanel(qApp);
    return pintor;
}

} // namespace

void pintaPanel(QPainter &p, const QRect &r, Rol rol, int borde, bool encima, bool foco) {
    const Aspecto a = aspecto(rol);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // The fill stops half a ring short of the edge, under the ring when there is one.
    const qreal medio = borde / 2.0;
    QPainterPath fondo;
    // The radius shrinks with the inset to keep the corners concentric: a card with radius 8 and
    // border 2 is inset by 1 and filled with radius 7. With border 0 the fill reaches the edge
    // with the full radius.
    fondo.addRoundedRect(QRectF(r).adjusted(medio, medio, -medio, -medio), a.radio - medio,
                         a.radio - medio);
    p.fillPath(fondo, encima ? a.fondoEncima : a.fondo);
    p.restore();
    if (foco)
        pintaAnillo(p, r, a.radio, borde);
}

void pintaAnillo(QPainter &p, const QRect &r, qreal radio, int borde) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath fuera, dentro;
    fuera.addRoundedRect(QRectF(r), radio, radio);
    // The ring is the outer shape minus this one: with radius 8 and border 2, the hole is inset by
    // 2 and has corners of 6.
    dentro.addRoundedRect(QRectF(r).adjusted(borde, borde, -borde, -borde), radio - borde,
                          radio - borde);
    p.fillPath(fuera.subtracted(dentro), colorResaltado);
    p.restore();
}

Rol rolDe(const QWidget *w) {
    // A missing property or any other text counts as Tarjeta.
    return w->property("rol").toString() == QLatin1String("interior") ? Rol::Interior
                                                                      : Rol::Tarjeta;
}

void ponRol(QWidget *w, Rol rol) {
    w->setProperty("rol",
                   rol == Rol::Interior ? QLatin1String("interior") : QLatin1String("tarjeta"));
    // Cards paint themselves; a plain frame is painted by the shared painter.
    if (w->inherits("TarjetaPulsable")) {
        // The role is read only while painting, and a changed property does not repaint by itself.
        w->update();
        return;
    }
    const int borde = bordePlano(rol);
    w->setContentsMargins(borde, borde, borde, borde);
    // Installing the same filter again only moves it to the front, so a second ponRol does not
    // paint the panel twice.
    w->installEventFilter(pintorPanel());
}

// With the focus the border grows by one pixel and the padding shrinks by one, 1 + 7 = 2 + 6 down
// and 1 + 22 = 2 + 21 across, so the button keeps its size and its neighbours do not move.
void conContorno(QPushButton *boton) {
    boton->setProperty("contorno", true);
    boton->setCursor(Qt::PointingHandCursor);
    // A sheet of its own rather than the application's: a sheet set on the application makes
    // every widget of every page slower to build and to lay out.
    boton->setStyleSheet(QStringLiteral(
        "QPushButton { color: #FFEB3B; background: transparent;"
        " border: 1px solid #FFEB3B; border-radius: 6px; padding: 7px 22px; min-width: 40px; }"
        "QPushButton:hover { background: rgba(255, 235, 59, 28); }"
        "QPushButton:focus { border-width: 2px; padding: 6px 21px;"
        " background: rgba(255, 235, 59, 36); }"
        "QPushButton:pressed { background: rgba(255, 235, 59, 64); }"));
}

// pixelSize() is -1 for a font set in points, which picks the second branch. Pixel sizes are
// whole, so 18 at 1.25 gives 22.5 and is set as 23; point sizes keep their fraction.
QFont fuenteEscalada(QFont f, double factor) {
    if (f.pixelSize() > 0)
        f.setPixelSize(qRound(f.pixelSize() * factor));
    else
        f.setPointSizeF(f.pointSizeF() * factor);
    return f;
}

// Starts from the widget's current font, so calls multiply: 1.5 twice gives 2.25 times.
void escalaTexto(QWidget *w, double factor) {
    w->setFont(fuenteEscalada(w->font(), factor));
}
