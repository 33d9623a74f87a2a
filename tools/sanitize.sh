#!/usr/bin/env bash
# Builds the whole project with the address and undefined-behaviour sanitizers into build-sanitize/
# and runs every test there headless, as ./test does; any finding fails the test that met it.
# Arguments go to ctest (for example: tools/sanitize.sh -L datatable).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
export TOLVEK_BUILD_DIR=${TOLVEK_SANITIZE_BUILD_DIR:-$root/build-sanitize}
export TOLVEK_CMAKE_ARGS="-DTOLVEK_SANITIZE=address ${TOLVEK_CMAKE_ARGS:-}"
"$root/tools/install-deps.sh"
# The build runs instrumented tools (pictures drawn with Qt, whose platform plug-in keeps a little
# memory to the end): their leaks do not stop the build.
ASAN_OPTIONS=detect_leaks=0 "$root/tools/build.sh"
# Libraries of the system (Mesa, fontconfig, X) keep memory until the process ends; only the
# project's own leaks count.
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/tools/sanitize-suppressions.txt:print_suppressions=0}
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
exec "$root/tools/run-tests.sh" "$@"
