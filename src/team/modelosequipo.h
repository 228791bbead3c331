#pragma once

#include "team/filasequipo.h"

#include <QAbstractListModel>
#include <QAbstractTableModel>
#include <QColor>

// The dark indigo of the group's last matchday in the tab "Partidos".
inline const QColor colorUltimaJornada = QColor::fromRgba(0xFF1A237E);

// The matches of the tab "Partidos" (with their matchday, the date note and the last matchday
// marked) or of the tab "Jornada" (title and date only). Each item's display and accessible
// text is what its card shows.
class ModeloPartidos final : public QAbstractListModel {
    Q_OBJECT
public:
    enum class Pestana { Partidos, Jornada };

    explicit ModeloPartidos(Pestana pestana, QObject *parent = nullptr);

    void ponFilas(QList<FilaPartido> filas, const QString &lastJor);

    Pestana pestana() const { return _pestana; }
    const FilaPartido &fila(int i) const { return _filas.at(i); }
    QString subtitulo(int i) const;
    // The card's own background (dark indigo), or none for the normal card colour.
    bool destacada(int i) const;
    QString texto(int i) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &indice, int rol) const override;

private:
    Pestana _pestana;
    QList<FilaPartido> _filas;
    QString _lastJor;
};

// A table of one row type with a fixed number of columns: the rows are replaced whole.
template <typename Fila> class ModeloFilas : public QAbstractTableModel {
public:
    explicit ModeloFilas(int columnas, QObject *parent = nullptr)
        : QAbstractTableModel(parent), _columnas(columnas) {}

    void ponFilas(QList<Fila> filas) {
        beginResetModel();
        _filas = std::move(filas);
        endResetModel();
    }
    const Fila &fila(int i) const { return _filas.at(i); }

    int rowCount(const QModelIndex &parent = {}) const override {
        return parent.isValid() ? 0 : int(_filas.size());
    }
    int columnCount(const QModelIndex &parent = {}) const override {
        return parent.isValid() ? 0 : _columnas;
    }

protected:
    bool valido(const QModelIndex &indice) const {
        return checkIndex(indice,
                          CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid);
    }

private:
    int _columnas;
    QList<Fila> _filas;
};

// The standings: position, team, points, played, won, lost, goals for and against. The own
// team's row is in the highlight colour; the others alternate two greys.
class ModeloClasificacion final : public ModeloFilas<FilaClasificacion> {
    Q_OBJECT
public:
    enum Columna { Posicion, Nombre, Puntos, Jugados, Ganados, Perdidos, Favor, Contra, Columnas };

    explicit ModeloClasificacion(QObject *parent = nullptr) : ModeloFilas(Columnas, parent) {}

    QVariant data(const QModelIndex &indice, int rol) const override;
    QVariant headerData(int seccion, Qt::Orientation orientacion, int rol) const override;
};

// The top scorers: position, player with team, goals.
class ModeloGoleadores final : public ModeloFilas<FilaGoleador> {
    Q_OBJECT
public:
    enum Columna { Posicion, Jugador, Goles, Columnas };

    explicit ModeloGoleadores(QObject *parent = nullptr) : ModeloFilas(Columnas, parent) {}

    QVariant data(const QModelIndex &indice, int rol) const override;
    QVariant headerData(int seccion, Qt::Orientation orientacion, int rol) const override;
};
