/*
 * Each action of the menu calls `_hazLamina` again, so it works on a sheet made when the action is
 * chosen. Saving and printing then ask the user through `pideRuta` and `pideImpresora`, which the
 * constructor fills with real dialogs and a caller may replace; giving up there ends the action
 * without a message. Pictures reach the disk through guardaPng(), and `guardada` follows only a
 * write that was completed.
 */
#include "widgets/compartir.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QSaveFile>
#include <QStandardPaths>

BotonCompartir::BotonCompartir(HazLamina hazLamina, QWidget *parent)
    : QToolButton(parent), _hazLamina(std::move(hazLamina)) {
    setObjectName(QStringLiteral("botonCompartir"));
    setText(QStringLiteral("Compartir"));
    setAccessibleName(QStringLiteral("Compartir"));
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    setAutoRaise(true);
    setFocusPolicy(Qt::StrongFocus);
    setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("menuCompartir"));
    menu->setAccessibleName(QStringLiteral("Compartir"));
    menu->addAction(QStringLiteral("Copiar imagen"), this, &BotonCompartir::copiaImagen);
    menu->addAction(QStringLiteral("Guardar imagen…"), this, &BotonCompartir::guardaImagen);
    menu->addAction(QStringLiteral("Imprimir…"), this, &BotonCompartir::imprime);
    setMenu(menu);

    // exec() blocks until the user decides, and the pointer deletes the dialog on return instead
    // of leaving it to its parent. With nothing selected value(0) is an empty string, which
    // guardaImagen() takes as giving up.
    pideRuta = [this](const QString &propuesta) {
        const std::unique_ptr<QFileDialog> dialogo = dialogoGuardarImagen(this, propuesta);
        return dialogo->exec() == QDialog::Accepted ? dialogo->selectedFiles().value(0) : QString();
    };
    pideImpresora = [this](QPrinter &impresora) {
        QPrintDialog dialogo(&impresora, this);
        dialogo.setWindowTitle(QStringLiteral("Imprimir"));
        return dialogo.exec() == QDialog::Accepted;
    };
}

void BotonCompartir::copiaImagen() {
    QApplication::clipboard()->setImage(lamina::imagen(_hazLamina()));
}

void BotonCompartir::guardaImagen() {
    // Made once, before the dialog opens: the proposed name and the picture come from the same
    // sheet even if the page changes while the user chooses.
    const lamina::Lamina l = _hazLamina();
    QString carpeta = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    // Qt gives an empty path when it cannot determine the pictures folder.
    if (carpeta.isEmpty())
        carpeta = QDir::homePath();
    const QString nombre =
        (l.nombreArchivo.isEmpty() ? QStringLiteral("burnaleda") : l.nombreArchivo) + u".png";
    // The suffix is the dialog's to add: added here, the file it names was never asked about.
    const QString ruta = pideRuta(QDir(carpeta).filePath(nombre));
    if (ruta.isEmpty())
        return;
    if (!guardaPng(lamina::imagen(l), ruta)) {
        QMessageBox::warning(this, QStringLiteral("Guardar imagen"),
                             QStringLiteral("No se ha podido guardar la imagen en %1.")
                                 .arg(QDir::toNativeSeparators(ruta)));
        return;
    }
    Q_EMIT guardada(ruta);
}

void BotonCompartir::imprime() {
    const lamina::Lamina l = _hazLamina();
    QPrinter impresora(QPrinter::HighResolution);
    // Page size and document name are set before asking, so that the print dialog starts from them
    // and the user's own choices come last.
    impresora.setPageSize(QPageSize(QPageSize::A4));
    impresora.setDocName(l.titulo.isEmpty() ? QStringLiteral("Burnaleda CF") : l.titulo);
    if (!pideImpresora(impresora))
        return;
    lamina::imprime(l, impresora);
}

std::unique_ptr<QFileDialog> dialogoGuardarImagen(QWidget *padre, const QString &propuesta) {
    auto dialogo = std::make_unique<QFileDialog>(padre, QStringLiteral("Guardar imagen"), propuesta,
                                                 QStringLiteral("Imágenes PNG (*.png)"));
    dialogo->setAcceptMode(QFileDialog::AcceptSave);
    dialogo->setFileMode(QFileDialog::AnyFile);
    dialogo->setDefaultSuffix(QStringLiteral("png"));
    dialogo->selectFile(propuesta);
    return dialogo;
}

bool guardaPng(const QImage &imagen, const QString &ruta) {
    // QSaveFile writes to a temporary file and puts it in the place of `ruta` only in commit(). A
    // failure before that leaves an earlier picture as it was.
    QSaveFile archivo(ruta);
    if (!archivo.open(QIODevice::WriteOnly))
        return false;
    if (!imagen.save(&archivo, "PNG")) {
        archivo.cancelWriting();
        return false;
    }
    return archivo.commit();
}

#include "moc_compartir.cpp"
