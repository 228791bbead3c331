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

# (Re)starts the sample service with the arguments given and waits until it listens.
sirve() {
    if [ -n "${svc:-}" ]; then
        kill "$svc" 2>/dev/null || true
        wait "$svc" 2>/dev/null || true
    fi
    "$servicio" --port "$puerto" "$@" &
    svc=$!
    for _ in $(seq 1 100); do
        (exec 3<>/dev/tcp/127.0.0.1/"$puerto") 2>/dev/null && break
        sleep 0.1
    done
}

# The season stands at today, so that the agenda's week has matches.
sirve --hoy "$(date +%F)"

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

# Match day: the service's day runs 30 times as fast, so that a club match of the coming week
# moves its kick-off 20 seconds after it starts; every club team is a favourite. The agenda,
# loaded before and after the move, brings the change, and the app's notice must cross the bus.
sirve --hoy "$(date +%F)" --hora 09:00 --reloj-rapido 30
cambio=$(($(date +%s) + 20))
export XDG_CONFIG_HOME="$prefijo/config-avisos" XDG_CACHE_HOME="$prefijo/cache-avisos"
mkdir -p "$XDG_CONFIG_HOME/burnaleda/burnaleda"
favoritos=$(/usr/bin/python3 -c '
import json, sys, urllib.request
equipos = json.load(urllib.request.urlopen(sys.argv[1]))
print(", ".join(e["id_equipo"] for e in equipos))' "http://127.0.0.1:$puerto/velmor/velmor.php?club=1057")
printf '[General]\nfavoritos1057=%s\n' "$favoritos" >"$XDG_CONFIG_HOME/burnaleda/burnaleda/preferencias.ini"
monitor="$prefijo/notificaciones.txt"
xvfb-run -a -s "-screen 0 1280x900x24" dbus-run-session -- bash -c '
    export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 NO_AT_BRIDGE=0
    dbus-monitor --session "type=method_call,interface=org.freedesktop.Notifications,member=Notify" >"$3" 2>&1 &
    mon=$!
    "$1/bin/burnaleda" &
    app=$!
    /usr/bin/python3 "$2/avisos_atspi.py" "$4"
    resultado=$?
    for _ in $(seq 1 100); do
        grep -q "Cambio de horario" "$3" && break
        sleep 0.2
    done
    kill $app $mon 2>/dev/null
    wait $app 2>/dev/null
    exit $resultado
' _ "$prefijo" "$aqui" "$monitor" "$cambio"
grep -A12 "member=Notify" "$monitor" | grep -E '^ *string "(Burnaleda CF|Resultado|Cambio)' || true
grep -q '"Cambio de horario: ' "$monitor" || { echo "ninguna notificación del cambio de horario"; exit 1; }
grep -q '"desktop-entry"' "$monitor" && grep -q "\"$id\"" "$monitor"
echo "notificación del cambio de horario enviada por el bus de sesión"

# One app per session and the watch with the window closed, on a session bus that reads the
# installed service folder: the favourites and stored lists of the match day above.
sirve --hoy "$(date +%F)"
test -s "$prefijo/share/dbus-1/services/$id.service"
grep -qx "Exec=$prefijo/bin/burnaleda" "$prefijo/share/dbus-1/services/$id.service"
test -x "$prefijo/bin/burnaleda-avisos"
partido=$(/usr/bin/python3 -c '
import json, sys, urllib.parse, urllib.request
base = "http://127.0.0.1:%s" % sys.argv[1]
equipos = json.load(urllib.request.urlopen(base + "/velmor/velmor.php?club=1057"))
for e in equipos:
    cuerpo = urllib.parse.urlencode({"param_id_equipo": e["id_equipo"]}).encode()
    lista = json.load(urllib.request.urlopen(base + "/federacion/teamTrajectory", cuerpo))
    for p in lista.get("datos", []):
        if ":" in p.get("fecha", ""):
            print(p["id_partido"])
            sys.exit(0)
sys.exit(1)' "$puerto")
# The app the bus starts takes its environment from the bus, not from the caller.
export XDG_DATA_DIRS="$prefijo/share:${XDG_DATA_DIRS:-/usr/local/share:/usr/share}"
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 NO_AT_BRIDGE=0
xvfb-run -a -s "-screen 0 1280x900x24" dbus-run-session -- bash -c '
    export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 NO_AT_BRIDGE=0
    /usr/bin/python3 "$2/unica_atspi.py" "$1" "$3"
' _ "$prefijo" "$aqui" "$partido"
echo "una sola aplicación por sesión y avisos con la ventana cerrada, instalados"
