#!/usr/bin/env bash
# Builds the console and the store simulator storesim, and starts the console. The program folder
# (settings, store list, LOG and ERR files) is build/bin. A new program folder gets the example
# settings file and the empty store list of examples/; files already there are never replaced.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$here/scripts/setup.sh"
cmake -S "$here" -B "$here/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$here/build" -j"$(nproc)" --target HX60KW storesim
bin="$here/build/bin"
# The console reads IP.TXT when there is no ip.txt: a list kept under that name stays in use.
if [ ! -e "$bin/HX60KW.INI" ]; then
  cp "$here/examples/HX60KW.INI" "$bin/HX60KW.INI"
  echo "run: new $bin/HX60KW.INI from examples/: set ScrambleKey in it before the first save"
fi
if [ ! -e "$bin/ip.txt" ] && [ ! -e "$bin/IP.TXT" ]; then
  cp "$here/examples/ip.txt" "$bin/ip.txt"
  echo "run: new $bin/ip.txt from examples/: the column headings, no store yet"
fi
exec "$bin/HX60KW" "$@"
