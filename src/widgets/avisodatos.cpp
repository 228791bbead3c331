/*
 * Tells the user how old the data on a page is, keeps asking for a retry while only a saved copy
 * is there, and shows short passing notes. A valid `guardada` is what marks the data as a saved
 * copy: it decides the wording, the style and whether the timer runs. Each timeout arms the next
 * one and emits reintentar(); the listener does the loading and hands the outcome back through
 * muestra(), which stops the timer once the data is no longer a saved copy.
 */
#include "widgets/avisodatos.h"

#include "core/reloj.h"

#include <QAccessible>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int duracionNotaMs = 4000;

const QString estiloAviso =
    QStringLiteral("QLabel { color: #BDBDBD; padding: 2px 12px; background: transparent; }");
const QString estiloSinConexion = QStringLiteral(
    "QLabel { color: #212121; background: #FFB300; padding: 6px 12px; font-weight: 600; }");
const QString estiloNota =
    QStringLiteral("QLabel { color: #FAFAFA; background: #424242; border: 1px solid #FFEB3B;"
                   " border-radius: 6px; padding: 8px 14px; }");

} // namespace

QString textoEdadDatos(const EdadDatos &edad, const QDateTime &ahora, const QTimeZone &zona) {
    const auto diaYHora = [&zona](const QDateTime &momento) -> QString {
        const QDateTime cuando = momento.toTimeZone(zona);
        return cuando.toString(QStringLiteral("dd/MM")) + QStringLiteral(" a las ") +
               cuando.toString(QStringLiteral("HH:mm"));
    };
    // A saved copy wins over `red`, even when both times are valid. With neither, the text is
    // empty and muestra() hides the label.
    if (edad.guardada.isValid())
        return (edad.servicioCaido ? QStringLiteral("El servicio de la federación no responde")
                                   : QStringLiteral("Sin conexión")) +
               QStringLiteral(" · datos del ") + diaYHora(edad.guardada);
    if (!edad.red.isValid())
        return {};
    const QDateTime cuando = edad.red.toTimeZone(zona);
    const QString actualizando = edad.provisional ? QStringLiteral(" · Actualizando…") : QString();
    // The days are compared in `zona`, as one instant can fall on different dates elsewhere. Data
    // from 23:50 read at 00:10 gets its date; read at 23:55 it gets only the time.
    if (ahora.isValid() && cuando.date() != ahora.toTimeZone(zona).date())
        return QStringLiteral("Actualizado el ") + diaYHora(cuando) + actualizando;
    return QStringLiteral("Actualizado a las ") + cuando.toString(QStringLiteral("HH:mm")) +
           actualizando;
}

std::chrono::seconds esperaReintento(const QDateTime &desde, const QDateTime &ahora) {
    using namespace std::chrono_literals;
    // A try each minute at first, then one every ten: after 299 seconds the wait is still 60, from
    // 300 on it is 600. An invalid start gives 60.
    return desde.isValid() && desde.secsTo(ahora) >= 5 * 60 ? 600s : 60s;
}

AvisoDatos::AvisoDatos(QWidget *parent) : QLabel(parent), _reintento(new QTimer(this)) {
    setObjectName(QStringLiteral("avisoDatos"));
    _reintento->setObjectName(QStringLiteral("reintento"));
    // Single shot, because each wait is worked out afresh from how long the outage has lasted.
    _reintento->setSingleShot(true);
    connect(_reintento, &QTimer::timeout, this, [this] {
        // Armed again first: a try that fails leaves the banner as it is.
        _reintento->start(esperaReintento(_sinDatosDesde, reloj::ahora()));
        Q_EMIT reintentar();
    });
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setStyleSheet(estiloAviso);
    hide();
}

void AvisoDatos::muestra(const EdadDatos &edad) {
    const QString texto = textoEdadDatos(edad, reloj::ahora(), reloj::zona());
    const bool sinConexion = edad.guardada.isValid();
    // Worked out before the state and the text are overwritten below. True when an outage begins
    // or its wording changes, so that showing the same banner again is not announced.
    const bool nuevoBanner = sinConexion && (!_sinConexion || texto != text());
    _sinConexion = sinConexion;
    if (!sinConexion) {
        // The next outage starts again with the short wait.
        _sinDatosDesde = {};
        _reintento->stop();
    } else if (!_sinDatosDesde.isValid()) {
        // Set only at the start of an outage: later calls leave it and the running timer alone, or
        // the wait would never grow to ten minutes.
        _sinDatosDesde = reloj::ahora();
        _reintento->start(esperaReintento(_sinDatosDesde, _sinDatosDesde));
    }
    setText(texto);
    setAccessibleName(texto);
    setAlignment(sinConexion ? Qt::AlignCenter : (Qt::AlignRight | Qt::AlignVCenter));
    // A new style sheet polishes the label again: only when it changes.
    const QString &estilo = sinConexion ? estiloSinConexion : estiloAviso;
    if (styleSheet() != estilo)
        setStyleSheet(estilo);
    setVisible(!texto.isEmpty());
    // Said once when it appears, wherever the reader is.
    if (nuevoBanner && isVisible()) {
        QAccessibleEvent alerta(this, QAccessible::Alert);
        QAccessible::updateAccessibility(&alerta);
    }
}

// The layout makes `contenido` a child of the returned box, which has no parent yet: the caller
// must give it one or delete it.
QWidget *conAvisoDatos(QWidget *contenido, const EdadDatos &edad) {
    auto *caja = new QWidget;
    auto *columna = new QVBoxLayout(caja);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(4);
    auto *aviso = new AvisoDatos(caja);
    columna->addWidget(aviso);
    columna->addWidget(contenido, 1);
    aviso->muestra(edad);
    return caja;
}

void notaBreve(QWidget *pagina, const QString &texto) {
    const QString nombre = QStringLiteral("notaBreve");
    // One note per page: a second call finds the first by its name and reuses it. Only direct
    // children count, so a note in a nested page is left alone.
    QLabel *nota = pagina->findChild<QLabel *>(nombre, Qt::FindDirectChildrenOnly);
    if (!nota) {
        nota = new QLabel(pagina);
        nota->setObjectName(nombre);
        nota->setTextFormat(Qt::PlainText);
        nota->setStyleSheet(estiloNota);
        auto *reloj = new QTimer(nota);
        reloj->setObjectName(QStringLiteral("cierreNota"));
        reloj->setSingleShot(true);
        QObject::connect(reloj, &QTimer::timeout, nota, &QWidget::hide);
    }
    nota->setText(texto);
    nota->setAccessibleName(texto);
    // Sized before it is placed, as the position depends on it: a note of 200 by 40 on a page of
    // 400 by 600 goes to (100, 536).
    nota->adjustSize();
    nota->move((pagina->width() - nota->width()) / 2, pagina->height() - nota->height() - 24);
    nota->raise();
    nota->show();
    QAccessibleEvent alerta(nota, QAccessible::Alert);
    QAccessible::updateAccessibility(&alerta);
    // Starting a running timer begins its wait again: a new text after 3 seconds stays for its
    // full 4.
    nota->findChild<QTimer *>(QStringLiteral("cierreNota"))->start(duracionNotaMs);
}

#include "moc_avisodatos.cpp"
