#!/usr/bin/env bash
# Runs clang-tidy with .clang-tidy over every C++ source of a built tree (its
# compile_commands.json; build/ unless named) and fails on any finding.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
if [ ! -f "$build/compile_commands.json" ]; then
  echo "check-tidy: $build/compile_commands.json is missing; build the tree first" >&2
  exit 2
fi
# The sources of the tree only: not the generated files nor GoogleTest's.
run-clang-tidy -p "$build" -j "$(nproc)" -quiet "$top/(app|skin|browser|res|platform|tools|tests|bench|demo)/" \
  >"$build/clang-tidy.log" 2>&1 || {
  grep -E '(warning|error): ' "$build/clang-tidy.log" | sort -u >&2
  echo "check-tidy: the findings above (all of its output is in $build/clang-tidy.log)" >&2
  exit 1
}
echo "check-tidy: no findings"
