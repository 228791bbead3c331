#pragma once

#include "federacion/muestrapartidos.h"

#include "match/partido.h"

#include <QPointer>
#include <QWidget>

class AvisoDatos;
class BarraTitulo;
class BotonCompartir;
class QLabel;
class VistaFutura;
struct CabeceraPartido;

// The match page: date, time, crests and score, the pitch and, for a finished match with its
// match record, goals, cards, substitutions and line-ups. Starts loading the match chosen on the
// team page when first shown; a tap on a person opens the person dialog.
class PaginaPartido final : public QWidget, public MuestraPartidos {
    Q_OBJECT
public:
    explicit PaginaPartido(QWidget *parent = nullptr);

    // Hands `direccion` to the system's handler when it is an http or https address with a host.
    // Anything else is not opened; then, and when the handler refuses it, logs
    // "No puede lanzar google url".
    static void launchMap(const QString &direccion);

    void actualiza() override;
    // The match it shows: its list entry replaced, and loaded again when nothing covers it.
    void tomaPartidos(const QList<PartidoCambiado> &cambios, bool encima) override;

Q_SIGNALS:
    // The user asked to go back.
    void atras();

protected:
    void showEvent(QShowEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    // Loads again in place; `avisaFallo`: a failure gets a note, not only the banner.
    void recarga(bool avisaFallo);
    void muestraPartido(const Partido &partido);
    QWidget *creaContenido(const Partido &partido);
    QWidget *panelCabecera(const CabeceraPartido &c, QWidget *parent);
    QWidget *panelCampo(const Partido &partido, QWidget *parent);
    QWidget *showGoles(const ParLados &pair, QWidget *parent);
    QWidget *showAmonestaciones(const ParLados &pair, QWidget *parent);
    QWidget *showSustituciones(const QString &title, const ParLados &pair, int side,
                               QWidget *parent);
    QWidget *showJugadores(const QString &title, const ParLados &pair, QWidget *parent);
    QLabel *escudo(const QString &direccion, const QString &nombre, QWidget *parent);
    void ajustaEscudos();
    // The age of the data under the title bar, and the refresh.
    void ponActualidad();

    BarraTitulo *_barra;
    VistaFutura *_vista;
    // Team names for the sections' heading rows.
    QString _local;
    QString _visitante;
    // The crest boxes, refitted when the window changes size.
    QList<QPointer<QLabel>> _escudos;
    bool _iniciada = false;
    bool _ajustePendiente = false;
    AvisoDatos *_aviso = nullptr;
    bool _mostrado = false;
    bool _actualizando = false;
    BotonCompartir *_compartir = nullptr;
};
