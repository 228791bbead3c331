#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <array>
#include <memory>

#include "service/peticion.h"

// Two lists: index 0 the home side, index 1 the away side.
using ParLados = std::array<QJsonArray, 2>;

// One match as the match page shows it.
class Partido final {
public:
    // `entrada` is the match's entry in the team page's lists; it must hold a textual
    // `id_partido` (throws ErrorTipo otherwise).
    explicit Partido(const QJsonObject &entrada);

    QJsonObject resumen;
    QString idPartido;
    qint64 estado = -1;
    QJsonObject previa;
    bool hayActa = false;
    ParLados titulares;
    ParLados suplentes;
    ParLados tecnicos;
    ParLados goles;
    ParLados amonestaciones;
    ParLados sustituciones;
    // How old the data of the replies stored here is.
    EdadDatos edad;

    // Load bookkeeping, not for pages: the load that made this record ran to its end. A record
    // still being loaded, or whose load failed, is never reused.
    bool cargada = false;
};

// The match the match page shows; created at first use as a record with an empty match id.
std::shared_ptr<Partido> &tuPartido();
