#!/usr/bin/env bash
# Builds the console and runs every test.  --sanitize builds with ASan and UBSan in build-sanitize/
# and its tests check for leaks at exit (system-library suppressions in tests/lsan.supp).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$here"
"$here/scripts/setup.sh"

# The sources keep one layout, that of clang-format 14 with .clang-format: a change that leaves it
# stops the run here with the lines to fix (clang-format-14 -i FILE mends them).
find "$here/src" "$here/tests" "$here/bench" "$here/fuzz" -name '*.cpp' -o -name '*.h' | sort |
  xargs clang-format-14 --dry-run --Werror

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
