#!/usr/bin/env bash
# Installs the app into a temporary prefix as a package would, validates what the desktop reads
# (entry, metainfo, icons), then runs the installed app under Xvfb with the accessibility bus
# against the sample service and drives it through AT-SPI by visible names.
#   prueba_escritorio.sh BUILD_DIR SAMPLE_SERVICE PORT
set -euo pipefail
build=$1 servicio=$2 puerto=$3
id=es.burnaleda.Burnaleda
aqui=$(cd "$(dirname "$0")" && pwd)
prefijo=$(mktemp -d)
trap 'kill ${svc:-} 2>/dev/null || true; rm -rf "$prefijo"' EXIT

cmake --install "$build" --prefix "$prefijo" >/dev/null
desktop-file-validate "$prefijo/share/applications/$id.desktop"
appstreamcli validate --no-net "$prefijo/share/metainfo/$id.metainfo.xml"
for lado in 16 24 32 48 64 128 256 512; do
    test -s "$prefijo/share/icons/hicolor/${lado}x${lado}/apps/$id.png"
done
test -s "$prefijo/share/icons/hicolor/scalable/apps/$id.svg"
test -x "$prefijo/bin/burnaleda"
echo "instalado en $prefijo: ejecutable, entrada de escritorio, metainfo e iconos válidos"

# The season stands at today, so that the agenda's week has matches.
"$servicio" --port "$puerto" --hoy "$(date +%F)" &
svc=$!
for _ in $(seq 1 100); do
    (exec 3<>/dev/tcp/127.0.0.1/"$puerto") 2>/dev/null && break
    sleep 0.1
done

export XDG_CONFIG_HOME="$prefijo/config" XDG_RUNTIME_DIR="$prefijo/run"
# Where the exported calendar goes, typed into the app's save dialog.
export BURNALEDA_PRUEBA_ICS="$prefijo/exportado/calendario.ics"
mkdir -p "$prefijo/exportado"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
xvfb-run -a -s "-screen 0 1280x900x24" dbus-run-session -- bash -c '
    export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 NO_AT_BRIDGE=0
    "$1/bin/burnaleda" &
    app=$!
    /usr/bin/python3 "$2/recorre_atspi.py"
    resultado=$?
    kill $app 2>/dev/null
    wait $app 2>/dev/null
    exit $resultado
' _ "$prefijo" "$aqui"
