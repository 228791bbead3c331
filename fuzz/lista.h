#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

// A reply body as a list of entries, whatever its shape: the body itself when it is a list, its
// `datos` when that is one, else the body's object alone.
inline QJsonArray listaDeCuerpo(const QByteArray &cuerpo) {
    const QJsonDocument d = QJsonDocument::fromJson(cuerpo);
    if (d.isArray())
        return d.array();
    const QJsonValue datos = d.object().value(QLatin1String("datos"));
    return datos.isArray() ? datos.toArray() : QJsonArray{d.object()};
}
