#!/bin/sh
# Builds corvalo-plan and corvalo-import as `make run` and the package do
# (RelWithDebInfo) and the bench tool, then measures corvalo plan of an 8-leg
# trip beside corvalo-import --dry-run of the same route. Extra arguments go
# to plan_bench (--runs N).
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
build=${BENCH_BUILD:-$root/build-bench}
jobs=${BENCH_JOBS:-$(nproc)}

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" -j "$jobs" --target corvalo-import corvalo-plan aircraft_data >/dev/null
cmake -S "$here" -B "$build/bench" -DCMAKE_BUILD_TYPE=Release -DBENCH_RUN_DIR="$build/run" >/dev/null
cmake --build "$build/bench" -j "$jobs" --target plan_bench >/dev/null

exec "$build/bench/plan_bench" "$build/run" "$@"
