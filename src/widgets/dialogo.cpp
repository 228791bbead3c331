#include "widgets/dialogo.h"

#include "widgets/tema.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int margenVentana = 24;
constexpr int radioPanel = 12;

} // namespace

Dialogo::Dialogo(QWidget *sobre, const QString &titulo, QWidget *contenido)
    : QDialog(sobre->window()), _panel(new QFrame(this)), _contenido(contenido) {
    // Drawn inside the window, not as a window of its own: the page shows dimmed around it.
    setWindowFlags(Qt::Widget);
    setAttribute(Qt::WA_DeleteOnClose);
    setAutoFillBackground(false);
    setObjectName(QStringLiteral("dialogo"));
    setAccessibleName(titulo);
    setWindowTitle(titulo);

    _panel->setObjectName(QStringLiteral("panelDialogo"));
    _panel->setAttribute(Qt::WA_NoMousePropagation);
    _panel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);

    _titulo = new QLabel(titulo, _panel);
    _titulo->setObjectName(QStringLiteral("tituloDialogo"));
    _titulo->setWordWrap(true);
    QFont letra = _titulo->font();
    letra.setPixelSize(22);
    letra.setWeight(QFont::Medium);
    _titulo->setFont(letra);

    _contenido->setParent(_panel);

    _ok = new QPushButton(QStringLiteral("OK"), _panel);
    _ok->setObjectName(QStringLiteral("botonOk"));
    _ok->setAccessibleName(QStringLiteral("OK"));
    _ok->setDefault(true);
    _ok->setCursor(Qt::PointingHandCursor);
    conContorno(_ok);
    connect(_ok, &QPushButton::clicked, this, &QDialog::accept);

    auto *columna = new QVBoxLayout(_panel);
    columna->setContentsMargins(24, 20, 24, 16);
    columna->setSpacing(16);
    columna->addWidget(_titulo);
    columna->addWidget(_contenido, 1);
    auto *acciones = new QHBoxLayout;
    acciones->addStretch(1);
    acciones->addWidget(_ok);
    columna->addLayout(acciones);

    auto *centro = new QVBoxLayout(this);
    // Always the window's size, however large the content: the content scrolls instead.
    centro->setSizeConstraint(QLayout::SetNoConstraint);
    centro->setContentsMargins(margenVentana, margenVentana, margenVentana, margenVentana);
    centro->addWidget(_panel, 0, Qt::AlignCenter);

    parentWidget()->installEventFilter(this);
}

Dialogo::~Dialogo() {
    liberaVentana(false);
}

QWidget *Dialogo::panel() const {
    return _panel;
}

void Dialogo::abre() {
    bloqueaVentana();
    setGeometry(parentWidget()->rect());
    show();
    raise();
    _ok->setFocus(Qt::OtherFocusReason);
}

bool Dialogo::eventFilter(QObject *objeto, QEvent *evento) {
    if (objeto == parentWidget() && evento->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QDialog::eventFilter(objeto, evento);
}

void Dialogo::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.fillRect(rect(), QColor(0, 0, 0, 150));
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath forma;
    forma.addRoundedRect(QRectF(_panel->geometry()), radioPanel, radioPanel);
    p.fillPath(forma, palette().color(QPalette::AlternateBase));
}

// A click outside the panel closes, as a tap on the backdrop does; both press and release
// must fall outside so that a drag out of the panel does not.
void Dialogo::mousePressEvent(QMouseEvent *evento) {
    _pulsadoFuera = !_panel->geometry().contains(evento->position().toPoint());
    evento->accept();
}

void Dialogo::mouseReleaseEvent(QMouseEvent *evento) {
    const bool fuera = !_panel->geometry().contains(evento->position().toPoint());
    evento->accept();
    if (_pulsadoFuera && fuera)
        reject();
    _pulsadoFuera = false;
}

void Dialogo::showEvent(QShowEvent *evento) {
    QDialog::showEvent(evento);
    // QDialog places a dialog of its own; this one always covers the window.
    setGeometry(parentWidget()->rect());
}

void Dialogo::hideEvent(QHideEvent *evento) {
    // Hidden along with the window is not closed.
    if (isHidden())
        liberaVentana(true);
    QDialog::hideEvent(evento);
}

// The rest of the window is disabled while the dialog is open: no clicks, no Tab focus and no
// shortcuts (such as the back button's) reach the page below.
void Dialogo::bloqueaVentana() {
    if (QWidget *foco = QApplication::focusWidget(); foco && foco->window() == window())
        _focoPrevio = foco;
    const auto hermanos = parentWidget()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (QWidget *w : hermanos) {
        if (w == this || w->isWindow() || !w->isEnabled())
            continue;
        w->setEnabled(false);
        _bloqueados << w;
    }
}

void Dialogo::liberaVentana(bool devuelveFoco) {
    for (const QPointer<QWidget> &w : std::as_const(_bloqueados))
        if (w)
            w->setEnabled(true);
    _bloqueados.clear();
    if (devuelveFoco && _focoPrevio) {
        _focoPrevio->setFocus(Qt::OtherFocusReason);
        _focoPrevio = nullptr;
    }
}

void abreDialogoSinDetalles(QWidget *sobre) {
    auto *texto =
        new QLabel(QStringLiteral("Los detalles de este encuentro todavía no están disponibles."));
    texto->setObjectName(QStringLiteral("textoNoPartido"));
    texto->setAlignment(Qt::AlignCenter);
    texto->setWordWrap(true);
    escalaTexto(texto, 1.4);
    auto *dialogo = new Dialogo(sobre, QStringLiteral("Información"), texto);
    dialogo->abre();
}

#include "moc_dialogo.cpp"
