#include "widgets/tema.h"

#include <QApplication>
#include <QPalette>
#include <QPushButton>
#include <QStyleFactory>
#include <QWidget>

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
    p.setColor(QPalette::Disabled, QPalette::WindowText, apagado);
    p.setColor(QPalette::Disabled, QPalette::Text, apagado);
    p.setColor(QPalette::Disabled, QPalette::ButtonText, apagado);
    app.setPalette(p);
    // Cards: raised panels with a visible keyboard focus ring.
    app.setStyleSheet(QStringLiteral(
        // Inner panels that are not pressable: as the pressable ones at rest.
        "QFrame[rol=\"interior\"] { background-color: #575757; border: 2px solid transparent;"
        " border-radius: 6px; }"
        "TarjetaPulsable { background-color: #424242; border: 2px solid transparent;"
        " border-radius: 8px; }"
        "TarjetaPulsable:hover { background-color: #4A4A4A; }"
        "TarjetaPulsable:focus { border-color: #FFEB3B; }"
        "TarjetaPulsable[rol=\"interior\"] { background-color: #575757; border-radius: 6px; }"
        "TarjetaPulsable[rol=\"interior\"]:hover { background-color: #616161; }"
        "TarjetaPulsable[rol=\"interior\"]:focus { border-color: #FFEB3B; }"
        "QFrame[rol=\"tarjeta\"] { background-color: #424242; border-radius: 8px; }"
        "QToolButton[rol=\"icono\"] { border: 2px solid transparent; border-radius: 6px;"
        " background: transparent; }"
        "QToolButton[rol=\"icono\"]:focus { border-color: #FFEB3B; }"
        "QPushButton[contorno=\"true\"] { color: #FFEB3B; background: transparent;"
        " border: 1px solid #FFEB3B; border-radius: 6px; padding: 7px 22px; min-width: 40px; }"
        "QPushButton[contorno=\"true\"]:hover { background: rgba(255, 235, 59, 28); }"
        "QPushButton[contorno=\"true\"]:focus { border-width: 2px; padding: 6px 21px;"
        " background: rgba(255, 235, 59, 36); }"
        "QPushButton[contorno=\"true\"]:pressed { background: rgba(255, 235, 59, 64); }"));
}

void ponRol(QWidget *w, Rol rol) {
    static const char *const nombres[] = {"interior", "tarjeta", "icono"};
    w->setProperty("rol", QLatin1String(nombres[static_cast<int>(rol)]));
}

void conContorno(QPushButton *boton) {
    boton->setProperty("contorno", true);
    boton->setCursor(Qt::PointingHandCursor);
}

QFont fuenteEscalada(QFont f, double factor) {
    if (f.pixelSize() > 0)
        f.setPixelSize(qRound(f.pixelSize() * factor));
    else
        f.setPointSizeF(f.pointSizeF() * factor);
    return f;
}

void escalaTexto(QWidget *w, double factor) {
    w->setFont(fuenteEscalada(w->font(), factor));
}
