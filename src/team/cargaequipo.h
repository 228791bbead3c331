#pragma once

#include "service/peticion.h"
#include "team/equipo.h"

#include <QCoroTask>

#include <memory>

// Opens the team and group selected in `velmor`: reuses `tuEquipo` when it holds them completely
// loaded, otherwise puts a new record there, loads the team and its matches and then the group
// (as fetchEquipoCmp). A reply with a status other than 200 ends the load quietly.
// With `Pedido::Provisional`, the stored replies serve at once.
QCoro::Task<std::shared_ptr<Equipo>> fetchEquipo(Pedido pedido = Pedido::Red);

// Loads the six lists of the record's competition group into `tuEquipo`, from `estado` 5.
QCoro::Task<std::shared_ptr<Equipo>> fetchEquipoCmp();

// Reloads `resultados` for the record's `jornada`; fails when the service does not answer 200.
QCoro::Task<std::shared_ptr<Equipo>> fetchResultados();

// Loads the team and group of `tuEquipo` again from the service, past the reuse of fetchEquipo,
// then the matchday it showed. True when every reply came from the service and the new record
// is in `tuEquipo`; otherwise `tuEquipo` is put back as it was (unless something else replaced
// it meanwhile). Never throws.
QCoro::Task<bool> actualizaEquipo();
