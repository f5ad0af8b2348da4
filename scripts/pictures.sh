#!/usr/bin/env bash
# Writes every picture (PNG) and document (PDF) that the tests and the screens program make for a
# look by eye into FOLDER, and lists what it wrote. Builds first, as scripts/test.sh does.
#   scripts/pictures.sh FOLDER
# The tests write them only when HX_SHOTS names a folder; they go to a new temporary folder first
# and are then moved into FOLDER, so files of the same name there are replaced.
set -euo pipefail
if [ $# -ne 1 ]; then
  echo "usage: scripts/pictures.sh FOLDER" >&2
  exit 2
fi
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
mkdir -p "$1"
out="$(cd "$1" && pwd)"
"$here/scripts/setup.sh"
build="$here/build"
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
shots="$work/shots"
mkdir "$shots"
export QT_QPA_PLATFORM=offscreen
status=0
if ! (cd "$build" && HX_SHOTS="$shots" ctest -j"$(nproc)" --output-on-failure >"$work/ctest.log" 2>&1); then
  status=1
  cat "$work/ctest.log" >&2
  echo "pictures: some tests failed; their pictures may be missing" >&2
fi
"$build/bin/screens" "$shots" >/dev/null || status=1

pdfs=0
pngs=0
while IFS= read -r f; do
  mkdir -p "$out/$(dirname "$f")"
  mv -f "$shots/$f" "$out/$f"
  echo "$out/$f"
  case "$f" in
    *.pdf) pdfs=$((pdfs + 1)) ;;
    *.png) pngs=$((pngs + 1)) ;;
  esac
done < <(cd "$shots" && find . -type f | sed 's|^\./||' | sort)
echo "pictures: $pdfs PDF files and $pngs pictures written to $out"
exit $status
