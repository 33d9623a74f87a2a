#!/usr/bin/env bash
# Builds the whole project under a sanitizer into its own build folder and runs tests there,
# headless like ./test; any finding fails the test that met it. Arguments after the first go to
# ctest (without them, the tests labelled for the sanitizer run; -E nothing runs every test).
#   tools/sanitize.sh thread    thread sanitizer, build-tsan/, tests labelled "tsan" (data races);
#                               tools/sanitize.sh thread -E nothing runs every test.
#   tools/sanitize.sh address   address and undefined-behaviour sanitizers, build-asan/, tests
#                               labelled "asan" (overruns, use after free, undefined behaviour,
#                               leaks); tools/sanitize.sh address -L datatable runs another label,
#                               and tools/sanitize.sh address -E nothing runs every test.
# The only leaks left out are memory that system libraries allocate themselves and keep to the
# end, named library by library with the reason in tools/sanitize-suppressions.txt (the one list;
# nothing is compiled into the programs).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
case "${1:-}" in
  thread)
    sanitize=thread label=tsan
    # The system's libraries (Qt, Mesa's llvmpipe threads, X, D-Bus) are not instrumented: the
    # sanitizer sees neither their memory accesses nor their own locking, only the C library calls
    # they make (memcpy, free...), which then look racy. Those calls are not checked when made from
    # an uninstrumented library, whatever the stack above them; every access made by the project's
    # code still is, including its slots and timers run by Qt's event loop.
    export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 ignore_noninstrumented_modules=1 ${TSAN_OPTIONS:-}" ;;
  address)
    sanitize=address label=asan
    # Libraries of the system (Mesa, fontconfig, X) keep memory until the process ends; only the
    # project's own leaks count.
    export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/tools/sanitize-suppressions.txt:print_suppressions=0}
    export ASAN_OPTIONS="halt_on_error=1 detect_leaks=1 abort_on_error=1 ${ASAN_OPTIONS:-}"
    # Mesa's software OpenGL driver is unloaded when a program closes its X display, before the
    # leak check: what its globals still hold then looks leaked, from a module no longer known, which
    # no suppression can name. The tests run with the driver preloaded, so that it stays to the end
    # and its memory stays reachable; the sanitizer accepts a library loaded before its own.
    mesa_driver=/usr/lib/$(gcc -print-multiarch)/dri/swrast_dri.so
    if [[ -f "$mesa_driver" ]]; then
      export TOLVEK_TEST_PRELOAD=$mesa_driver
      ASAN_OPTIONS="$ASAN_OPTIONS verify_asan_link_order=0"
    fi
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
# The build runs instrumented tools (the sample scene, pictures drawn with Qt) that are not tests:
# their leaks and races do not stop the build (Qt's platform plug-in keeps a little memory to the
# end; Qt converts pictures on threads of its own).
ASAN_OPTIONS="${ASAN_OPTIONS:-} detect_leaks=0" TSAN_OPTIONS="${TSAN_OPTIONS:-} report_bugs=0" "$root/tools/build.sh"
if [ $# -eq 0 ]; then set -- -L "$label"; fi
exec "$root/tools/run-tests.sh" --no-tests=error "$@"
