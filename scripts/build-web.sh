#!/usr/bin/env bash
# Builds Morvane as a web page into dist/morvane-web: the page (index.html, page.js), the
# program (morvane.js, morvane.wasm), its fonts (the interface font cut at build time, and
# the full CJK collection the page fetches only when a text needs it) and, when given an
# engine's source folder, the engine (engine/), built by scripts/build-web-engine.sh into a
# cache outside the work tree. Any static web server can serve the folder; no special
# HTTP headers are needed.
#
#   scripts/build-web.sh [--engine SOURCE_FOLDER] [-DOPTION=VALUE ...]
# Prints the folder it filled as its last line.
set -euo pipefail
cd "$(dirname "$0")/.."
engine_source=
cmake_options=()
while [ $# -gt 0 ]; do
  case "$1" in
    --engine) engine_source=$(cd "${2:?--engine needs a folder}" && pwd); shift 2 ;;
    -D*) cmake_options+=("$1"); shift ;;
    *) echo "usage: $0 [--engine SOURCE_FOLDER] [-DOPTION=VALUE ...]" >&2; exit 2 ;;
  esac
done

scripts/setup.sh
# Debian's emscripten runs with Debian's own Python and Node modules first on the path.
export PATH=/usr/bin:/bin NODE_PATH=/usr/share/nodejs
sources=$(scripts/deps.sh imgui lz4 giflib)
source_of() { echo "$sources" | sed -n "s/^$1=//p"; }

build=build/web
emcmake cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DMORVANE_TESTS=OFF -DMORVANE_BENCH=OFF \
  -DMORVANE_IMGUI_SOURCE="$(source_of imgui)" -DMORVANE_LZ4_SOURCE="$(source_of lz4)" \
  -DMORVANE_GIFLIB_SOURCE="$(source_of giflib)" "${cmake_options[@]}" >/dev/null
jobs=${MORVANE_JOBS:-$(nproc 2>/dev/null || echo 2)}
if [ "$jobs" -gt 8 ]; then jobs=8; fi  # other builds share the machine
cmake --build "$build" -j "$jobs" >&2

dist=dist/morvane-web
rm -rf "$dist.tmp"
mkdir -p "$dist.tmp/fonts" "$dist.tmp/engine"
cp src/platform/web/index.html src/platform/web/page.js "$build/morvane.js" "$build/morvane.wasm" "$dist.tmp/"
cp assets/icon.png "$dist.tmp/icon.png"
cp "$build/fonts/interface.otf" "$dist.tmp/fonts/"
cp /usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc "$dist.tmp/fonts/"
cp src/platform/web/engine_worker.js "$dist.tmp/engine/"
if [ -n "$engine_source" ]; then
  engine=$(scripts/build-web-engine.sh "$engine_source")
  cp "$engine/rapfi.js" "$engine/rapfi.wasm" "$dist.tmp/engine/"
  if [ -f "$engine/COPYING" ]; then cp "$engine/COPYING" "$dist.tmp/engine/"; fi
fi
rm -rf "$dist"
mv "$dist.tmp" "$dist"
echo "$dist"
