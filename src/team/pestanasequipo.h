#pragma once

#include <QList>
#include <QPair>
#include <QScrollArea>
#include <QString>
#include <QWidget>

class Equipo;
class ListaPulsable;
class ModeloClasificacion;
class ModeloGoleadores;
class ModeloPartidos;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QVBoxLayout;
class TablaPulsable;
struct FilaPartido;

// The team page's four tabs, each a widget of its own. They draw what the page puts in their
// models and say what the user asked for; the page decides what follows.

// Pieces the tabs and the page's frame share.
namespace piezasEquipo {
QLabel *textoPlano(const QString &texto, QWidget *parent);
QFrame *tarjeta(QWidget *parent);
// A selector whose entries are drawn in the highlight colour at 1.2 times the text size.
QComboBox *selector(const QString &nombre, const QString &nombreAccesible);
// A card with `control` centred in it.
QWidget *tarjetaCentrada(QWidget *control, const QString &nombre);
// Items replaced only when they changed, so that a redraw while the user picks keeps the list
// open and in place.
void ponElementos(QComboBox *c, const QList<QPair<QString, QString>> &elementos);
} // namespace piezasEquipo

// "Equipo": the team's card, its competitions, its kit, its players and staff, built once from
// the record (none while there is none).
class PestanaEquipo final : public QScrollArea {
    Q_OBJECT
public:
    PestanaEquipo(const Equipo *equipo, const QStringList &competiciones,
                  QWidget *parent = nullptr);

    // The colour boxes of one kit part (when it has any that can be read), then its
    // description.
    static QList<QWidget *> colorEquipacion(const QString &colores, const QString &descripcion);

Q_SIGNALS:
    void personaPulsada(const QString &idJugador, bool esJugador);

private:
    QWidget *tarjetaPersona(const QString &nombre, const QString &idJugador, bool esJugador);
};

// "Partidos": the competition selector (`cmp`, when the team has two), "Exportar calendario…"
// and every match of the season.
class PestanaPartidos final : public QWidget {
    Q_OBJECT
public:
    explicit PestanaPartidos(QWidget *cmp, QWidget *parent = nullptr);

    ListaPulsable *lista() const { return _lista; }
    ModeloPartidos *modelo() const { return _modelo; }
    QPushButton *botonExportar() const { return _exportar; }

Q_SIGNALS:
    void exportar();
    void partidoPulsado(const FilaPartido &fila);

private:
    QPushButton *_exportar;
    ListaPulsable *_lista;
    ModeloPartidos *_modelo;
};

// "Jornada": the competition selector, the matchday selector and the group's results.
class PestanaJornada final : public QWidget {
    Q_OBJECT
public:
    explicit PestanaJornada(QWidget *cmp, QWidget *parent = nullptr);

    QComboBox *selectorJornada() const { return _selector; }
    ModeloPartidos *modelo() const { return _modelo; }

Q_SIGNALS:
    void jornadaElegida(const QString &jornada);
    void partidoPulsado(const FilaPartido &fila);

private:
    QComboBox *_selector;
    ModeloPartidos *_modelo;
};

// "Clasificación": the competition selector, the position chart's place, the standings and the
// top scorers.
class PestanaClasificacion final : public QScrollArea {
    Q_OBJECT
public:
    explicit PestanaClasificacion(QWidget *cmp, QWidget *parent = nullptr);

    // Where the page puts the chart, drawn again for every matchday.
    QVBoxLayout *huecoGrafica() const { return _huecoGrafica; }
    TablaPulsable *tablaClasificacion() const { return _tablaClasificacion; }
    ModeloClasificacion *modeloClasificacion() const { return _modeloClasificacion; }
    TablaPulsable *tablaGoleadores() const { return _tablaGoleadores; }
    ModeloGoleadores *modeloGoleadores() const { return _modeloGoleadores; }

Q_SIGNALS:
    // A team's name in the standings.
    void equipoPulsado(const QString &idEquipo);
    void goleadorPulsado(const QString &idJugador);

private:
    QVBoxLayout *_huecoGrafica;
    TablaPulsable *_tablaClasificacion;
    ModeloClasificacion *_modeloClasificacion;
    TablaPulsable *_tablaGoleadores;
    ModeloGoleadores *_modeloGoleadores;
};
