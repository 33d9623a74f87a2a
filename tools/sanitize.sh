#!/usr/bin/env bash
# Builds the project under a sanitizer into its own build folder and runs the tests labelled for
# it, headless like ./test; any finding fails the run. Arguments after the first go to ctest.
#   tools/sanitize.sh thread    thread sanitizer, build-tsan/, tests labelled "tsan" (data races)
#   tools/sanitize.sh address   address and undefined-behaviour sanitizers, build-asan/, tests
#                               labelled "asan" (overruns, use after free, undefined behaviour)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
case "${1:-}" in
  thread)
    sanitize=thread label=tsan target=TolvekTsanTests
    export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 ${TSAN_OPTIONS:-}" ;;
  address)
    sanitize=address,undefined label=asan target=TolvekAsanTests
    export ASAN_OPTIONS="halt_on_error=1 detect_leaks=1 ${ASAN_OPTIONS:-}"
    export UBSAN_OPTIONS="halt_on_error=1 print_stacktrace=1 ${UBSAN_OPTIONS:-}" ;;
  *)
    echo "usage: tools/sanitize.sh thread|address [ctest arguments]" >&2
    exit 2 ;;
esac
shift
export TOLVEK_BUILD_DIR=$root/build-$label
# The normal build holds the warnings at zero; a sanitizer's instrumentation makes the compiler
# warn about code it has rewritten, so warnings do not fail this build.
export TOLVEK_CMAKE_ARGS="-DTOLVEK_SANITIZE=$sanitize -DTOLVEK_WERROR=OFF ${TOLVEK_CMAKE_ARGS:-}"
"$root/tools/install-deps.sh"
"$root/tools/build.sh" --target "$target"
exec "$root/tools/run-tests.sh" -L "$label" --no-tests=error "$@"
