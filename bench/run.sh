#!/bin/sh
# Builds the planner and the benchmark tools in a build tree of their own, then measures the
# planner against the floor. Extra arguments go to corvalo_bench (--runs N, --pairs N,
# --idle-seconds S, --ticks N, --only start|idle|ticks|actions|calc, --dumps DIR).
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
build=${BENCH_BUILD:-$root/build-bench}
jobs=${BENCH_JOBS:-$(nproc)}

for tool in valgrind strace; do
    command -v $tool >/dev/null || apt-get install -y $tool >/dev/null
done

# The planner as `make run` and the package build it.
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" -j "$jobs" >/dev/null
# The Debian package of that build, unpacked into $build/package/root.
cmake -DMODE=deb -DBUILD="$build" -DDEST="$build/package" -P "$root/cmake/stage_install.cmake" \
    >/dev/null
# The tools; building the floor captures the planner's screens into it.
cmake -S "$here" -B "$build/bench" -DCMAKE_BUILD_TYPE=Release -DBENCH_RUN_DIR="$build/run" \
    >/dev/null
cmake --build "$build/bench" -j "$jobs" >/dev/null

exec "$build/bench/corvalo_bench" "$build/run" "$build/bench/floor" \
    "$build/bench/libfrozen_time.so" "$build/package/root" "$@"
