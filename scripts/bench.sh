#!/usr/bin/env bash
# Builds the benchmarks and runs every benchmark program of build/bench in turn, each with its
# figures; arguments go to every program (e.g. --benchmark_filter=Small). Google Benchmark heads
# each program's figures with the machine's CPU count and load average.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$here/scripts/setup.sh"
build="$here/build"
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHX_BENCH=ON >/dev/null
targets=$(cd "$here/bench" && ls bench_*.cpp | sed 's/\.cpp$//')
# shellcheck disable=SC2046
cmake --build "$build" -j"$(nproc)" $(printf -- '--target %s ' $targets)
export QT_QPA_PLATFORM=offscreen
status=0
for t in $targets; do
  echo "== $t"
  "$build/bench/$t" "$@" || status=1
done
exit $status
