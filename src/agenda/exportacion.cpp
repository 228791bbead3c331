/*
 * Turns match rows into calendar entries and completes them with data from their previews. The
 * fetch collects the identifiers worth asking for, then workers take them from one shared queue,
 * write each reply into the export and announce it with cambiada(). The export is held weakly
 * throughout, so each piece of code that resumes after a wait must lock it again before touching
 * it.
 */
#include "agenda/exportacion.h"

#include "agenda/cargaagenda.h"
#include "agenda/plazas.h"

#include <QSet>

using calendario::Cuando;
using calendario::PartidoCalendario;

QTimeZone zonaFederacion() {
    // A named zone rather than a fixed offset, so summer and winter time are both followed.
    return QTimeZone(QByteArrayLiteral("Europe/Madrid"));
}

namespace {

// "-" (or nothing) on either side: not played.
void ponGoles(PartidoCalendario &p, const QString &local, const QString &visitante) {
    if (local.isEmpty() || visitante.isEmpty() || local == u"-" || visitante == u"-")
        return;
    p.golesLocal = local;
    p.golesVisitante = visitante;
}

// Sets the three fields together so that cuando agrees with the other two. The day is tested
// first: a time without a valid day is still Indeterminada.
void ponCuando(PartidoCalendario &p, QDate dia, QTime hora) {
    p.dia = dia;
    p.hora = hora;
    p.cuando = !dia.isValid()   ? Cuando::Indeterminada
               : hora.isValid() ? Cuando::Hora
                                : Cuando::PorDeterminar;
}

bool tieneId(const QString &id) {
    return !id.isEmpty() && id != u"-1";
}

// One instance is shared by all the workers of a fetch; siguiente is the first position in ids
// that nobody has taken.
struct TrabajoPrevias {
    std::weak_ptr<ExportacionCalendario> exportacion;
    QStringList ids;
    qsizetype siguiente = 0;
};

// The preview replaces only what it states; an empty place or map leaves the entry's own value.
void anotaPrevia(PartidoCalendario &p, const Previa &previa) {
    if (previa.horaFijada)
        ponCuando(p, p.dia, previa.hora);
    if (const QString lugar = uneCampo(previa.campo, previa.direccion); !lugar.isEmpty())
        p.lugar = lugar;
    if (!previa.mapa.isEmpty())
        p.mapa = previa.mapa;
}

// Named apart from the agenda's own worker: in a batched build both sources share one
// anonymous namespace.
QCoro::Task<> buscaPreviasExportacion(std::shared_ptr<TrabajoPrevias> trabajo) {
    while (trabajo->siguiente < trabajo->ids.size()) {
        if (trabajo->exportacion.expired())
            co_return;
        // Taken and advanced before the wait below, so a worker that runs meanwhile gets the next
        // identifier and not this one.
        const QString id = trabajo->ids.at(trabajo->siguiente++);
        const std::optional<Previa> previa = co_await fetchPrevia(trabajo->exportacion, id);
        // This strong pointer lasts until the end of the turn and is released before the next
        // request, so a waiting worker does not keep the export alive.
        const std::shared_ptr<ExportacionCalendario> exportacion = trabajo->exportacion.lock();
        if (!exportacion)
            co_return;
        // Failed previews count too, otherwise the progress would never reach previas.
        ++exportacion->previasHechas;
        // Goes through all the entries because ids names a match once even if the export lists it
        // twice.
        if (previa)
            for (PartidoCalendario &p : exportacion->partidos)
                if (p.idPartido == id)
                    anotaPrevia(p, *previa);
        Q_EMIT exportacion->cambiada();
    }
}

} // namespace

PartidoCalendario partidoCalendario(const FilaPartido &fila) {
    PartidoCalendario p;
    p.idPartido = fila.idPartido;
    p.local = fila.local.nombre;
    p.visitante = fila.visitante.nombre;
    ponGoles(p, fila.local.resultado, fila.visitante.resultado);
    ponCuando(p, diaDeFecha(fila.fecha), horaDeFecha(fila.fecha));
    p.competicion = fila.competicion;
    p.jornada = fila.jornada;
    return p;
}

PartidoCalendario partidoCalendario(const PartidoAgenda &partido) {
    PartidoCalendario p = partidoCalendario(partido.fila);
    // The agenda's time is the preview's when it had one.
    ponCuando(p, partido.dia, partido.hora);
    p.lugar = partido.textoCampo();
    p.mapa = partido.mapa;
    return p;
}

// Keeps the order of the rows, and of two with the same identifier the first one's details.
QList<PartidoCalendario> unaVezCada(const QList<PartidoCalendario> &filas) {
    QList<PartidoCalendario> r;
    QSet<QString> vistos;
    for (const PartidoCalendario &p : filas) {
        if (!tieneId(p.idPartido) || vistos.contains(p.idPartido))
            continue;
        vistos.insert(p.idPartido);
        r << p;
    }
    return r;
}

// Converted before the date is taken: 23:30 UTC on 30 June is already 1 July in Madrid.
QDate hoyEn(const QDateTime &ahora, const QTimeZone &zona) {
    return ahora.toTimeZone(zona).date();
}

QString nombreArchivoCalendario(const QString &nombre) {
    // Accents go with their letter decomposed; what is left that is not a letter or a digit of
    // ASCII separates words.
    const QString descompuesto = nombre.normalized(QString::NormalizationForm_KD);
    // "Peña B." gives "pena-b.ics": the tilde, split from its n, is dropped without ending the
    // word, the space separates, and the final point adds nothing.
    QString r;
    bool separa = false;
    for (const QChar c : descompuesto) {
        const char16_t u = c.toLower().unicode();
        if ((u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9')) {
            // The hyphen waits for the next letter or digit, so a run of separators gives one and
            // neither end of the name gets any.
            if (separa && !r.isEmpty())
                r += u'-';
            separa = false;
            r += QChar(u);
        } else if (c.category() != QChar::Mark_NonSpacing) {
            separa = true;
        }
    }
    // Reached when the name has no ASCII letter or digit at all, which would leave just the
    // extension.
    if (r.isEmpty())
        r = QStringLiteral("calendario");
    return r + QStringLiteral(".ics");
}

QCoro::Task<> fetchPreviasCalendario(std::weak_ptr<ExportacionCalendario> exportacion,
                                     QDate desde) {
    auto trabajo = std::make_shared<TrabajoPrevias>();
    trabajo->exportacion = exportacion;
    // The pointer lives only within this if and its else, so it is gone before the wait below.
    if (const std::shared_ptr<ExportacionCalendario> e = exportacion.lock()) {
        for (const PartidoCalendario &p : std::as_const(e->partidos))
            if (p.cuando != Cuando::Indeterminada && p.dia >= desde && tieneId(p.idPartido) &&
                !trabajo->ids.contains(p.idPartido))
                trabajo->ids << p.idPartido;
        // The total is announced before any worker starts, so progress can be shown against it
        // from the beginning.
        e->previas = int(trabajo->ids.size());
        Q_EMIT e->cambiada();
    } else {
        co_return;
    }

    co_await enParalelo(trabajo, buscaPreviasExportacion, peticionesSimultaneas);

    // Marks the end of the load, not its success: it is set as well when previews failed or there
    // were none to fetch.
    if (const std::shared_ptr<ExportacionCalendario> e = exportacion.lock()) {
        e->terminada = true;
        Q_EMIT e->cambiada();
    }
}

#include "moc_exportacion.cpp"
