#!/usr/bin/env bash
# Runs a test binary on a display server of its own: "x11" starts Xvfb, "wayland" a headless weston
# (in the private runtime folder isolated.sh made), "offscreen" none. Usage: with-display.sh MODE CMD...
set -u
mode=$1
shift
case "$mode" in
  offscreen)
    export QT_QPA_PLATFORM=offscreen
    exec "$@"
    ;;
  x11)
    # -displayfd: Xvfb picks a free display and says which, so parallel suites never collide.
    fifo="${XDG_RUNTIME_DIR:?}/xvfb-display"
    rm -f "$fifo"
    Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp 5>"$fifo" >/dev/null 2>&1 &
    server=$!
    for _ in $(seq 100); do
      [ -s "$fifo" ] && break
      sleep 0.05
    done
    display=$(head -n1 "$fifo" 2>/dev/null)
    if [ -z "$display" ]; then
      echo "with-display.sh: Xvfb did not start" >&2
      kill "$server" 2>/dev/null
      exit 1
    fi
    export DISPLAY=":$display" QT_QPA_PLATFORM=xcb
    unset WAYLAND_DISPLAY
    ;;
  wayland)
    # Qt's Wayland EGL integration leaves a block of Mesa's behind at exit, allocated by a vendor
    # library that is unloaded before the leak check: only the slow unwinder records the frames
    # that tests/sanitizers/lsan.supp names. The other modes keep the fast one.
    if [ -n "${ASAN_OPTIONS:-}" ]; then
      export ASAN_OPTIONS="$ASAN_OPTIONS:fast_unwind_on_malloc=0"
    fi
    socket="lumio-test-$$"
    weston --backend=headless-backend.so --socket="$socket" --idle-time=0 >"${XDG_RUNTIME_DIR:?}/weston.log" 2>&1 &
    server=$!
    for _ in $(seq 100); do
      [ -S "$XDG_RUNTIME_DIR/$socket" ] && break
      sleep 0.05
    done
    if [ ! -S "$XDG_RUNTIME_DIR/$socket" ]; then
      echo "with-display.sh: weston did not start" >&2
      cat "$XDG_RUNTIME_DIR/weston.log" >&2
      kill "$server" 2>/dev/null
      exit 1
    fi
    export WAYLAND_DISPLAY="$socket" QT_QPA_PLATFORM=wayland
    unset DISPLAY
    ;;
  *)
    echo "with-display.sh: unknown mode $mode" >&2
    exit 2
    ;;
esac
"$@"
rc=$?
kill "$server" 2>/dev/null
wait "$server" 2>/dev/null
exit $rc
