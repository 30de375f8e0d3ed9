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
# Likewise the cameras: the SDK would pick a plugged-in webcam over the simulated rig by default.
export KYTSDK_BACKEND="${KYTSDK_BACKEND:-sim}"
"$@"
rc=$?
if [ -n "${LUMIO_KEEP_TEST_HOME:-}" ]; then
  echo "test home kept in $root" >&2
else
  rm -rf "$root"
fi
exit $rc
