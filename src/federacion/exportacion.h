#pragma once

#include "calendario/calendario.h"
#include "federacion/filapartido.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <QString>

#include <QCoroTask>

#include <memory>

// A calendar export on its way: the matches to write and, while their previews come in, how
// many of those there are. The page that asked for it owns it; once the page lets it go, its
// load sends nothing more and writes nothing.
class ExportacionCalendario final : public QObject {
    Q_OBJECT
public:
    QList<FilaPartido> partidos;
    // Previews to fetch, and those that came back or failed.
    int previas = 0;
    int previasHechas = 0;
    bool terminada = false;

Q_SIGNALS:
    void cambiada();
};

// A match as a calendar row: its kick-off as the row reads it (with a preview's time and pitch
// when one came).
calendario::PartidoCalendario partidoCalendario(const FilaPartido &fila);
QList<calendario::PartidoCalendario> partidosCalendario(const QList<FilaPartido> &filas);

// The club's side of `fila` named as the agenda names the team ("Burnaleda CF Cadete B" rather
// than the federation's "Burnaleda CF B"), so that an event says which team plays.
void nombraEquipoClub(FilaPartido &fila, const QString &equipoClub);

// The rows with their sequence and modification time from the store of versions (one more and
// `ahora` for an event that changed since it was last written), which it updates; a match that
// shows "Fecha indeterminada" after it was written with a date, cancelled at that date. With the
// store off, every row as new.
QList<calendario::PartidoCalendario> versionados(QList<calendario::PartidoCalendario> partidos,
                                                 const QDateTime &ahora);

// The rows that can be events, each match once: a match without an identifier (none, or "-1")
// would share its UID with every other such match, and calendar programs would merge them.
QList<FilaPartido> unaVezCada(const QList<FilaPartido> &filas);

// The file name offered for a calendar named `nombre`: its file-name words, then ".ics"
// ("Burnaleda CF B" gives "burnaleda-cf-b.ics").
QString nombreArchivoCalendario(const QString &nombre);

// Fetches the preview of each match of the export that is played on `desde` or later, for its
// pitch, address, map address and kick-off time: never more than three requests in flight.
// Holds the export only between replies.
QCoro::Task<> fetchPreviasCalendario(std::weak_ptr<ExportacionCalendario> exportacion, QDate desde);
