#pragma once

#include "team/cargaplantilla.h"
#include "team/plantilla.h"

#include <QAbstractTableModel>
#include <QJsonArray>
#include <QList>
#include <QString>
#include <QWidget>

#include <memory>

class CargaPlantilla;
class QComboBox;
class QLabel;
class QProgressBar;
class QSortFilterProxyModel;
class QTimer;
class TablaPulsable;

// The season figures, a row a player. Rows are kept in place as records come in: a row's
// figures change where it stands, new players are added at the end, so a sorted view keeps its
// order and the selection its row.
class ModeloPlantilla final : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Columna {
        Jugador,
        Dorsal,
        Convocatorias,
        Titularidades,
        Partidos,
        Minutos,
        Goles,
        Amarillas,
        Expulsiones,
        Columnas
    };
    // The value a column sorts by: numbers as numbers, names without regard to case or accents.
    static constexpr int RolOrden = Qt::UserRole;

    explicit ModeloPlantilla(QObject *parent = nullptr);

    // `reinicia`: another selection of matches, the rows start afresh.
    void ponFilas(const QList<CifrasJugador> &filas, bool reinicia);
    const CifrasJugador &fila(int i) const { return _filas.at(i); }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &indice, int rol) const override;
    QVariant headerData(int seccion, Qt::Orientation orientacion, int rol) const override;

private:
    QList<CifrasJugador> _filas;
};

// The tab "Plantilla" of a club team's page: the season figures of its players, summed from the
// line-ups and records of its finished matches, loaded the first time the tab is shown.
class PestanaPlantilla final : public QWidget {
    Q_OBJECT
public:
    // The team, its list of matches, its current players and what names its category.
    PestanaPlantilla(QString idEquipo, QJsonArray partidos, QJsonArray jugadores,
                     const QString &categoria, QWidget *parent = nullptr);
    ~PestanaPlantilla() override;

    ModeloPlantilla *modelo() const { return _modelo; }

Q_SIGNALS:
    // A player's row was opened: their id and the line their card shows of the season.
    void abreJugador(const QString &idJugador, const QString &temporada);

protected:
    void showEvent(QShowEvent *e) override;
    void changeEvent(QEvent *e) override;

private:
    void carga();
    void anchosColumnas();
    void muestra(bool reinicia);
    void ordena(int columna);

    QString _idEquipo;
    // The team's finished matches, whose records the tab sums.
    QList<PartidoTemporada> _jugados;
    QList<PersonaPlantilla> _actuales;
    int _duracion;
    QString _temporada;
    std::shared_ptr<CargaPlantilla> _carga;

    QComboBox *_competicion;
    QComboBox *_orden;
    QLabel *_progreso;
    QProgressBar *_barra;
    TablaPulsable *_tabla;
    QLabel *_sinActa;
    ModeloPlantilla *_modelo;
    QSortFilterProxyModel *_ordenado;
    // Records that come together are summed and shown once.
    QTimer *_redibujo;
};
