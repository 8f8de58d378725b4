#!/bin/sh
# Builds the planner and the benchmark tools in a build tree of their own, then measures the
# planner against the floor. Extra arguments go to corvalo_bench (--runs N, --idle-seconds S,
# --ticks N, --only start|idle|ticks|actions|calc).
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
build=${BENCH_BUILD:-$root/build-bench}
jobs=$(nproc)

for tool in valgrind strace; do
    command -v $tool >/dev/null || apt-get install -y $tool >/dev/null
done

# The planner as `make run` builds it (the C++ runtime linked in), optimised.
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" -j "$jobs" >/dev/null
# The tools; building the floor captures the planner's screens into it.
cmake -S "$here" -B "$build/bench" -DCMAKE_BUILD_TYPE=Release -DBENCH_RUN_DIR="$build/run" \
    >/dev/null
cmake --build "$build/bench" -j "$jobs" >/dev/null

exec "$build/bench/corvalo_bench" "$build/run" "$build/bench/floor" \
    "$build/bench/libfrozen_time.so" "$@"
