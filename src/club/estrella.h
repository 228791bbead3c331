#pragma once

#include <QColor>
#include <QIcon>

inline const QColor colorFavorito{0xFF, 0x98, 0x00};
inline const QColor colorNoFavorito{0x9E, 0x9E, 0x9E};

// The favourite star: orange when the team is a favourite, grey otherwise.
QIcon iconoEstrella(bool favorito);
