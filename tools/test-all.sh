#!/usr/bin/env bash
# The whole test suite, as CI runs it: installs what is missing, then builds
# and tests three trees, one after the other and each with every core:
#
#   build/       the ordinary tree (RelWithDebInfo): every suite;
#   build-asan/  the same suites under AddressSanitizer, LeakSanitizer and
#                UBSan (VARNEK_SANITIZE=ON, assertions on);
#   build-fuzz/  every fuzz target for VARNEK_FUZZ_TEST_SECONDS (20 s) from
#                its seeds (VARNEK_FUZZ=ON, clang).
#
# Before the trees, every tracked C++ file is checked against .clang-format.
#
# VARNEK_TEST_TREES picks some of them ("build build-asan"); VARNEK_BUILD_DIR
# moves the ordinary tree. Every tree is tested even when an earlier one
# fails; the command fails when any did.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/tools/install-deps.sh"
jobs=$(nproc)
trees=${VARNEK_TEST_TREES:-build build-asan build-fuzz}
status=0

run_tree() {
  local name=$1
  local started=$SECONDS
  echo "== $name"
  # Called in a || list, where errexit does not apply: each step says so itself.
  case $name in
    build)
      "$top/tools/build.sh" &&
        ctest --test-dir "${VARNEK_BUILD_DIR:-$top/build}" --output-on-failure -j "$jobs" || return 1
      ;;
    build-asan)
      cmake -S "$top" -B "$top/build-asan" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" \
        -DCMAKE_C_FLAGS_DEBUG="-g -O1" -DVARNEK_SANITIZE=ON >/dev/null &&
        cmake --build "$top/build-asan" -j "$jobs" &&
        ctest --test-dir "$top/build-asan" --output-on-failure -j "$jobs" || return 1
      ;;
    build-fuzz)
      "$top/tools/fuzz.sh" --build-only -B "$top/build-fuzz" &&
        ctest --test-dir "$top/build-fuzz" --output-on-failure -j "$jobs" || return 1
      ;;
    *)
      echo "unknown tree $name" >&2
      return 2
      ;;
  esac
  echo "== $name: $((SECONDS - started)) s"
}

echo "== format"
"$top/tools/check-format.sh" || { echo "== format FAILED" >&2; status=1; }

for tree in $trees; do
  run_tree "$tree" || { echo "== $tree FAILED" >&2; status=1; }
done
exit $status
