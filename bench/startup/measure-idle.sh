#!/usr/bin/env bash
# Lumio in the tray with its window hidden (demo rig, fresh profile, private Xvfb): CPU share of one
# core, thread wake-ups per second (context switches of all its threads), resident memory and
# thread count over a quiet window of [seconds]; then the window is asked for the way a second
# launch or the tray's "open" asks (the local socket's "CommandToOpenAp") and the time until the X
# server maps it is printed. Repeated [rounds] times, each in a fresh profile.
#   bench/startup/measure-idle.sh [seconds] [rounds] [build dir]  (display: LUMIO_BENCH_DISPLAY, default :94)
set -euo pipefail
seconds=${1:-10}
rounds=${2:-3}
build=${3:-$(cd "$(dirname "$0")/../.." && pwd)/build}
bin="$build/bin"
display=${LUMIO_BENCH_DISPLAY:-:94}
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
out=$(mktemp -d "${TMPDIR:-/tmp}/lumio-idle.XXXXXX")
trap 'kill $xvfb 2>/dev/null || true; wait $xvfb 2>/dev/null || true; rm -rf "$out"' EXIT
for _ in $(seq 1 50); do xdpyinfo -display "$display" >/dev/null 2>&1 && break; sleep 0.1; done
export DISPLAY=$display
settle=3

# CPU time of all its threads (ns, from the scheduler) and the sum of their context switches.
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{s += $1} END {printf "%.0f", s}'; }
switches() { cat /proc/"$1"/task/*/status 2>/dev/null | awk '/ctxt_switches/ {s += $2} END {print s}'; }

for round in $(seq 1 "$rounds"); do
  home=$(mktemp -d "$out/home.XXXXXX"); mkdir -m 700 "$home/rt"
  trigger_after=$(( (settle + seconds + 1) * 1000 ))
  HOME=$home XDG_RUNTIME_DIR=$home/rt XDG_CONFIG_HOME=$home/cfg XDG_DATA_HOME=$home/data \
    XDG_STATE_HOME=$home/state XDG_CACHE_HOME=$home/cache TMPDIR=$home \
    "$bin/bench_launch_watch" --trigger-after "$trigger_after" "$home/rt/ApplicationKey_Lumio" CommandToOpenAp \
    Lumio 5000 300 -- "$bin/Lumio" >"$out/watch" &
  watch=$!
  pid=""
  for _ in $(seq 1 100); do pid=$(pgrep -P $watch -x Lumio || true); [ -n "$pid" ] && break; sleep 0.05; done
  [ -n "$pid" ] || { echo "Lumio did not start" >&2; exit 1; }
  sleep "$settle"
  t0=$(cpu_ns "$pid"); s0=$(switches "$pid")
  sleep "$seconds"
  t1=$(cpu_ns "$pid"); s1=$(switches "$pid")
  rss=$(awk '/VmRSS/ {print $2}' "/proc/$pid/status")
  threads=$(awk '/Threads/ {print $2}' "/proc/$pid/status")
  wait $watch || true
  trigger=$(awk '$1=="trigger"{print $2}' "$out/watch")
  mapped=$(awk '$1=="mapped"{print $2}' "$out/watch")
  shown="n/a"
  if [ -n "$trigger" ] && [ -n "$mapped" ] && [ "$mapped" != timeout ]; then
    shown=$(awk -v a="$trigger" -v b="$mapped" 'BEGIN {printf "%.1f", (b - a) / 1e6}')
  fi
  awk -v t=$((t1 - t0)) -v s=$((s1 - s0)) -v secs="$seconds" -v rss="$rss" -v th="$threads" -v shown="$shown" -v r="$round" \
    'BEGIN {printf "round %d: cpu %.2f %% of a core, %.1f wake-ups/s, %.1f MB resident, %d threads; window shown from the tray in %s ms\n",
            r, 100 * t / 1e9 / secs, s / secs, rss / 1024, th, shown}'
  rm -rf "$home"
done
