#!/bin/sh
# Builds corvalo-import as `make run` and the package do (RelWithDebInfo) and the
# bench tools, then measures a route of 8 legs against a 0.25-degree GRIB2 file of
# North America at 13 levels beside a floor that decodes the same messages with
# ecCodes. Extra arguments go to grib_bench (--runs N).
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
build=${BENCH_BUILD:-$root/build-bench}
jobs=$(nproc)

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" -j "$jobs" --target corvalo-import magnetic_model >/dev/null
cmake -S "$here" -B "$build/bench" -DCMAKE_BUILD_TYPE=Release -DBENCH_RUN_DIR="$build/run" >/dev/null
cmake --build "$build/bench" -j "$jobs" --target grib_bench grib_floor >/dev/null

exec "$build/bench/grib_bench" "$build/run/corvalo-import" "$build/bench/grib_floor" "$@"
