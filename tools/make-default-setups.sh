#!/usr/bin/env bash
# Saves the six default set-ups of the sample installation with the host itself (under a virtual
# display) and copies them into data/install/Setups-default. Run after ./run or ./test has built.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TOLVEK_BUILD_DIR:-$root/build}
"$root/tools/build.sh"
cd "$build/run"
mkdir -p Setups-default
SDL_AUDIODRIVER=dummy TOLVEK_MESSAGEBOX=auto xvfb-run -a -s "-screen 0 1920x1080x24" \
  "$build/data/MakeDefaultSetups"
for name in Dead PowerPlantReady AllSystemsReady LNGSystemReady ThrustersReady Maneuvering; do
  cp "Setups-default/$name.ssi" "$root/data/install/Setups-default/$name.ssi"
done
echo "The default set-ups are in data/install/Setups-default."
