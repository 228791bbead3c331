#pragma once

#include "agenda/agenda.h"
#include "service/peticion.h"

#include <QCoroTask>

#include <QString>
#include <QTime>

#include <functional>
#include <memory>
#include <optional>

// Requests in flight at once, per stage of the load.
inline constexpr int peticionesSimultaneas = 3;

// Fills `agenda` for its week: the match list of each team of `velmor` (one request per team),
// then the preview of each of the week's matches for its kick-off time, pitch and address;
// never more than three requests in flight. A team whose list does not come is named in
// `fallidos`. Holds the agenda only between replies: once its owner lets it go, the load sends
// nothing more and writes nothing.
QCoro::Task<> fetchAgenda(std::weak_ptr<Agenda> agenda);

// The kick-off time, pitch, address and map address of a match, as far as its preview says.
struct Previa {
    QTime hora;
    // The preview has a time; `hora` is invalid while that time is not fixed ("00:00:00").
    bool horaFijada = false;
    QString campo;
    QString direccion;
    QString mapa;
};

// The preview of the match `idPartido`, taking one of the places the agenda's loads share (never
// more than three requests in flight). Once `dueno` is let go, a request still waiting for its
// place is never sent; none when no usable reply comes. `alLlegar` sees each reply with status
// 200, for the age of the data.
QCoro::Task<std::optional<Previa>>
fetchPrevia(std::weak_ptr<const void> dueno, QString idPartido,
            std::function<void(const Respuesta &)> alLlegar = {});
