#!/usr/bin/env bash
# A long monkey run: EVENTS random keys and clicks (default 100000) with SEED
# against the planner of BUILD (default build-asan when it has been built,
# else build-test), through the end-to-end test binary. Without a SEED, two
# runs: 1989, and 424242, under which a hang with the terminal handed over to
# a child was once seen at event 22,000.
#
#   tests/e2e/monkey.sh [EVENTS] [SEED]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
events=${1:-100000}
seeds=${2:-1989 424242}
build=${BUILD:-}
if [ -z "$build" ]; then
  build=$root/build-test
  [ -x "$root/build-asan/tests/e2e_tests" ] && build=$root/build-asan
fi
[ -x "$build/tests/e2e_tests" ] || { echo "monkey: build $build first (make test)"; exit 1; }
cd "$build"
for seed in $seeds; do
  CORVALO_MONKEY_EVENTS=$events CORVALO_MONKEY_SEED=$seed \
    ./tests/e2e_tests --gtest_filter='Monkey.*'
done
