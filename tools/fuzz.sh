#!/usr/bin/env bash
# Runs one fuzz target of tests/fuzz (or all of them, one after the other)
# for a budget of time or executions:
#
#   tools/fuzz.sh res 600s         # ten minutes
#   tools/fuzz.sh region 10M       # ten million executions (also 500k, 2000)
#   tools/fuzz.sh all 20s
#   tools/fuzz.sh -j 6 navigation 10M   # six worker processes share the budget
#
# Configures and builds the fuzzing tree (build-fuzz/, clang, VARNEK_FUZZ=ON)
# first unless --no-build is given; --build-only stops there; -B picks
# another tree; -j N runs N workers (libFuzzer's fork mode), which merge
# what they find into one corpus and stop together when the budget is spent.
# New inputs go to
# <tree>/fuzz-work/<target>/corpus, started from the committed seeds in
# tests/fuzz/corpus/<target>; a crash, leak, timeout or out-of-memory input
# is written to <tree>/fuzz-work/<target>/ and the run fails: add the input
# to tests/fuzz/regressions/<target>/ and fix what it found. Every target
# runs under a memory limit (2 GiB in all, no single allocation of 512 MiB
# or more), so a parser that asks for an oversized block is a finding.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
tree=$top/build-fuzz
build=1
run=1
workers=1
while [ $# -gt 0 ]; do
  case $1 in
    --no-build) build=0; shift ;;
    --build-only) run=0; shift ;;
    -j) workers=$2; shift 2 ;;
    -B) tree=$(cd "$2" 2>/dev/null && pwd || echo "$2"); shift 2 ;;
    *) break ;;
  esac
done
if [ $run -eq 1 ] && [ $# -ne 2 ]; then
  echo "usage: tools/fuzz.sh [--no-build] [-B tree] [-j workers] <target|all> <seconds>s|<runs>[k|M]" >&2
  echo "       tools/fuzz.sh --build-only [-B tree]" >&2
  exit 2
fi

if [ $build -eq 1 ]; then
  "$top/tools/install-deps.sh"
  # Assertions stay on (no NDEBUG), optimised enough to run fast.
  cmake -S "$top" -B "$tree" -DVARNEK_FUZZ=ON -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g" \
    >/dev/null
  cmake --build "$tree" -j "$(nproc)" --target fuzz_targets
fi
[ $run -eq 1 ] || exit 0
target=$1
budget=$2
case $budget in
  *s) limit=(-max_total_time="${budget%s}") ;;
  *k) limit=(-runs=$(( ${budget%k} * 1000 ))) ;;
  *M) limit=(-runs=$(( ${budget%M} * 1000000 ))) ;;
  *) limit=(-runs="$budget") ;;
esac
[ "$workers" -gt 1 ] && limit+=(-fork="$workers")

# Larger inputs where the format needs room: multi-batch skin regions,
# whole resource files.
max_len() {
  case $1 in
    picture) echo 12288 ;;
    res) echo 8192 ;;
    *) echo 4096 ;;
  esac
}

# The navigation target's engines keep a record of every navigation between
# rebuilds, so each input leaves blocks behind on purpose, and a leak scan
# after every such input would cost more than the input; its leaks are
# still looked for when the run ends.
leak_scan() {
  case $1 in
    navigation) echo 0 ;;
    *) echo 1 ;;
  esac
}

run_one() {
  local name=$1
  local binary=$tree/tests/fuzz/fuzz_$name
  local work=$tree/fuzz-work/$name
  [ -x "$binary" ] || { echo "no fuzz target $name in $tree" >&2; return 2; }
  mkdir -p "$work/corpus"
  echo "== fuzz_$name (${budget})"
  if ! "$binary" "${limit[@]}" -max_len="$(max_len "$name")" -detect_leaks="$(leak_scan "$name")" -timeout=10 -rss_limit_mb=2048 \
      -malloc_limit_mb=512 -print_final_stats=1 -artifact_prefix="$work/" \
      "$work/corpus" "$top/tests/fuzz/corpus/$name" >"$work/log" 2>&1; then
    tail -n 60 "$work/log" >&2
    echo "fuzz_$name found an input: see $work/ (log and artifact); add it to tests/fuzz/regressions/$name/" >&2
    return 1
  fi
  if [ "$workers" -gt 1 ]; then
    # The fork-mode parent reports progress lines only: the last one holds
    # the executions of all workers together.
    grep -E '^#[0-9]+:' "$work/log" | tail -n 1
  else
    grep -E '^(Done|stat::number_of_executed_units|stat::peak_rss_mb)' "$work/log" || true
  fi
}

if [ "$target" = all ]; then
  status=0
  for binary in "$tree"/tests/fuzz/fuzz_*; do
    run_one "${binary##*/fuzz_}" || status=1
  done
  exit $status
fi
run_one "$target"
