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

// The standings: position, team, points, played, won, lost, goals for and against. The own
// team's row is in the highlight colour; the others alternate two greys.
class ModeloClasificacion final : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Columna { Posicion, Nombre, Puntos, Jugados, Ganados, Perdidos, Favor, Contra, Columnas };

    using QAbstractTableModel::QAbstractTableModel;

    void ponFilas(QList<FilaClasificacion> filas);
    const FilaClasificacion &fila(int i) const { return _filas.at(i); }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &indice, int rol) const override;
    QVariant headerData(int seccion, Qt::Orientation orientacion, int rol) const override;

private:
    QList<FilaClasificacion> _filas;
};

// The top scorers: position, player with team, goals.
class ModeloGoleadores final : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Columna { Posicion, Jugador, Goles, Columnas };

    using QAbstractTableModel::QAbstractTableModel;

    void ponFilas(QList<FilaGoleador> filas);
    const FilaGoleador &fila(int i) const { return _filas.at(i); }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &indice, int rol) const override;
    QVariant headerData(int seccion, Qt::Orientation orientacion, int rol) const override;

private:
    QList<FilaGoleador> _filas;
};
