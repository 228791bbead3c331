/*
 * Asks where to save a calendar, writes it and shows how that went. The path from
 * eligeRutaCalendario() is meant for guardaCalendario(), which reports over `sobre`: a short
 * notice on success, a dialog with the reason on failure. abreCalendarioFavoritos() writes
 * nothing; it shows the address of a file for the user to subscribe to. ProgresoExportacion is a
 * row that starts hidden and is driven from outside through muestra(), ponProgreso() and oculta();
 * its button and Escape both end in `cancelada`.
 */
#include "widgets/guardarcalendario.h"

#include "widgets/avisodatos.h"
#include "widgets/dialogo.h"
#include "widgets/tema.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSaveFile>
#include <QShortcut>
#include <QStandardPaths>
#include <QUrl>
#include <QVBoxLayout>

QString eligeRutaCalendario(QWidget *sobre, const QString &nombre) {
    QString carpeta = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The system may name a documents folder that does not exist; the home folder stands in for
    // it.
    if (carpeta.isEmpty() || !QFileInfo(carpeta).isDir())
        carpeta = QDir::homePath();
    QFileDialog dialogo(sobre, QStringLiteral("Exportar calendario"),
                        QDir(carpeta).filePath(nombre),
                        QStringLiteral("Calendario iCalendar (*.ics)"));
    dialogo.setObjectName(QStringLiteral("dialogoExportar"));
    dialogo.setAcceptMode(QFileDialog::AcceptSave);
    dialogo.setFileMode(QFileDialog::AnyFile);
    dialogo.setDefaultSuffix(QStringLiteral("ics"));
    // An empty path tells the caller that the user gave up.
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
        return {};
    return dialogo.selectedFiles().constFirst();
}

bool guardaCalendario(QWidget *sobre, const QString &ruta, const QByteArray &datos) {
    QSaveFile archivo(ruta);
    // The order matters: commit() replaces the file at `ruta` only after every byte was accepted.
    // A short write counts as a failure and leaves an earlier calendar in place.
    if (archivo.open(QIODevice::WriteOnly) && archivo.write(datos) == datos.size() &&
        archivo.commit()) {
        notaBreve(sobre,
                  QStringLiteral("Calendario guardado en ") + QDir::toNativeSeparators(ruta));
        return true;
    }
    // Read before the writing is cancelled, so that it belongs to the step that failed.
    const QString motivo = archivo.errorString();
    archivo.cancelWriting();
    // Made without a parent because Dialogo takes it over, and deletes it along with itself once
    // closed.
    auto *texto = new QLabel;
    texto->setObjectName(QStringLiteral("motivoError"));
    texto->setTextFormat(Qt::PlainText);
    texto->setWordWrap(true);
    texto->setText(QDir::toNativeSeparators(ruta) + QStringLiteral("\n") + motivo);
    texto->setAccessibleName(texto->text());
    auto *dialogo =
        new Dialogo(sobre, QStringLiteral("No se ha podido guardar el calendario"), texto);
    dialogo->setObjectName(QStringLiteral("dialogoErrorExportar"));
    // abre() does not wait for the user: the function returns false while the dialog is still
    // open.
    dialogo->abre();
    return false;
}

void abreCalendarioFavoritos(QWidget *sobre, const QString &ruta) {
    // The path as a file URL, the form a calendar program subscribes to. The same text is shown,
    // read out and copied.
    const QString direccion = QUrl::fromLocalFile(ruta).toString();
    auto *contenido = new QWidget;
    auto *explica = new QLabel(
        QStringLiteral("Los partidos de tus favoritos, al día: la aplicación reescribe este "
                       "archivo cuando cambian. Suscríbete a él desde tu programa de calendario "
                       "(en Thunderbird, «En la red» con esta dirección)."),
        contenido);
    explica->setWordWrap(true);
    auto *lugar = new QLabel(direccion, contenido);
    lugar->setObjectName(QStringLiteral("direccionFavoritos"));
    lugar->setTextFormat(Qt::PlainText);
    lugar->setWordWrap(true);
    lugar->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    lugar->setAccessibleName(direccion);
    auto *copiar = new QPushButton(QStringLiteral("Copiar dirección"), contenido);
    copiar->setObjectName(QStringLiteral("copiarDireccionFavoritos"));
    copiar->setAccessibleName(copiar->text());
    conContorno(copiar);
    // The address is captured by value, since the button is pressed after this function has
    // returned. The button is also the context, so the connection ends with it. The notice goes
    // over the window the button is in.
    QObject::connect(copiar, &QPushButton::clicked, copiar, [copiar, direccion] {
        QApplication::clipboard()->setText(direccion);
        notaBreve(copiar->window(), QStringLiteral("Dirección copiada"));
    });
    auto *columna = new QVBoxLayout(contenido);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->addWidget(explica);
    columna->addWidget(lugar);
    columna->addWidget(copiar, 0, Qt::AlignLeft);
    auto *dialogo = new Dialogo(sobre, QStringLiteral("Calendario de mis favoritos"), contenido);
    dialogo->setObjectName(QStringLiteral("dialogoCalendarioFavoritos"));
    dialogo->abre();
}

ProgresoExportacion::ProgresoExportacion(QWidget *parent)
    : QWidget(parent), _texto(new QLabel(this)), _barra(new QProgressBar(this)),
      _cancelar(new QPushButton(QStringLiteral("Cancelar"), this)) {
    setObjectName(QStringLiteral("progresoExportacion"));
    _texto->setObjectName(QStringLiteral("textoExportacion"));
    _texto->setTextFormat(Qt::PlainText);
    _barra->setObjectName(QStringLiteral("barraExportacion"));
    _barra->setAccessibleName(QStringLiteral("Progreso de la exportación"));
    _barra->setTextVisible(false);
    _barra->setMaximumHeight(8);
    _cancelar->setObjectName(QStringLiteral("cancelarExportacion"));
    _cancelar->setAccessibleName(_cancelar->text());
    conContorno(_cancelar);
    connect(_cancelar, &QPushButton::clicked, this, &ProgresoExportacion::cancelada);
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Escape works only while the focus is inside this row, so it does not take the key from the
    // rest of the window; muestra() puts the focus on the button for that reason. It goes through
    // click(), which does nothing while the button is disabled.
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, _cancelar, &QPushButton::click);

    auto *columna = new QVBoxLayout;
    columna->setContentsMargins(0, 0, 0, 0);
    columna->addWidget(_texto);
    columna->addWidget(_barra);
    auto *fila = new QHBoxLayout(this);
    fila->setContentsMargins(12, 6, 12, 6);
    fila->addLayout(columna, 1);
    fila->addWidget(_cancelar);
    ponProgreso(0, 0);
    hide();
}

void ProgresoExportacion::muestra() {
    show();
    _cancelar->setFocus(Qt::OtherFocusReason);
}

void ProgresoExportacion::oculta(QWidget *foco) {
    // Asked before hide(), which takes the focus away from the button. If the user has already
    // moved the focus elsewhere, it stays there.
    const bool focoAqui = isAncestorOf(QApplication::focusWidget());
    hide();
    if (focoAqui && foco)
        foco->setFocus(Qt::OtherFocusReason);
}

// Takes the steps done and their total: 3 of 12 fills a quarter of the bar. A total of 0 means
// that nothing is known yet and leaves it empty.
void ProgresoExportacion::ponProgreso(int hechas, int total) {
    _texto->setText(
        QStringLiteral("Buscando los campos de juego: %1 de %2").arg(hechas).arg(total));
    // A range from 0 to 0 would turn the bar into Qt's moving busy indicator, so the maximum is at
    // least 1.
    _barra->setRange(0, qMax(1, total));
    _barra->setValue(total > 0 ? hechas : 0);
}

#include "moc_guardarcalendario.cpp"
