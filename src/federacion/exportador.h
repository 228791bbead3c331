#pragma once

#include "federacion/filapartido.h"
#include "widgets/guardarcalendario.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

class ExportacionCalendario;

// "Exportar calendario…" as the team page and the agenda both run it: where to save, the
// previews of the matches still to come while a strip counts them ("Cancelar" stops them and
// writes nothing), then the file, whole or not at all.
class ExportadorCalendario final : public QObject {
    Q_OBJECT
public:
    // The dialogs open over `pagina`, which owns the exporter.
    explicit ExportadorCalendario(QWidget *pagina);
    ~ExportadorCalendario() override;

    // The strip that counts the previews, and where the focus goes once it hides; a page with
    // no strip asks no previews.
    void ponProgreso(ProgresoExportacion *progreso, QWidget *foco);
    void fijaEligeRuta(EligeRuta eligeRuta) { _eligeRuta = std::move(eligeRuta); }
    bool enCurso() const { return bool(_exportacion); }

    // Offers `archivo`; then, for the matches played on `previasDesde` or later (none when it
    // is invalid), their previews; then writes the calendar `nombre` of `partidos`.
    void exporta(const QString &nombre, const QString &archivo, const QList<FilaPartido> &partidos,
                 QDate previasDesde);
    // Nothing is written; requests already sent end unread.
    void cancela();

private:
    void escribe(const QString &nombre, const QString &ruta);

    QWidget *_pagina;
    EligeRuta _eligeRuta = eligeRutaCalendario;
    // The export under way, if any; letting it go stops its previews.
    std::shared_ptr<ExportacionCalendario> _exportacion;
    quint64 _turno = 0;
    QPointer<ProgresoExportacion> _progreso;
    QPointer<QWidget> _foco;
};
