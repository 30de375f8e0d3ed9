#!/usr/bin/env bash
# Launch to main window mapped: Lumio ("OpenMainWindow", demo rig) against two yardsticks, the bare
# Qt window of Lumio's size and the same window showing five labels, in alternating runs under a
# private Xvfb, each run in a fresh profile. Prints the median of each, the ratios, and Lumio's
# phases from its own timestamps (LUMIO_STARTUP_TIMES) and the launcher's clock:
#   launch->main    exec, dynamic loading and static initialisation
#   main->shown     main() until the main window's show event
#   shown->mapped   until the X server maps the window (the launcher sees the map event)
#   shown->exposed  until Lumio hears that the window is exposed (its first frame follows)
#   bench/startup/measure-launch.sh [runs] [build dir]     (display: LUMIO_BENCH_DISPLAY, default :93)
set -euo pipefail
runs=${1:-15}
build=${2:-$(cd "$(dirname "$0")/../.." && pwd)/build}
bin="$build/bin"
display=${LUMIO_BENCH_DISPLAY:-:93}
watch="$bin/bench_launch_watch"
for exe in "$watch" "$bin/bench_bare_window" "$bin/bench_labelled_window" "$bin/Lumio"; do
  [ -x "$exe" ] || { echo "missing $exe: build bench_launch_watch bench_bare_window bench_labelled_window Lumio" >&2; exit 2; }
done
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true; wait $xvfb 2>/dev/null || true' EXIT
for _ in $(seq 1 50); do xdpyinfo -display "$display" >/dev/null 2>&1 && break; sleep 0.1; done
export DISPLAY=$display
out=$(mktemp -d "${TMPDIR:-/tmp}/lumio-launch.XXXXXX")
trap 'kill $xvfb 2>/dev/null || true; wait $xvfb 2>/dev/null || true; rm -rf "$out"' EXIT

# One run in a fresh profile; appends "<ms>" to $out/$1 and, for Lumio, its phases to $out/phases.
run_one() {
  local label=$1 name=$2; shift 2
  local home; home=$(mktemp -d "$out/home.XXXXXX"); mkdir -m 700 "$home/rt"
  local times="$home/startup-times"
  local result
  result=$(HOME=$home XDG_RUNTIME_DIR=$home/rt XDG_CONFIG_HOME=$home/cfg XDG_DATA_HOME=$home/data \
           XDG_STATE_HOME=$home/state XDG_CACHE_HOME=$home/cache TMPDIR=$home LUMIO_STARTUP_TIMES=$times \
           "$watch" "$name" 10000 400 -- "$@" || true)
  local launch mapped
  launch=$(awk '$1=="launch"{print $2}' <<<"$result")
  mapped=$(awk '$1=="mapped"{print $2}' <<<"$result")
  if [ "$mapped" = "timeout" ] || [ -z "$mapped" ]; then
    echo timeout >>"$out/$label"
  else
    echo $(( (mapped - launch) / 1000000 )) >>"$out/$label"
    if [ -s "$times" ]; then
      awk -v launch="$launch" -v mapped="$mapped" '
        {t[$1]=$2}
        END {
          if (!("main" in t) || !("shown" in t)) exit
          printf "%.1f %.1f %.1f %.1f %.1f\n", (t["main"]-launch)/1e6, (t["shown"]-t["main"])/1e6,
                 (mapped-t["shown"])/1e6, (("exposed" in t) ? (t["exposed"]-t["shown"])/1e6 : -1),
                 (("procstart" in t) ? (t["main"]-t["procstart"])/1e6 : -1)
        }' "$times" >>"$out/phases"
      # Every mark of Lumio's start, relative to main, for a closer look.
      awk '{t[NR]=$1; v[NR]=$2; if ($1=="main") m=$2} END {for (i=1;i<=NR;i++) if (t[i]!="procstart") printf "%s %.1f\n", t[i], (v[i]-m)/1e6}' \
        "$times" >>"$out/marks"
    fi
  fi
  rm -rf "$home"
}

median() { grep -v timeout | sort -n | awk '{a[NR]=$1} END{if (NR==0) print "n/a"; else print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}'; }

# The order turns round every round so that no program always has the same place: in fixed turns,
# two copies of one binary came out several milliseconds apart, the later place being the slower.
for round in $(seq 1 "$runs"); do
  case $(( round % 3 )) in
    1) order="bare labelled lumio" ;;
    2) order="labelled lumio bare" ;;
    0) order="lumio bare labelled" ;;
  esac
  for which in $order; do
    case $which in
      bare) run_one bare LumioBareWindow "$bin/bench_bare_window" ;;
      labelled) run_one labelled LumioLabelledWindow "$bin/bench_labelled_window" ;;
      lumio) run_one lumio Lumio "$bin/Lumio" OpenMainWindow ;;
    esac
  done
done

bare=$(median <"$out/bare"); labelled=$(median <"$out/labelled"); lumio=$(median <"$out/lumio")
printf 'bare Qt window    : median %s ms  (%s)\n' "$bare" "$(tr '\n' ' ' <"$out/bare")"
printf 'labelled window   : median %s ms  (%s)\n' "$labelled" "$(tr '\n' ' ' <"$out/labelled")"
printf 'Lumio             : median %s ms  (%s)\n' "$lumio" "$(tr '\n' ' ' <"$out/lumio")"
awk -v b="$bare" -v l="$labelled" -v x="$lumio" 'BEGIN {
  if (b > 0) printf "ratio Lumio/bare     : %.2f\n", x / b
  if (l > 0) printf "ratio Lumio/labelled : %.2f\n", x / l
  if (b > 0) printf "ratio labelled/bare  : %.2f\n", l / b }'
if [ -s "$out/phases" ]; then
  echo "Lumio phases, median ms over $(wc -l <"$out/phases") runs:"
  for col in 1 2 3 4 5; do
    label=$(sed -n "${col}p" <<'NAMES'
  launch -> main  
  main -> shown   
  shown -> mapped 
  shown -> exposed
  procstart->main (kernel clock, 10 ms steps)
NAMES
)
    printf '%s: %s\n' "$label" "$(awk -v c=$col '{print $c}' "$out/phases" | median)"
  done
  echo "Lumio marks (median ms after main):"
  awk '{n[$1]=n[$1] " " $2; if (!($1 in seen)) {seen[$1]=1; order[++k]=$1}}
       END {for (i=1;i<=k;i++) print order[i] n[order[i]]}' "$out/marks" |
    while read -r mark values; do
      printf '  %-16s %s\n' "$mark" "$(tr ' ' '\n' <<<"$values" | median)"
    done
fi
