#pragma once

#include "agenda/agenda.h"
#include "calendario/calendario.h"
#include "team/filasequipo.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimeZone>

#include <QCoroTask>

#include <memory>

// The zone of the federation's dates and times.
QTimeZone zonaFederacion();

// A calendar export on its way: the matches to write and, while their previews come in, how
// many of those there are. The page that asked for it owns it; once the page lets it go, its
// load sends nothing more and writes nothing.
class ExportacionCalendario final : public QObject {
    Q_OBJECT
public:
    QList<calendario::PartidoCalendario> partidos;
    // Previews to fetch, and those that came back or failed.
    int previas = 0;
    int previasHechas = 0;
    bool terminada = false;

Q_SIGNALS:
    void cambiada();
};

// A match of a team's list as a calendar row, its day and time read as the agenda reads them: a
// date without a fixed time ("por determinar.", "00:00") is a day, a date that cannot be read
// ("Fecha indeterminada") is none.
calendario::PartidoCalendario partidoCalendario(const FilaPartido &fila);
// A match of the agenda, with what its preview said.
calendario::PartidoCalendario partidoCalendario(const PartidoAgenda &partido);

// The rows that can be events, each match once: a match without an identifier (none, or "-1")
// would share its UID with every other such match, and calendar programs would merge them.
QList<calendario::PartidoCalendario> unaVezCada(const QList<calendario::PartidoCalendario> &filas);

// Today on the calendar of `zona`.
QDate hoyEn(const QDateTime &ahora, const QTimeZone &zona);

// The file name offered for a calendar named `nombre`: lower-case ASCII words joined by hyphens,
// then ".ics" ("Burnaleda CF B" gives "burnaleda-cf-b.ics").
QString nombreArchivoCalendario(const QString &nombre);

// Fetches the preview of each match of the export that is played on `desde` or later, for its
// pitch, address, map address and kick-off time, taking the places the agenda's loads share:
// never more than three requests in flight. Holds the export only between replies.
QCoro::Task<> fetchPreviasCalendario(std::weak_ptr<ExportacionCalendario> exportacion, QDate desde);
