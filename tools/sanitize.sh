#!/usr/bin/env bash
# Builds the project with the thread sanitizer into build-tsan/ and runs the tests labelled "tsan"
# under it, headless like ./test; any data race fails the run. Arguments go to ctest.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
export TOLVEK_BUILD_DIR=${TOLVEK_TSAN_BUILD_DIR:-$root/build-tsan}
export TOLVEK_CMAKE_ARGS="-DTOLVEK_SANITIZE=thread ${TOLVEK_CMAKE_ARGS:-}"
"$root/tools/install-deps.sh"
"$root/tools/build.sh" --target TolvekTsanTests
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 ${TSAN_OPTIONS:-}"
exec "$root/tools/run-tests.sh" -L tsan "$@"
