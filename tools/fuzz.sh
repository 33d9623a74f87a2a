#!/usr/bin/env bash
# Fuzzes one reader with libFuzzer: builds its fuzz target (fuzz_TARGET) with clang and the address and
# undefined-behaviour sanitizers into build-fuzz/ (installing clang first when it is missing), then
# runs fuzz_TARGET for SECONDS on its seeds (fuzz/corpus/TARGET/) and the inputs it found before
# (build-fuzz/corpus/TARGET/). A finding stops the run with a non-zero exit code; its input lands in
# build-fuzz/findings/TARGET/. Further arguments go to libFuzzer (for example -jobs=2 or -dict=FILE).
#   tools/fuzz.sh TARGET SECONDS [libFuzzer options...]
#   tools/fuzz.sh --list
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TOLVEK_FUZZ_BUILD_DIR:-$root/build-fuzz}

if [[ "${1:-}" == "--list" ]]; then
  ls "$root/fuzz/corpus"
  exit 0
fi
if [[ $# -lt 2 || ! "$2" =~ ^[0-9]+$ ]]; then
  echo "Usage: $0 TARGET SECONDS [libFuzzer options...]   (targets: $(ls "$root/fuzz/corpus" | tr '\n' ' '))" >&2
  exit 2
fi
target=${1#fuzz_}
seconds=$2
shift 2
if [[ ! -d "$root/fuzz/corpus/$target" ]]; then
  echo "No fuzz target '$target'; the targets are: $(ls "$root/fuzz/corpus" | tr '\n' ' ')" >&2
  exit 2
fi

"$root/tools/install-deps.sh"
"$root/tools/install-deps.sh" "$root/tools/fuzz-packages.txt"

# ccache keys on paths relative to the checkout, so a fresh clone reuses earlier builds.
export CCACHE_BASEDIR="$root"
export CCACHE_NOHASHDIR=1
if [[ ! -f "$build/build.ninja" ]]; then
  CC=clang-14 CXX=clang++-14 cmake -S "$root" -B "$build" -G Ninja -DTOLVEK_FUZZ=ON -DTOLVEK_WERROR=OFF \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
# The build runs instrumented tools (pictures drawn with Qt, whose platform plug-in keeps a little
# memory to the end): their leaks do not stop the build.
ASAN_OPTIONS=detect_leaks=0 cmake --build "$build" --parallel "${TOLVEK_JOBS:-$(nproc)}" --target "fuzz_$target"

work="$build/corpus/$target"
findings="$build/findings/$target"
mkdir -p "$work" "$findings"
if command -v llvm-symbolizer-14 >/dev/null; then
  export ASAN_SYMBOLIZER_PATH=$(command -v llvm-symbolizer-14)
fi
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# Memory the system's libraries keep until the process ends is no finding (as in tools/sanitize.sh).
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/tools/sanitize-suppressions.txt:print_suppressions=0}

# The readers' debug output (every warning about a bad file) would drown libFuzzer's own
# report: the target's standard output and error are closed; the sanitizers still report.
status=0
"$build/fuzz/fuzz_$target" -max_total_time="$seconds" -artifact_prefix="$findings/" -close_fd_mask=3 \
  -rss_limit_mb=2048 -timeout=30 -print_final_stats=1 "$@" "$work" "$root/fuzz/corpus/$target" || status=$?
if [[ $status -ne 0 ]]; then
  echo "fuzz_$target found a fault; its input is in $findings/." >&2
  echo "Run it again with: $build/fuzz/fuzz_$target FILE" >&2
  echo "Once the reader is mended, keep the input in fuzz/corpus/$target/." >&2
fi
exit $status
