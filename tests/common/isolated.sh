#!/usr/bin/env bash
# Runs one test binary in a throwaway home: settings, sockets, logs and temporary files all land in
# a private folder that is removed afterwards.
set -u
root=$(mktemp -d "${TMPDIR:-/tmp}/lumio-test.XXXXXX")
chmod 700 "$root"
mkdir -p "$root/home" "$root/config" "$root/data" "$root/state" "$root/cache" "$root/runtime" "$root/tmp"
chmod 700 "$root/runtime"
export HOME="$root/home" XDG_CONFIG_HOME="$root/config" XDG_DATA_HOME="$root/data" \
       XDG_STATE_HOME="$root/state" XDG_CACHE_HOME="$root/cache" XDG_RUNTIME_DIR="$root/runtime" TMPDIR="$root/tmp"
# The desktop's own camera privacy switch is not read either: no suite depends on how the machine
# it runs on is set up. Suites that test the switch set this themselves.
export LUMIO_CAMERA_CONSENT_DESKTOP="${LUMIO_CAMERA_CONSENT_DESKTOP:-none}"
# Suites run without a tray host (offscreen, Xvfb): they act as on a desktop with one unless they
# test its absence.
export LUMIO_TRAY_HOST="${LUMIO_TRAY_HOST:-yes}"
# Likewise the cameras: the SDK would pick a plugged-in webcam over the simulated rig by default.
export KYTSDK_BACKEND="${KYTSDK_BACKEND:-sim}"
# Under a sanitizer build every process of the suite (the suite itself and whatever it starts: Lumio,
# the update tool, the vendor-sim, lumio-rigctl) writes its report into the suite's own folder
# rather than to a stderr that a test may swallow. Any report fails the suite, whatever the exit code.
san_dir=""
if [ -n "${ASAN_OPTIONS:-}${TSAN_OPTIONS:-}${UBSAN_OPTIONS:-}" ]; then
  san_dir="$root/sanitizer"
  mkdir -p "$san_dir"
  for v in ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS TSAN_OPTIONS; do
    if [ -n "${!v:-}" ]; then
      export "$v=${!v}:log_path=$san_dir/report"
    fi
  done
fi
"$@"
rc=$?
# LeakSanitizer's own tracer now and then crashes while it stops the threads for the leak check
# ("Tracer caught signal 11"): that is the tool failing, not a finding, and it says nothing about the
# suite. Such a run is repeated (twice at most) with fresh reports; a real report still fails it.
tool_crash_only() {
  local f
  for f in "$san_dir"/*; do
    grep -q 'LeakSanitizer has encountered a fatal error' "$f" && grep -q 'Tracer caught signal' "$f" || return 1
  done
}
for attempt in 1 2; do
  [ -n "$san_dir" ] && [ -n "$(ls -A "$san_dir")" ] && tool_crash_only || break
  echo "isolated.sh: LeakSanitizer's tracer crashed in $(basename "$1"); running it again" >&2
  cat "$san_dir"/* >&2
  rm -f "$san_dir"/*
  for d in home config data state cache runtime tmp; do rm -rf "${root:?}/$d"; mkdir -p "$root/$d"; done
  chmod 700 "$root/runtime"
  "$@"
  rc=$?
done
if [ -n "$san_dir" ] && [ -n "$(ls -A "$san_dir")" ]; then
  echo "isolated.sh: sanitizer reports from $(basename "$1"):" >&2
  for f in "$san_dir"/*; do
    echo "----- $(basename "$f")" >&2
    cat "$f" >&2
  done
  # Kept beside the build for reading after the run (scripts/sanitize names the folder).
  if [ -n "${LUMIO_SANITIZER_REPORTS:-}" ]; then
    keep="$LUMIO_SANITIZER_REPORTS/$(basename "$1")"
    mkdir -p "$keep"
    cp "$san_dir"/* "$keep"/
  fi
  [ $rc -ne 0 ] || rc=86
fi
if [ -n "${LUMIO_KEEP_TEST_HOME:-}" ]; then
  echo "test home kept in $root" >&2
else
  rm -rf "$root"
fi
exit $rc
