#!/usr/bin/env bash
# Checks the layering of src/: every folder has a rank of its own and includes only folders
# strictly below it (so no two subsystems include each other), a subsystem includes no page of
# another, and the core and calendar libraries (no window) include no Widgets or Gui header.
#   comprueba_capas.sh SRC_DIR QT_INCLUDE_DIR
# Prints every offending line and exits 1 when there is any.
set -u
src=${1:?src folder}
qt=${2:?Qt include folder}
cd "$src" || exit 2

declare -A niveles=([core]=0 [service]=1 [calendario]=2 [widgets]=3 [federacion]=4 [people]=5
    [club]=6 [team]=7 [match]=8 [agenda]=9 [avisos]=10 [app]=11)
# The subsystems start here; app opens their pages.
primerSubsistema=5
app=11
# A rank of its own for every folder: two folders of one rank could include each other.
declare -A rangos=()
for carpeta in "${!niveles[@]}"; do
    r=${niveles[$carpeta]}
    if [ -n "${rangos[$r]:-}" ]; then
        echo "$carpeta and ${rangos[$r]} share the rank $r"
        exit 2
    fi
    rangos[$r]=$carpeta
done

# Files compiled into the core or calendar library, as the CMakeLists list them: "folder/file".
declare -A nucleo=()
while IFS= read -r f; do nucleo[$f]=1; done < <(for lista in */CMakeLists.txt; do
    carpeta=${lista%%/*}
    awk -v c="$carpeta" '
        /target_sources\(burnaleda_(core|calendario)/ { dentro = 1 }
        dentro {
            for (i = 1; i <= NF; i++)
                if ($i ~ /\.(h|cpp)\)?$/) { f = $i; sub(/\)$/, "", f); print c "/" f }
            if ($0 ~ /\)/) dentro = 0
        }' "$lista"
done)
esNucleo() { [ -n "${nucleo[$1]:-}" ]; }

fallos=0
falla() {
    echo "$1: $2"
    fallos=$((fallos + 1))
}

while IFS= read -r archivo; do
    carpeta=${archivo%%/*}
    propio=${niveles[$carpeta]:--1}
    [ "$propio" -ge 0 ] || continue
    delNucleo=0
    esNucleo "$archivo" && delNucleo=1
    while IFS= read -r linea; do
        if [[ $linea =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([^\"]+)\" ]]; then
            incluido=${BASH_REMATCH[1]}
            # moc's output for a header of the source's own folder: that header is checked itself.
            if [[ $incluido =~ ^moc_(.+)\.cpp$ ]] && [ -e "$carpeta/${BASH_REMATCH[1]}.h" ]; then
                continue
            fi
            otra=${incluido%%/*}
            [ "$otra" = "$incluido" ] && otra=""
            destino=-1
            [ -n "$otra" ] && destino=${niveles[$otra]:--1}
            if [ "$delNucleo" = 1 ] && [ "$otra" != "" ] && ! esNucleo "$incluido" &&
                [ "${incluido%.h}" != core/ajustes_build ]; then
                falla "$archivo" "the core library includes $incluido"
            elif [ "$delNucleo" = 1 ] && [ "$otra" = "" ]; then
                falla "$archivo" "the core library includes $incluido"
            elif [ "$otra" = "" ] || [ "$otra" = "$carpeta" ]; then
                :
            elif [ "$destino" -lt 0 ] || [ "$destino" -gt "$propio" ]; then
                falla "$archivo" "includes $incluido from a folder above its own"
            elif [ "$destino" = "$propio" ]; then
                falla "$archivo" "includes $incluido from another folder of its own rank"
            elif [ "$propio" -lt "$app" ] && [ "$destino" -ge "$primerSubsistema" ] &&
                ! esNucleo "$incluido" && [ "$incluido" != people/dialogojugador.h ]; then
                falla "$archivo" "includes another subsystem's page $incluido"
            fi
        elif [[ $linea =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\<([^\>]+)\> ]]; then
            incluido=${BASH_REMATCH[1]}
            nombre=${incluido#QtWidgets/}
            nombre=${nombre#QtGui/}
            if [ "$delNucleo" = 1 ] && { [ -e "$qt/QtWidgets/$nombre" ] || [ -e "$qt/QtGui/$nombre" ]; }; then
                falla "$archivo" "the core library includes the Widgets/Gui header <$incluido>"
            fi
        fi
    done <"$archivo"
done < <(find . -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.h.in' \) | sed 's#^\./##' | sort)

if [ "$fallos" -gt 0 ]; then
    echo "$fallos include(s) break the layers"
    exit 1
fi
echo "layers: every include goes down"
