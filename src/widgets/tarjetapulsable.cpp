/*
 * Lets a framed panel act as a push button for the mouse, the keyboard and assistive tools. All
 * three routes meet in activa(), which emits pulsada(), so listeners connect to one signal. The
 * look is left to pintaPanel, which gets the card's role, hover and focus at each repaint.
 */
#include "widgets/tarjetapulsable.h"

#include "widgets/tema.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

class AccesoTarjeta final : public QAccessibleWidget {
public:
    explicit AccesoTarjeta(QWidget *w) : QAccessibleWidget(w, QAccessible::Button) {}
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString &accion) override {
        if (accion == pressAction())
            static_cast<TarjetaPulsable *>(widget())->activa();
    }
};

// Null hands the request back to Qt, which tries other factories and then the base class names, so
// subclasses of the card match too. The name is compared as text and must follow a rename.
QAccessibleInterface *fabricaAcceso(const QString &clase, QObject *objeto) {
    if (clase == QLatin1String("TarjetaPulsable") && objeto && objeto->isWidgetType())
        return new AccesoTarjeta(static_cast<QWidget *>(objeto));
    return nullptr;
}

} // namespace

TarjetaPulsable::TarjetaPulsable(QWidget *parent) : QFrame(parent) {
    // The initialiser runs once, with the first card built; later cards skip the registration.
    static const bool instalada = [] {
        QAccessible::installFactory(fabricaAcceso);
        return true;
    }();
    Q_UNUSED(instalada);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    // Repainted as the pointer comes and goes; the margin is the focus ring's room.
    setAttribute(Qt::WA_Hover);
    setContentsMargins(bordePanel, bordePanel, bordePanel, bordePanel);
}

void TarjetaPulsable::paintEvent(QPaintEvent *) {
    QPainter p(this);
    pintaPanel(p, rect(), rolDe(this), bordePanel, underMouse(), hasFocus());
}

void TarjetaPulsable::mousePressEvent(QMouseEvent *e) {
    // Accepting the press is what brings the release here.
    if (e->button() == Qt::LeftButton)
        e->accept();
    else
        QFrame::mousePressEvent(e);
}

void TarjetaPulsable::mouseReleaseEvent(QMouseEvent *e) {
    // The release comes to the widget that took the press even if the pointer has left it, so
    // dragging off the card cancels.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        activa();
    else
        QFrame::mouseReleaseEvent(e);
}

void TarjetaPulsable::keyPressEvent(QKeyEvent *e) {
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
    case Qt::Key_Select:
        // Key events arrive accepted, so returning without the base call keeps them from the
        // parent.
        activa();
        return;
    default:
        QFrame::keyPressEvent(e);
    }
}

#include "moc_tarjetapulsable.cpp"
