#!/usr/bin/env bash
# Runs every test headless: one Xvfb for the whole run, Mesa's software OpenGL, SDL's dummy
# audio driver, a private runtime folder, no session bus and the message-box policy that answers
# and records.
# Arguments go to ctest (for example: -L datatable).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TOLVEK_BUILD_DIR:-$root/build}

runtime=$(mktemp -d /tmp/tolvek-runtime.XXXXXX)
chmod 700 "$runtime"
xvfb_pid=
cleanup() {
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$runtime"
}
trap cleanup EXIT

# -displayfd picks a free display number, so parallel runs on one machine do not race.
# -noreset: an X server starts afresh whenever its last client leaves (compiling its keymap again)
# and closes the connections that arrive meanwhile; with a process per test, the client count
# falls to zero again and again.
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp +extension GLX -noreset \
  3>"$runtime/display" >"$runtime/xvfb.log" 2>&1 &
xvfb_pid=$!
display=
for _ in $(seq 1 100); do
  display=$(head -n 1 "$runtime/display" 2>/dev/null || true)
  [[ -n "$display" ]] && break
  sleep 0.1
done
if [[ -z "$display" ]]; then
  echo "Xvfb did not start:" >&2
  cat "$runtime/xvfb.log" >&2
  exit 1
fi

export DISPLAY=":$display"
export XDG_RUNTIME_DIR="$runtime"
export LIBGL_ALWAYS_SOFTWARE=1
export SDL_AUDIODRIVER=dummy
export TOLVEK_MESSAGEBOX=auto
export TOLVEK_MESSAGEBOX_LOG="$runtime/messageboxes.log"
export QT_QPA_PLATFORM=xcb
# No session bus runs here. Without an address, the first ask for one (Qt's accessibility asks in
# every process that activates a window) makes libdbus fork to autolaunch a bus; a fork of such a
# many-threaded process can hang in the child (seen under the address sanitizer). An address no bus
# listens on makes the ask fail at once without a fork, and Qt goes on without the bus.
export DBUS_SESSION_BUS_ADDRESS="unix:path=$runtime/no-session-bus"

# TOLVEK_TEST_PRELOAD: libraries preloaded into the tests (and ctest), not into the X server
# (tools/sanitize.sh keeps Mesa's driver loaded this way).
LD_PRELOAD="${TOLVEK_TEST_PRELOAD:-}${LD_PRELOAD:+ $LD_PRELOAD}" \
  ctest --test-dir "$build" --output-on-failure -j "${TOLVEK_TEST_JOBS:-$(nproc)}" "$@"
