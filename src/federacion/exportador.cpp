/*
 * Runs one export at a time, from the choice of a path to the saved file. exporta() either writes
 * at once or starts the previews and leaves escribe() to their end. The shared pointer
 * _exportacion marks an export as under way and keeps it alive for the load, while _turno tells
 * the callbacks of the current run from those of a cancelled one.
 */
#include "federacion/exportador.h"

#include "core/reloj.h"
#include "federacion/exportacion.h"

#include <QCoroTask>

ExportadorCalendario::ExportadorCalendario(QWidget *pagina) : QObject(pagina), _pagina(pagina) {}

ExportadorCalendario::~ExportadorCalendario() = default;

void ExportadorCalendario::ponProgreso(ProgresoExportacion *progreso, QWidget *foco) {
    _progreso = progreso;
    _foco = foco;
    // Handing over the same strip twice must not connect it twice.
    if (_progreso)
        connect(_progreso, &ProgresoExportacion::cancelada, this, &ExportadorCalendario::cancela,
                Qt::UniqueConnection);
}

void ExportadorCalendario::exporta(const QString &nombre, const QString &archivo,
                                   const QList<FilaPartido> &partidos, QDate previasDesde) {
    if (_exportacion)
        return;
    const QString ruta = _eligeRuta(_pagina, archivo);
    // No path chosen: nothing has started, so there is nothing to undo.
    if (ruta.isEmpty())
        return;
    auto exportacion = std::make_shared<ExportacionCalendario>();
    exportacion->partidos = unaVezCada(partidos);
    _exportacion = exportacion;
    if (!previasDesde.isValid() || !_progreso) {
        escribe(nombre, ruta);
        return;
    }
    // If this run takes 1, cancela() moves on to 2 and the next run takes 3, so a late reply to
    // run 1 matches nothing.
    const quint64 turno = ++_turno;
    connect(exportacion.get(), &ExportacionCalendario::cambiada, this, [this, turno] {
        if (turno == _turno && _exportacion && _progreso)
            _progreso->ponProgreso(_exportacion->previasHechas, _exportacion->previas);
    });
    _progreso->ponProgreso(0, 0);
    _progreso->muestra();
    // The load holds the export only between replies: the exporter keeps it alive.
    QCoro::connect(fetchPreviasCalendario(exportacion, previasDesde), this,
                   [this, turno, nombre, ruta] {
                       if (turno == _turno && _exportacion)
                           escribe(nombre, ruta);
                   });
}

void ExportadorCalendario::escribe(const QString &nombre, const QString &ruta) {
    const QDateTime ahora = reloj::ahora();
    const QByteArray datos = calendario::escribeCalendario(
        nombre, versionados(partidosCalendario(_exportacion->partidos), ahora), ahora);
    // Let go only now, since the rows were read from it.
    _exportacion.reset();
    if (_progreso)
        _progreso->oculta(_foco);
    guardaCalendario(_pagina, ruta, datos);
}

void ExportadorCalendario::cancela() {
    _exportacion.reset();
    ++_turno;
    if (_progreso)
        _progreso->oculta(_foco);
}

#include "moc_exportador.cpp"
