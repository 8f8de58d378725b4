#!/usr/bin/env bash
# Runs every fuzz target for SECONDS seconds each (default 10), side by side
# (each fuzzer is one process, so they share the machine without slowing one
# another), starting from its checked-in seeds in tests/fuzz/corpus/<target>/.
# What a run adds to a corpus stays in the build directory, never in the tree;
# a crash leaves its input there too and makes the script fail.
#
#   tests/fuzz/run.sh [--build-only | --run-only] [SECONDS]
#       FUZZ_BUILD=dir  FUZZ_JOBS=n (build jobs; 0: those of the make that
#       runs the script, through its job server)
#
# `make test` builds the targets beside the other builds (--build-only),
# then runs them beside the test suites (--run-only).
# Needs clang (libFuzzer); without it the script says so and succeeds.
set -euo pipefail
step=all
case ${1-} in
--build-only | --run-only)
  step=${1#--}
  shift
  ;;
esac
seconds=${1:-10}
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${FUZZ_BUILD:-$root/build-fuzz}
# Absolute, so that a target that changes directory still finds its corpus.
mkdir -p "$build"
build=$(cd "$build" && pwd)
jobs=${FUZZ_JOBS:-$(nproc)}

if ! command -v clang++ >/dev/null 2>&1; then
  echo "fuzz: clang++ not found, fuzz targets skipped"
  exit 0
fi
if [ "$step" != run-only ]; then
  cmake --preset fuzz -S "$root" -B "$build" >/dev/null
  if [ "$jobs" = 0 ]; then
    cmake --build "$build" --target fuzz_all
  else
    cmake --build "$build" -j "$jobs" --target fuzz_all
  fi
fi
[ "$step" != build-only ] || exit 0

names=()
pids=()
# Stopped, the script stops the fuzzers it started.
trap '[ ${#pids[@]} -eq 0 ] || kill "${pids[@]}" 2>/dev/null; exit 130' INT TERM
for exe in "$build"/tests/fuzz/fuzz_*; do
  [ -x "$exe" ] && [ -f "$exe" ] || continue
  name=$(basename "$exe")
  seeds="$root/tests/fuzz/corpus/$name"
  work="$build/fuzz-corpus/$name"
  artifacts="$build/fuzz-artifacts/$name/"
  mkdir -p "$work" "$artifacts"
  [ -d "$seeds" ] || echo "fuzz: $name has no seed corpus in tests/fuzz/corpus/$name"
  "$exe" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$artifacts" \
    "$work" $( [ -d "$seeds" ] && echo "$seeds" ) >"$build/fuzz-$name.log" 2>&1 &
  names+=("$name")
  pids+=($!)
done

failed=0
for i in "${!pids[@]}"; do
  name=${names[$i]}
  log="$build/fuzz-$name.log"
  if wait "${pids[$i]}"; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    echo "fuzz: $name passed, ${runs:-?} executions in ${seconds} s"
  else
    echo "fuzz: $name FAILED (log: $log, input in $build/fuzz-artifacts/$name/)"
    tail -n 30 "$log"
    failed=$((failed + 1))
  fi
done
echo "fuzz: ${#pids[@]} targets run, $failed of them failing"
[ "$failed" -eq 0 ]
