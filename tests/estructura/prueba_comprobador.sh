#!/usr/bin/env bash
# The layer check must pass on the tree as it is and fail on each kind of break.
#   prueba_comprobador.sh CHECK_SCRIPT SRC_DIR QT_INCLUDE_DIR
set -u
check=$1 src=$2 qt=$3
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

bash "$check" "$src" "$qt" >/dev/null || { echo "the real tree should pass"; exit 1; }

rompe() { # description, file, line to add
    rm -rf "$tmp/src" && cp -r "$src" "$tmp/src"
    echo "$3" >>"$tmp/src/$2"
    if bash "$check" "$tmp/src" "$qt" >/dev/null; then
        echo "not caught: $1"
        return 1
    fi
    echo "caught: $1"
}
ok=0
rompe "service includes the window" service/peticion.cpp '#include "app/ventana.h"' || ok=1
rompe "core includes a widget folder" core/errores.cpp '#include "widgets/tema.h"' || ok=1
rompe "a shared widget includes a subsystem" widgets/dialogo.cpp '#include "club/club.h"' || ok=1
rompe "a record includes a Widgets header" team/equipo.cpp '#include <QLabel>' || ok=1
rompe "a record includes a Gui header" club/club.cpp '#include <QtGui/QImage>' || ok=1
rompe "the calendar writer includes a Widgets header" calendario/calendario.cpp \
    '#include <QLabel>' || ok=1
rompe "a record includes a page" team/equipo.cpp '#include "club/paginaclub.h"' || ok=1
rompe "a page includes another subsystem's page" people/dialogojugador.cpp \
    '#include "club/paginaclub.h"' || ok=1
rompe "a subsystem includes one above it" team/equipo.cpp '#include "agenda/agenda.h"' || ok=1
rompe "the agenda includes the watch" agenda/agenda.cpp '#include "avisos/cambios.h"' || ok=1
rompe "a subsystem page includes a lower subsystem's page" agenda/paginaagenda.cpp \
    '#include "team/paginaequipo.h"' || ok=1
rompe "the match row includes a subsystem" federacion/filapartido.cpp '#include "team/equipo.h"' || ok=1
rompe "a record includes another folder's moc output" team/equipo.cpp \
    '#include "moc_paginaclub.cpp"' || ok=1
exit $ok
