#pragma once

#include "agenda/agenda.h"
#include "service/peticion.h"

#include <QCoroTask>

#include <memory>

// Fills `agenda` for its week: the match list of each team of `velmor` (one request per team),
// then the preview of each of the week's matches for its kick-off time, pitch and address;
// never more than three requests in flight. A team whose list does not come is named in
// `fallidos`. Holds the agenda only between replies: once its owner lets it go, the load sends
// nothing more and writes nothing. With `Pedido::Provisional` the stored replies serve at once.
QCoro::Task<> fetchAgenda(std::weak_ptr<Agenda> agenda, Pedido pedido = Pedido::Red);
