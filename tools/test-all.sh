#!/usr/bin/env bash
# The whole test suite, as CI runs it: installs what is missing, then builds
# and tests five trees, one after the other and each with every core:
#
#   build/       the ordinary tree (RelWithDebInfo): clang-tidy over its
#                sources (tools/check-tidy.sh), then every suite;
#   build-asan/  the same suites under AddressSanitizer, LeakSanitizer and
#                UBSan (VARNEK_SANITIZE=ON, assertions on);
#   build-fuzz/  every fuzz target for VARNEK_FUZZ_TEST_SECONDS (20 s) from
#                its seeds (VARNEK_FUZZ=ON, clang);
#   build-win32/ the Windows launcher cross-built for i686 with mingw-w64,
#                its installer, and the Windows tests under Wine;
#   build-win64/ the same for x86_64.
#
# Before the trees, every tracked C++ file is checked against .clang-format.
# The last lines are one count for all trees ("N passed, M failed, K
# skipped") and the failed tests, each with its tree.
#
# VARNEK_TEST_TREES picks some of them ("build build-asan"); VARNEK_BUILD_DIR
# moves the ordinary tree. Every tree is tested even when an earlier one
# fails; the command fails when any did.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/tools/install-deps.sh"
jobs=$(nproc)
trees=${VARNEK_TEST_TREES:-build build-asan build-fuzz build-win32 build-win64}
status=0
passed=0 failed=0 skipped=0
failures=()

# ctest on one tree, its output kept in the tree's ctest.log and counted.
run_ctest() {
  local name=$1 dir=$2 log=$2/ctest.log rc=0
  ctest --test-dir "$dir" --output-on-failure -j "$jobs" 2>&1 | tee "$log" || rc=$?
  local total fail skip
  total=$(sed -n 's/.* tests failed out of \([0-9]*\)$/\1/p' "$log" | tail -n 1)
  fail=$(sed -n 's/.*, \([0-9]*\) tests failed out of .*/\1/p' "$log" | tail -n 1)
  skip=$(grep -cE '^[[:space:]]+[0-9]+ - .* \(Skipped\)$' "$log" || true)
  if [ -z "$total" ]; then
    failures+=("$name: ctest reported no result")
    failed=$((failed + 1))
    return 1
  fi
  passed=$((passed + total - fail - skip))
  failed=$((failed + fail))
  skipped=$((skipped + skip))
  # "The following tests FAILED:" lists them as "  12 - Suite.Case (Failed)".
  while IFS= read -r line; do
    failures+=("$name: $line")
  done < <(sed -n '/^The following tests FAILED:/,/^[^[:space:]]/s/^[[:space:]]\+[0-9]\+ - //p' "$log")
  [ "$rc" -eq 0 ] && [ "$fail" -eq 0 ]
}

run_tree() {
  local name=$1
  local started=$SECONDS
  echo "== $name"
  # Called in a || list, where errexit does not apply: each step says so itself.
  case $name in
    build)
      "$top/tools/build.sh" || { failures+=("$name: the build failed"); return 1; }
      local linted=0
      "$top/tools/check-tidy.sh" "${VARNEK_BUILD_DIR:-$top/build}" || { failures+=("$name: clang-tidy"); linted=1; }
      run_ctest "$name" "${VARNEK_BUILD_DIR:-$top/build}" && [ "$linted" -eq 0 ] || return 1
      ;;
    build-asan)
      cmake -S "$top" -B "$top/build-asan" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" \
        -DCMAKE_C_FLAGS_DEBUG="-g -O1" -DVARNEK_SANITIZE=ON >/dev/null &&
        cmake --build "$top/build-asan" -j "$jobs" || { failures+=("$name: the build failed"); return 1; }
      run_ctest "$name" "$top/build-asan" || return 1
      ;;
    build-fuzz)
      "$top/tools/fuzz.sh" --build-only -B "$top/build-fuzz" || { failures+=("$name: the build failed"); return 1; }
      run_ctest "$name" "$top/build-fuzz" || return 1
      ;;
    build-win32 | build-win64)
      # The pictures are drawn by the Linux tree's generator.
      local host=${VARNEK_BUILD_DIR:-$top/build} arch=i686
      [[ $name == build-win64 ]] && arch=x86_64
      cmake -S "$top" -B "$host" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null &&
        cmake --build "$host" -j "$jobs" --target varnek_picture_generator &&
        cmake -S "$top" -B "$top/$name" -DCMAKE_TOOLCHAIN_FILE="$top/cmake/toolchains/mingw-$arch.cmake" \
          -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARNEK_HOST_PICTURE_GENERATOR="$host/tools/varnek_picture_generator" \
          >/dev/null &&
        cmake --build "$top/$name" -j "$jobs" &&
        cmake --build "$top/$name" --target package >/dev/null || { failures+=("$name: the build failed"); return 1; }
      run_ctest "$name" "$top/$name" || return 1
      ;;
    *)
      echo "unknown tree $name" >&2
      return 2
      ;;
  esac
  echo "== $name: $((SECONDS - started)) s"
}

echo "== format"
"$top/tools/check-format.sh" || { echo "== format FAILED" >&2; failures+=("format: tools/check-format.sh"); status=1; }

for tree in $trees; do
  run_tree "$tree" || { echo "== $tree FAILED" >&2; status=1; }
done

echo
echo "== all trees: $passed passed, $failed failed, $skipped skipped"
for failure in "${failures[@]}"; do
  echo "   $failure"
done
exit $status
