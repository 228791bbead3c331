#!/usr/bin/env bash
# The first build of what `make run` starts (the app and the sample service) in a fresh clone,
# with the compiler cache off: what a newcomer waits for. Prints seconds and compile steps.
#   bench/primera_compilacion.sh [commit ...]     (default: HEAD; several are timed in turns)
set -euo pipefail
repo=$(git -C "$(dirname "$0")" rev-parse --show-toplevel)
[ $# -gt 0 ] || set -- HEAD
for commit in "$@"; do
  dir=$(mktemp -d)
  git clone -q "$repo" "$dir"
  git -C "$dir" checkout -q "$(git -C "$repo" rev-parse "$commit")"
  (
    cd "$dir"
    cmake --preset dev > /dev/null
    inicio=$(date +%s%N)
    CCACHE_DISABLE=1 cmake --build --preset dev -j"$(nproc)" \
      --target burnaleda burnaleda-sample-service > build.log
    fin=$(date +%s%N)
    ms=$(((fin - inicio) / 1000000))
    printf 'first-build commit=%s seconds=%d.%d compile-steps=%d load=%s\n' \
      "$(git rev-parse --short HEAD)" $((ms / 1000)) $((ms % 1000 / 100)) \
      "$(grep -c 'Building CXX' build.log)" "$(cut -d' ' -f1 /proc/loadavg)"
  )
  rm -rf "$dir"
done
