#pragma once

#include <QByteArray>
#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;

// Where a calendar file goes: the path the user picked over `sobre` for the offered file name
// `nombre`, or empty when they cancelled. Pages take another one in tests, where no modal
// dialog may block.
using EligeRuta = std::function<QString(QWidget *sobre, const QString &nombre)>;

// The save dialog "Exportar calendario", in the documents folder, for iCalendar files.
QString eligeRutaCalendario(QWidget *sobre, const QString &nombre);

// Writes `datos` to `ruta` whole or not at all (a file that was there stays as it was on
// failure). Says over `sobre` that it was saved, or in a dialog why it could not be.
bool guardaCalendario(QWidget *sobre, const QString &ruta, const QByteArray &datos);

// "Calendario de mis favoritos" over `sobre`: where the file at `ruta` is, how to subscribe to it,
// and "Copiar dirección", which copies its file:// address.
void abreCalendarioFavoritos(QWidget *sobre, const QString &ruta);

// The strip that shows an export fetching its matches' previews: a text, a progress bar and
// "Cancelar" (also Escape). Hidden until muestra().
class ProgresoExportacion final : public QWidget {
    Q_OBJECT
public:
    explicit ProgresoExportacion(QWidget *parent = nullptr);

    // Shown with the focus on "Cancelar".
    void muestra();
    // Hidden; the focus goes back to `foco` when it was on the strip.
    void oculta(QWidget *foco);
    void ponProgreso(int hechas, int total);

Q_SIGNALS:
    void cancelada();

private:
    QLabel *_texto;
    QProgressBar *_barra;
    QPushButton *_cancelar;
};
