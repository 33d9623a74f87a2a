#!/usr/bin/env bash
# Checks every tracked C++ file against the repository's .clang-format; non-zero on any drift.
# With --fix, formats the drifting files in place instead.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
if [[ "${1:-}" == "--fix" ]]; then mode=(-i); else mode=(--dry-run --Werror); fi
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  list() { git ls-files -z -- '*.cpp' '*.h'; }
else
  list() { find . -path './build*' -prune -o \( -name '*.cpp' -o -name '*.h' \) -print0; }
fi
if ! list | xargs -0 -r -P "${TOLVEK_JOBS:-$(nproc)}" -n 50 clang-format --style=file "${mode[@]}"; then
  echo "Formatting differs from .clang-format in the files above: tools/check-format.sh --fix formats them." >&2
  exit 1
fi
