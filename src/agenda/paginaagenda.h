#pragma once

#include "federacion/muestrapartidos.h"
#include "widgets/guardarcalendario.h"

#include <QDate>
#include <QWidget>

#include <memory>

class Agenda;
class BarraTitulo;
class BotonCompartir;
class ExportadorCalendario;
class ListaPulsable;
class ModeloAgenda;
class AvisoDatos;
class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QToolButton;

// Where and when every club team plays in one week, opened on the week that holds today.
class PaginaAgenda final : public QWidget, public MuestraPartidos {
    Q_OBJECT
public:
    explicit PaginaAgenda(QWidget *parent = nullptr);
    ~PaginaAgenda() override;

    QDate lunes() const { return _lunes; }
    // Shows the week of `lunes` and starts its load; the previous week's load writes no more.
    void muestraSemana(QDate lunes);
    // "Exportar calendario…": the matches the week's list shows, once its load has ended.
    void exportaCalendario();
    void fijaEligeRuta(EligeRuta eligeRuta);

    // Loads the week again.
    void actualiza() override;
    // Changed matches of the week, or moved into it, in place: no new load, the list where it
    // was.
    void tomaPartidos(const QList<PartidoCambiado> &cambios, bool encima) override;

Q_SIGNALS:
    void atras();
    // `tuEquipo` holds the chosen match (`partido`, `idPartido`).
    void abrePartido();

protected:
    void showEvent(QShowEvent *e) override;

private:
    void refresca();
    void eligePartido(int linea);
    // The week loaded again behind the one shown, which it replaces once whole. `avisaFallo`:
    // the user asked, and hears of a failure.
    void recarga(bool avisaFallo);
    void tomaRecarga(bool avisaFallo);

    BarraTitulo *_barra;
    QToolButton *_exportar;
    BotonCompartir *_compartir = nullptr;
    QLabel *_titulo;
    QPushButton *_anterior;
    QPushButton *_siguiente;
    QCheckBox *_soloEnCasa;
    QLabel *_progreso;
    QProgressBar *_barraProgreso;
    QLabel *_vacia;
    ListaPulsable *_lista;
    ModeloAgenda *_modelo;
    std::shared_ptr<Agenda> _agenda;
    // The same week loading again from the service, while `_agenda` stays on screen.
    std::shared_ptr<Agenda> _recarga;
    AvisoDatos *_aviso;
    QDate _lunes;
    bool _iniciada = false;
    ExportadorCalendario *_exportador;
};
