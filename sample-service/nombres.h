#pragma once

#include "azar.h"
#include "temporada.h"

#include <QString>
#include <QStringList>

// Names, towns and kits for the generated season, and the federation's way of storing text.
namespace muestra {

// "Apellido Apellido, Nombre", as the federation lists people.
QString nombrePersona(Azar &azar, bool mujer);

// Fictional towns, each once, in a shuffled order.
QStringList pueblos(Azar &azar);

// A club's name for a town: "C.D. Valdelora", "U.D. ""Los Olivos""", "Atlético Peñalba"...
QString nombreClubRival(Azar &azar, const QString &pueblo);

Equipacion equipacionAlAzar(Azar &azar);

// The text as the federation's database may hold it: accented letters as HTML character
// references (sometimes escaped twice, sometimes numeric) and now and then a doubled space.
QString conRarezas(const QString &limpio, Azar &azar);

// Named HTML reference for a Latin-1 letter ("iacute" for í); empty when there is none here.
QString referenciaHtml(QChar c);

} // namespace muestra
