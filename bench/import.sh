#!/bin/sh
# Builds corvalo-import as `make run` and the package do (RelWithDebInfo) and the
# bench tools, then measures a dry run on a 100,000-waypoint GPX route and the import of a
# 72-leg one against their floor on one thread, and the dry run's memory beside a plain
# pugixml parse. Extra arguments go to import_bench (--waypoints N, --runs N).
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
build=${BENCH_BUILD:-$root/build-bench}
jobs=${BENCH_JOBS:-6}

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" -j "$jobs" --target corvalo-import magnetic_model >/dev/null
cmake -S "$here" -B "$build/bench" -DCMAKE_BUILD_TYPE=Release -DBENCH_RUN_DIR="$build/run" >/dev/null
cmake --build "$build/bench" -j "$jobs" --target import_bench pugixml_parse import_floor >/dev/null

exec "$build/bench/import_bench" "$build/run/corvalo-import" "$build/bench/pugixml_parse" \
    "$build/bench/import_floor" "$build/run/magnetic" "$@"
