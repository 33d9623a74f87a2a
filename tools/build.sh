#!/usr/bin/env bash
# Configures (once) and builds the whole project into build/ with Ninja; arguments go to
# cmake --build (for example: --target test_host).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TOLVEK_BUILD_DIR:-$root/build}
# ccache keys on paths relative to the checkout, so a fresh clone reuses earlier builds.
export CCACHE_BASEDIR="$root"
export CCACHE_NOHASHDIR=1
if [[ ! -f "$build/build.ninja" ]]; then
  cmake -S "$root" -B "$build" -G Ninja ${TOLVEK_CMAKE_ARGS:-}
fi
cmake --build "$build" --parallel "${TOLVEK_JOBS:-$(nproc)}" "$@"
