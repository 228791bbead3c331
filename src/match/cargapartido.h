#pragma once

#include "match/partido.h"
#include "service/peticion.h"

#include <QCoroTask>

#include <memory>

// Opens the match chosen on the team page (`tuEquipo->idPartido`, `tuEquipo->partido`). Reuses
// `tuPartido` when it holds that match loaded by a load that ran to its end; otherwise puts a
// new record there (`estado` 2) and asks for `preview` and, for a finished match, `lineUp` and,
// with three or more line-up entries, `matchRecord`. Fails only when the preview or line-up
// request gets no reply, or when the chosen entry has no textual `id_partido`; every other
// failure ends in the record's `estado` and `hayActa`. A load whose record is no longer
// `tuPartido` sends nothing more and writes nothing more. With `Pedido::Provisional` the stored
// replies serve at once.
QCoro::Task<std::shared_ptr<Partido>> fetchPartido(Pedido pedido = Pedido::Red);

// Loads the match of `tuPartido` again from the service, past the reuse of fetchPartido. True
// when every reply came from the service and the new record, as complete as the old one, is in
// `tuPartido`; otherwise `tuPartido` is put back as it was (unless something else replaced it
// meanwhile). Never throws.
QCoro::Task<bool> actualizaPartido();
