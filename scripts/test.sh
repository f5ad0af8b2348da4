#!/usr/bin/env bash
# Builds the console and runs every test.  --sanitize builds with ASan and UBSan in build-sanitize/
# and its tests check for leaks at exit (system-library suppressions in tests/lsan.supp).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$here"
"$here/scripts/setup.sh"

build="$here/build"
cmake_args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
if [ "${1:-}" = "--sanitize" ]; then
  build="$here/build-sanitize"
  cmake_args=(-DCMAKE_BUILD_TYPE=Debug -DHX_SANITIZE=ON -DHX_BENCH=OFF)
fi

cmake -S "$here" -B "$build" "${cmake_args[@]}" >/dev/null
cmake --build "$build" -j"$(nproc)"
export QT_QPA_PLATFORM=offscreen
cd "$build"
ctest --output-on-failure -j"$(nproc)"
