#!/usr/bin/env bash
# Runs every libFuzzer target of BUILD_DIR for SECONDS each (or until RUNS executions, when given)
# from its seed corpus and prints one line per target: executions, executions per second,
# coverage edges, peak memory and crashes. What a run finds is kept in BUILD_DIR/corpus/<target>/, so
# the next run starts from it; `<target> -merge=1 fuzz/corpus/<target> BUILD_DIR/corpus/<target>`
# copies into the seed corpus only the inputs that reach code the seeds do not.
#   corre.sh BUILD_DIR SECONDS [RUNS]
set -uo pipefail
build=$1 segundos=$2 ejecutar=${3:-}
aqui=$(cd "$(dirname "$0")" && pwd)
crashes="$build/crashes"
mkdir -p "$crashes"
fallos=0
for objetivo in "$build"/fuzz/fuzz_*; do
    [ -f "$objetivo" ] && [ -x "$objetivo" ] || continue
    nombre=$(basename "$objetivo")
    trabajo="$build/corpus/$nombre"
    mkdir -p "$trabajo"
    registro="$build/$nombre.log"
    inicio=$(date +%s)
    QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 "$objetivo" \
        -max_total_time="$segundos" ${ejecutar:+-runs="$ejecutar"} -rss_limit_mb=4096 \
        -print_final_stats=1 \
        -artifact_prefix="$crashes/$nombre-" "$trabajo" "$aqui/corpus/$nombre" >"$registro" 2>&1
    codigo=$?
    duracion=$(( $(date +%s) - inicio ))
    ejecuciones=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$registro" | grep -o '[0-9]*$')
    memoria=$(grep -o 'stat::peak_rss_mb: *[0-9]*' "$registro" | grep -o '[0-9]*$')
    cobertura=$(grep -oE 'cov: [0-9]+' "$registro" | tail -1 | grep -oE '[0-9]+')
    caidas=$(find "$crashes" -name "$nombre-*" | wc -l)
    ritmo=$(( ${ejecuciones:-0} / (duracion > 0 ? duracion : 1) ))
    echo "$nombre executions=${ejecuciones:-?} seconds=$duracion per-second=$ritmo edges=${cobertura:-?} peak-rss=${memoria:-?}MB crashes=$caidas exit=$codigo"
    if [ "$codigo" -ne 0 ]; then
        fallos=$((fallos + 1))
        tail -40 "$registro"
    fi
done
exit $((fallos > 0))
