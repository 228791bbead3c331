#pragma once

#include "federacion/muestrapartidos.h"
#include "team/equipo.h"
#include "widgets/guardarcalendario.h"

#include <QJsonArray>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <QCoroTask>

#include <memory>

class AvisoDatos;
class BarraTitulo;
class ExportadorCalendario;
class ProgresoExportacion;
class BotonCompartir;
class ListaPulsable;
class ModeloClasificacion;
class ModeloGoleadores;
class ModeloPartidos;
class QComboBox;
class QScrollBar;
class QTabWidget;
class QVBoxLayout;
class TablaPulsable;
class VistaFutura;
struct FilaPartido;

// The team page: one team in one competition group, in the tabs "Equipo", "Partidos", "Jornada"
// and "Clasificación". It shows the team and group selected in `velmor` and reads `tuEquipo`
// each time it draws; it opens nothing itself but says what the user asked for.
class PaginaEquipo final : public QWidget, public MuestraPartidos {
    Q_OBJECT
public:
    explicit PaginaEquipo(QWidget *parent = nullptr);

    // The competition selector card; null when the team has fewer than two competitions, and
    // for a team from outside the club.
    QWidget *eligeCmp();
    // Switches the page to another group of the same team.
    void cambiaCmp(const QString &idGrupo);
    // The colour boxes of one kit part (when it has any that can be read), then its
    // description.
    QList<QWidget *> colorEquipacion(const QString &colores, const QString &descripcion);
    // Says, over `contexto`, that a match has no details yet.
    void noPartido(QWidget *contexto);
    // "Exportar calendario…": the team's matches of all its competitions, once the previews of
    // those still to come have brought their pitches.
    void exportaCalendario();
    void fijaEligeRuta(EligeRuta eligeRuta);

    void actualiza() override;
    // A change of the team's own list loads the page again, when nothing covers it.
    void tomaPartidos(const QList<PartidoCambiado> &cambios, bool encima) override;

Q_SIGNALS:
    // Back to the page below.
    void atras();
    // `tuEquipo`'s `partido` and `idPartido` hold the match to open.
    void abrePartido();
    // `velmor`'s selection holds another team of the group: this page gives way to its page.
    void abreEquipo();

protected:
    void showEvent(QShowEvent *e) override;

private:
    // Loads again in place; `avisaFallo`: a failure gets a note, not only the banner.
    void recarga(bool avisaFallo);
    // The page shows the outcome of the newest load it started (its futureEquipo); an earlier
    // one that ends with the record only has the data view drawn again from it, when the page
    // still shows one (never over the newest load's error).
    void sigueCarga(QCoro::Task<std::shared_ptr<Equipo>> carga);
    void muestraEquipo();
    void muestraFallo(const QString &texto);
    void refresca();
    void _handleTabSelection();
    // The age of the data under the title bar, and the refresh.
    void ponActualidad(BarraTitulo *barra, QVBoxLayout *columna);

    QWidget *creaCarga();
    QWidget *creaDatos();
    // The four tabs in `_tabController`, their parts in `_partes`.
    QWidget *creaPestanas();

    // The club's competitions for a team of the club; for another team, only its page's group.
    QJsonArray competiciones() const;
    void ponCompeticiones(QComboBox *selector);
    void ponJornadas();
    void eligePartido(const FilaPartido &fila);
    void eligeJornada(const QString &jornada);
    void abreEquipoDelGrupo(const QString &idEquipo);

    VistaFutura *_vista;
    bool _iniciada = false;
    quint64 _cargas = 0;

    // Parts of the data view, null until it exists and again once an error replaced it.
    QTabWidget *_tabController = nullptr;
    QScrollBar *_scrollController = nullptr;
    struct Partes {
        ListaPulsable *listaPartidos = nullptr;
        ModeloPartidos *modeloPartidos = nullptr;
        ModeloPartidos *modeloResultados = nullptr;
        QComboBox *selectorJornada = nullptr;
        QList<QComboBox *> selectoresCmp;
        QVBoxLayout *huecoGrafica = nullptr;
        QWidget *grafica = nullptr;
        ModeloClasificacion *modeloClasificacion = nullptr;
        TablaPulsable *tablaClasificacion = nullptr;
        ModeloGoleadores *modeloGoleadores = nullptr;
        TablaPulsable *tablaGoleadores = nullptr;
    };
    Partes _partes;
    QPointer<AvisoDatos> _aviso;
    QPointer<BotonCompartir> _compartir;
    static constexpr int pestanaJornada = 2;
    static constexpr int pestanaClasificacion = 3;
    bool _actualizando = false;

    ExportadorCalendario *_exportador;
    QPointer<ProgresoExportacion> _progresoExportacion;
    QPointer<QWidget> _botonExportar;
};
