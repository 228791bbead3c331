/*
 * Turns rows already prepared for display into what Qt's item views ask for, role by role. New
 * rows arrive whole through ponFilas, inside a model reset, so a view reads everything again
 * instead of following single changes. Each data() first rejects an index that does not fit its
 * model, then takes the row and answers the roles it knows; an empty variant leaves the matter to
 * the view. The two tables also give their headers a separate text for screen readers.
 */
#include "team/modelosequipo.h"

#include "widgets/tema.h"

#include <QBrush>
#include <QFont>

namespace {

QColor gris(int alfa) {
    return QColor(0x9E, 0x9E, 0x9E, alfa);
}

// 10 % and 20 % opacity.
constexpr int alfa10 = 26;
// Alpha runs from 0 to 255: 20 % is exactly 51, while 10 % is 25.5 and is rounded up to 26.
constexpr int alfa20 = 51;

QFont negrita() {
    QFont f;
    f.setBold(true);
    return f;
}

} // namespace

ModeloPartidos::ModeloPartidos(Pestana pestana, QObject *parent)
    : QAbstractListModel(parent), _pestana(pestana) {}

// The swap must stay between beginResetModel and endResetModel: views drop their old indexes
// there, which could otherwise point past the end of a shorter list.
void ModeloPartidos::ponFilas(QList<FilaPartido> filas, const QString &lastJor) {
    beginResetModel();
    _filas = std::move(filas);
    _lastJor = lastJor;
    endResetModel();
}

QString ModeloPartidos::subtitulo(int i) const {
    const FilaPartido &f = _filas.at(i);
    return _pestana == Pestana::Partidos ? f.subtituloPartidos() : f.fecha;
}

// Matchdays are compared as text, so `lastJor` must be written just as in the rows. For the tab
// "Jornada" the answer is false whatever `_lastJor` holds.
bool ModeloPartidos::destacada(int i) const {
    return _pestana == Pestana::Partidos && _filas.at(i).jornada == _lastJor;
}

// One line per part of the card: matchday, home team with result, away team with result, subtitle.
// The tab "Jornada" leaves out the matchday line, so its text starts with the home team.
QString ModeloPartidos::texto(int i) const {
    const FilaPartido &f = _filas.at(i);
    QStringList lineas;
    if (_pestana == Pestana::Partidos)
        lineas << f.jornada;
    lineas << f.local.nombre + u' ' + f.local.resultado
           << f.visitante.nombre + u' ' + f.visitante.resultado << subtitulo(i);
    return lineas.join(u'\n');
}

int ModeloPartidos::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(_filas.size());
}

QVariant ModeloPartidos::data(const QModelIndex &indice, int rol) const {
    // checkIndex also refuses rows beyond the list and indexes of another model, so the
    // `_filas.at` calls below get a row that exists.
    if (!checkIndex(indice, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    switch (rol) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return texto(indice.row());
    case Qt::BackgroundRole:
        if (destacada(indice.row()))
            return QBrush(colorUltimaJornada);
        return {};
    default:
        return {};
    }
}

QVariant ModeloClasificacion::data(const QModelIndex &indice, int rol) const {
    if (!valido(indice))
        return {};
    const FilaClasificacion &f = fila(indice.row());
    switch (rol) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        switch (indice.column()) {
        case Posicion:
            return f.posicion;
        case Nombre:
            return f.nombre;
        case Puntos:
            return f.puntos;
        case Jugados:
            return f.jugados;
        case Ganados:
            return f.ganados;
        case Perdidos:
            return f.perdidos;
        case Favor:
            return f.golesFavor;
        case Contra:
            return f.golesContra;
        }
        return {};
    case Qt::TextAlignmentRole:
        if (indice.column() == Nombre)
            return QVariant(Qt::AlignLeft | Qt::AlignVCenter);
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    case Qt::ForegroundRole:
        if (f.propio)
            return QBrush(colorResaltado);
        return {};
    case Qt::BackgroundRole:
        if (f.propio) {
            // The alpha is set on a copy, because colorResaltado itself is used opaque for the
            // text of the same row.
            QColor c = colorResaltado;
            c.setAlpha(alfa10);
            return QBrush(c);
        }
        // Parity follows the row number, own team included: rows 0, 2 and 4 get alpha 26, rows 1
        // and 3 get 51. An own team in row 3 thus stands between two rows of the same grey.
        return QBrush(gris(indice.row() % 2 == 0 ? alfa10 : alfa20));
    case Qt::FontRole:
        if (indice.column() == Puntos)
            return negrita();
        return {};
    default:
        return {};
    }
}

QVariant ModeloClasificacion::headerData(int seccion, Qt::Orientation orientacion, int rol) const {
    // The section is used below as an index into arrays of eight texts, so the range has to be
    // checked first.
    if (orientacion != Qt::Horizontal || seccion < 0 || seccion >= Columnas)
        return {};
    switch (rol) {
    case Qt::DisplayRole: {
        // The order must match the enum Columna, here and in `nombres`: a column added or moved
        // there needs the same change in both arrays.
        static const char16_t *const titulos[] = {u"",  u"Equipo", u"P",  u"J",
                                                  u"G", u"P",      u"GF", u"GC"};
        return QString::fromUtf16(titulos[seccion]);
    }
    case Qt::AccessibleTextRole: {
        // Two columns read "P": the screen reader says which.
        static const char16_t *const nombres[] = {u"Posición",      u"Equipo",         u"Puntos",
                                                  u"Jugados",       u"Ganados",        u"Perdidos",
                                                  u"Goles a favor", u"Goles en contra"};
        return QString::fromUtf16(nombres[seccion]);
    }
    case Qt::TextAlignmentRole:
        if (seccion == Nombre)
            return QVariant(Qt::AlignLeft | Qt::AlignVCenter);
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    case Qt::FontRole:
        return negrita();
    case Qt::ForegroundRole:
        return QBrush(colorResaltado);
    case Qt::BackgroundRole:
        return QBrush(gris(alfa20));
    default:
        return {};
    }
}

QVariant ModeloGoleadores::data(const QModelIndex &indice, int rol) const {
    if (!valido(indice))
        return {};
    const FilaGoleador &f = fila(indice.row());
    switch (rol) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        switch (indice.column()) {
        case Posicion:
            return f.posicion;
        case Jugador:
            // Player on the first line, team on the second. The explicit QString gives QVariant a
            // real string even where Qt's string builder makes + return a proxy type.
            return QString(f.nombre + u'\n' + f.equipo);
        case Goles:
            return f.goles;
        }
        return {};
    case Qt::TextAlignmentRole:
        if (indice.column() == Goles)
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        return QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant ModeloGoleadores::headerData(int seccion, Qt::Orientation orientacion, int rol) const {
    if (orientacion != Qt::Horizontal || seccion < 0 || seccion >= Columnas)
        return {};
    switch (rol) {
    case Qt::DisplayRole:
        if (seccion == Posicion)
            return QStringLiteral("Pos.");
        if (seccion == Jugador)
            return QStringLiteral("Jugador");
        // The goals column has no visible title; only the accessible text below names it.
        return QString();
    case Qt::AccessibleTextRole:
        if (seccion == Posicion)
            return QStringLiteral("Posición");
        if (seccion == Jugador)
            return QStringLiteral("Jugador");
        return QStringLiteral("Goles");
    case Qt::TextAlignmentRole:
        if (seccion == Posicion)
            return QVariant(Qt::AlignLeft | Qt::AlignVCenter);
        return QVariant(Qt::AlignCenter);
    case Qt::BackgroundRole:
        return QBrush(gris(alfa20));
    default:
        return {};
    }
}

#include "moc_modelosequipo.cpp"
