#!/usr/bin/env bash
# Launch to main window mapped: Lumio ("OpenMainWindow", demo rig) against the bare Qt window, in
# alternating runs under a private Xvfb, each run in a fresh profile. Prints the median of each.
#   bench/startup/measure-launch.sh [runs] [build dir]
set -euo pipefail
runs=${1:-15}
build=${2:-$(cd "$(dirname "$0")/../.." && pwd)/build}
bin="$build/bin"
display=:93
Xvfb $display -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT
sleep 1
export DISPLAY=$display

# Milliseconds from launch until a viewable top-level window named $2 exists.
time_to_map() {
  local name=$1; shift
  local home; home=$(mktemp -d); mkdir -m 700 "$home/rt"
  local start; start=$(date +%s%N)
  HOME=$home XDG_RUNTIME_DIR=$home/rt XDG_CONFIG_HOME=$home/cfg TMPDIR=$home "$@" >/dev/null 2>&1 &
  local pid=$!
  local mapped=""
  for _ in $(seq 1 2000); do
    if xwininfo -root -tree 2>/dev/null | grep -F "\"$name\"" | grep -q -v ' 1x1+'; then
      if xwininfo -name "$name" 2>/dev/null | grep -q 'IsViewable'; then mapped=$(date +%s%N); break; fi
    fi
  done
  kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true
  rm -rf "$home"
  [ -n "$mapped" ] && echo $(( (mapped - start) / 1000000 )) || echo "timeout"
}

median() { sort -n | awk '{a[NR]=$1} END{print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}'; }

lumio=(); bare=()
for i in $(seq 1 "$runs"); do
  bare+=("$(time_to_map LumioBareWindow "$bin/bench_bare_window")")
  lumio+=("$(time_to_map Lumio "$bin/Lumio" OpenMainWindow)")
done
echo "bare Qt window: median $(printf '%s\n' "${bare[@]}" | median) ms  (${bare[*]})"
echo "Lumio         : median $(printf '%s\n' "${lumio[@]}" | median) ms  (${lumio[*]})"
