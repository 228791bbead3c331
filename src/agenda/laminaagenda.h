#pragma once

#include "agenda/agenda.h"
#include "widgets/lamina.h"

// The week's picture to share: the lines of the agenda's list (day headings, teams without data,
// matches), painted by the list's own delegate.
lamina::Lamina laminaAgenda(const Agenda &agenda, bool soloEnCasa);
