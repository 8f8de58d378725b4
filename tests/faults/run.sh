#!/usr/bin/env bash
# Fault rounds, run by hand: ROUNDS (default 200) rounds of each kill kind and
# half as many of each concurrent kind, against a `cmake --install` of BUILD
# (default build-asan when it has been built, else build-test) into a scratch
# prefix, for at most FAULTS_SECONDS (default 1800). What each kind checks is said in
# faults.py; it prints one line a kind and fails on any failed round.
#
#   tests/faults/run.sh [ROUNDS] [SEED]      BUILD=dir FAULTS_SECONDS=n ONLY=import|launcher
#
# As root the full and read-only disks are mounted in a mount namespace of
# the script's own, so that no mount outlives it; otherwise they are skipped.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
rounds=${1:-200}
seed=${2:-}
build=${BUILD:-}
if [ -z "$build" ]; then
  build=$root/build-test
  [ -x "$root/build-asan/run/corvalo-import" ] && build=$root/build-asan
fi
[ -x "$build/run/corvalo-import" ] || { echo "faults: build $build first (make test)"; exit 1; }
if [ "$(id -u)" = 0 ] && [ -z "${CORVALO_FAULTS_NS-}" ] && command -v unshare >/dev/null; then
  CORVALO_FAULTS_NS=1 exec unshare --mount --propagation private -- "$0" "$@"
fi

prefix=$(mktemp -d "${TMPDIR:-/tmp}/corvalo-faults-tree-XXXXXX")
trap 'rm -rf "$prefix"' EXIT
trap 'exit 130' INT TERM
cmake --install "$build" --prefix "$prefix" >/dev/null
python3 "$root/tests/faults/faults.py" "$prefix" --rounds "$rounds" \
  --seconds "${FAULTS_SECONDS:-1800}" ${seed:+--seed "$seed"} ${ONLY:+--only "$ONLY"}
