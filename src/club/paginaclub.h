#pragma once

#include <QIcon>
#include <QJsonObject>
#include <QSize>
#include <QWidget>

class AvisoDatos;
class BarraTitulo;
class QLabel;
class QScrollArea;
class VistaFutura;

// The home page: the club's teams, the user's favourites first.
class PaginaClub final : public QWidget {
    Q_OBJECT
public:
    explicit PaginaClub(QWidget *parent = nullptr);

    // One team entry: `entrada` itself, or the club's team `idEquipo` when `entrada` is empty.
    // Null when there is no such team.
    QWidget *ponEquipoClub(const QJsonObject &entrada, const QString &idEquipo);
    // Stores the favourites; the page is rebuilt only once they are written.
    void guardaFavoritos();

Q_SIGNALS:
    // velmor's selection holds the team and group to open.
    void abreEquipo();
    // The user asked for the week's agenda of the club's teams.
    void abreAgenda();
    // The user turned the switch "Avisos de mis favoritos" on or off (already stored).
    void avisosCambiados(bool activos);
    // The user confirmed the error card.
    void salir(int codigo);

protected:
    void showEvent(QShowEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    QWidget *creaCarga();
    void muestraClub();
    QWidget *creaLista();
    QWidget *creaTarjetaAgenda();
    QWidget *creaInterruptorAvisos();
    QWidget *creaTarjetaError();
    void abreCompeticion(const QString &idEquipo, const QJsonObject &competicion);
    void cambiaFavorito(const QString &idEquipo);
    void ajustaPortada();
    const QIcon &estrella(bool favorito);
    // The age of the data under the title bar, and the refresh.
    void ponActualidad();
    // `avisaFallo`: the user asked, and hears of a failure; the banner tells the page's own.
    void actualiza(bool avisaFallo = true);
    // The error card's "Reintentar": the club loaded again, from the loading picture.
    void reintenta();

    BarraTitulo *_barra;
    VistaFutura *_vista;
    QLabel *_portada = nullptr;
    // The box the loading picture was last scaled to: a resize to the same box costs nothing.
    QSize _cajaPortada;
    qreal _ratioPortada = 0;
    // Both stars, drawn once for every card and rebuild.
    QIcon _estrellas[2];
    QScrollArea *_lista = nullptr;
    bool _cargado = false;
    bool _iniciada = false;
    AvisoDatos *_aviso = nullptr;
    bool _actualizando = false;
};
