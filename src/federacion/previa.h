#pragma once

#include "federacion/filapartido.h"
#include "federacion/plazas.h"
#include "service/peticion.h"

#include <QCoroTask>

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

// The preview of the match `idPartido`, taking one of the shared places (never more than three
// requests in flight). Once `dueno` is let go, a request still waiting for its place is never
// sent; none when no usable reply comes. `alLlegar` sees each reply with status 200, for the
// age of the data.
QCoro::Task<std::optional<Previa>> fetchPrevia(std::weak_ptr<const void> dueno, QString idPartido,
                                               std::function<void(const Respuesta &)> alLlegar = {},
                                               Pedido pedido = Pedido::Red);

// The previews of `ids`, three at a time, each handed to `anota` as it comes (none when it did
// not). Sends nothing more once `dueno` is let go.
QCoro::Task<>
fetchPrevias(std::weak_ptr<const void> dueno, QStringList ids,
             std::function<void(const QString &, const std::optional<Previa> &)> anota,
             std::function<void(const Respuesta &)> alLlegar = {}, Pedido pedido = Pedido::Red);
