#pragma once

#include "match/partido.h"
#include "widgets/lamina.h"

// The match's picture to share: the header with the score, then the goals and the cards of both
// sides, from the rows the match page reads.
lamina::Lamina laminaPartido(const Partido &partido);
