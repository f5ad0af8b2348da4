#!/usr/bin/env bash
# Builds the console and the store simulator storesim, and starts the console. The program folder
# (settings, store list, LOG and ERR files) is build/bin.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$here/scripts/setup.sh"
cmake -S "$here" -B "$here/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$here/build" -j"$(nproc)" --target HX60KW storesim
exec "$here/build/bin/HX60KW" "$@"
