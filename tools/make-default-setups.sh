#!/usr/bin/env bash
# Saves the six default set-ups of the sample installation with the host itself (under a virtual
# display) and copies them into data/install/Setups-default. Run after ./run or ./test has built.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TOLVEK_BUILD_DIR:-$root/build}
"$root/tools/build.sh"
cd "$build/run"
mkdir -p Setups-default
# A runtime folder of its own: no other host process on the machine shares its value table. No
# session bus, and an address that starts none (libdbus would fork the host to start one).
runtime=$(mktemp -d /tmp/tolvek-setups.XXXXXX)
trap 'rm -rf "$runtime"' EXIT
chmod 700 "$runtime"
XDG_RUNTIME_DIR="$runtime" DBUS_SESSION_BUS_ADDRESS="unix:path=$runtime/no-session-bus" \
  SDL_AUDIODRIVER=dummy TOLVEK_MESSAGEBOX=auto LIBGL_ALWAYS_SOFTWARE=1 \
  xvfb-run -a -s "-screen 0 1920x1080x24" "$build/data/MakeDefaultSetups"
for name in Dead PowerPlantReady AllSystemsReady LNGSystemReady ThrustersReady Maneuvering; do
  cp "Setups-default/$name.ssi" "$root/data/install/Setups-default/$name.ssi"
done
echo "The default set-ups are in data/install/Setups-default."
