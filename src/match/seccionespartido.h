#pragma once

#include "widgets/tema.h"

#include <QFrame>
#include <QLabel>
#include <QString>
#include <QWidget>

// Pieces of the match page that its frame and its two-sided sections share. The sections
// themselves (`showGoles`, `showAmonestaciones`, `showSustituciones`, `showJugadores`) are in
// seccionespartido.cpp.
namespace piezasPartido {

// A plain text that wraps.
QLabel *etiqueta(const QString &texto, QWidget *parent, Qt::Alignment alineacion = Qt::AlignCenter,
                 const QString &nombre = {});
QLabel *encabezado(const QString &texto, const EstiloTexto &estilo, QWidget *parent,
                   const QString &nombre = {});
// A raised panel of the page.
QFrame *panel(const QString &nombre, QWidget *parent);
// Cells of a table share its width whatever their text asks for.
void celdaEnTabla(QWidget *celda);

} // namespace piezasPartido
