#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, AddressSanitizer + UndefinedBehaviorSanitizer) in
# build-fuzz/ and runs one of them on its seeds from fuzz/seeds/.
#   scripts/fuzz.sh                           builds and lists the targets
#   scripts/fuzz.sh NAME [libFuzzer flags]    e.g. scripts/fuzz.sh sqlite -runs=10000000
# Each target brings its own input length limit and dictionary. The growing corpus and any
# crashing input go to /tmp/hxfuzz/ (corpus/NAME, artifacts/NAME-*); build-fuzz/fuzz/fuzz_NAME FILE
# runs one such input again. scripts/test.sh never fuzzes: its build makes each target a plain
# program and runs it once over its seeds (the tests fuzz_NAME_seeds).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$here/scripts/setup.sh"  # clang and its runtimes (libFuzzer, the sanitizers)
build="$here/build-fuzz"
cmake -S "$here" -B "$build" -DHX_FUZZ=ON -DHX_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang >/dev/null
targets=$(cd "$here/fuzz" && ls fuzz_*.cpp | sed 's/^fuzz_//; s/\.cpp$//')
if [ $# -eq 0 ]; then
  # shellcheck disable=SC2046
  cmake --build "$build" -j"$(nproc)" $(printf -- '--target fuzz_%s ' $targets)
  echo "targets: $targets"
  exit 0
fi
name="$1"
shift
cmake --build "$build" -j"$(nproc)" --target "fuzz_$name"
corpus="/tmp/hxfuzz/corpus/$name"
mkdir -p "$corpus" /tmp/hxfuzz/artifacts
export QT_QPA_PLATFORM=offscreen
exec "$build/fuzz/fuzz_$name" -artifact_prefix="/tmp/hxfuzz/artifacts/$name-" "$@" "$corpus" "$here/fuzz/seeds/$name"
