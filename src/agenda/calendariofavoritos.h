#pragma once

#include "federacion/filapartido.h"
#include "service/peticion.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

// "Calendario de mis favoritos": a calendar file at a fixed place that calendar programs can
// subscribe to, with every favourite's matches of the season. Rewritten whole (never half
// written) whenever a favourite's list of matches arrives and its events differ from the file's.
class CalendarioFavoritos final : public QObject {
    Q_OBJECT
public:
    // Writes at `ruta` from the next favourite's list that arrives; empty writes nothing.
    explicit CalendarioFavoritos(const QString &ruta, QObject *parent = nullptr);

    // "favoritos.ics" in the app's data folder.
    static QString rutaPorDefecto();
    // The name calendar programs show.
    static QString nombre();

    QString ruta() const { return _ruta; }
    // Writes the file from the lists known now (a favourite's stored one until its list arrives)
    // when its events changed; whether it wrote.
    bool escribe();

Q_SIGNALS:
    // The file was rewritten.
    void escrito();

private:
    void llegada(const QString &direccion, const QString &peticion, const Respuesta &nueva);
    void toma(const QString &idEquipo, const Respuesta &respuesta);

    QString _ruta;
    // Each favourite's matches, as its last list had them.
    QHash<QString, QList<FilaPartido>> _listas;
};
