#pragma once

#include "agenda/agenda.h"

#include <QAbstractListModel>
#include <QStyledItemDelegate>

// The lines of the agenda's list: day headings, teams that failed and matches. Only matches
// can be chosen; every line's display and accessible text is what it shows.
class ModeloAgenda final : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    void ponAgenda(const Agenda &agenda, bool soloEnCasa);

    const FilaAgenda &fila(int i) const { return _filas.at(i); }
    // The match of line `i`; only for lines of type Partido.
    const PartidoAgenda &partido(int i) const { return _partidos.at(_filas.at(i).partido); }
    int partidosListados() const;
    // The line of the match `idPartido` from team `idEquipoClub`, or -1.
    int lineaDe(const QString &idPartido, const QString &idEquipoClub) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &indice, int rol) const override;
    Qt::ItemFlags flags(const QModelIndex &indice) const override;

private:
    QList<FilaAgenda> _filas;
    QList<PartidoAgenda> _partidos;
};

// Paints the agenda's lines: a day heading in the highlight colour, a failed team on a muted
// card, and a match card with its time at the leading edge, the club team in the highlight
// colour against its rival and the result at the end, then home or away with the competition,
// then the pitch and its address.
class DelegadoAgenda final : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *p, const QStyleOptionViewItem &opcion,
               const QModelIndex &indice) const override;
    QSize sizeHint(const QStyleOptionViewItem &opcion, const QModelIndex &indice) const override;
};
