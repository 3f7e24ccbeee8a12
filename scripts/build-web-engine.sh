#!/usr/bin/env bash
# Builds a Renju engine for the web page from its source folder (Rapfi's, whose CMake knows
# emscripten) into a cache outside the work tree keyed by a hash of the source, and prints
# the folder holding its script and .wasm (rapfi.js, rapfi.wasm). Does nothing but print it
# when that build exists. The source is copied and the copy adjusted for Debian's
# emscripten 3.1.6: its stack option has the older name there, Debian installs no closure
# compiler, and its runtime must stay alive after main returns, since each command runs as
# a call of its own. An empty list of network files serves the built-in evaluation.
#
#   scripts/build-web-engine.sh SOURCE_FOLDER
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir=$(cd "${1:?usage: $0 SOURCE_FOLDER}" && pwd)
if [ ! -f "$source_dir/CMakeLists.txt" ]; then
  echo "no engine source in $source_dir" >&2
  exit 3
fi
export PATH=/usr/bin:/bin NODE_PATH=/usr/share/nodejs
recipe=$(sha256sum "$0" | cut -c1-8)
hash=$(cd "$source_dir" && find . -type f -print0 | LC_ALL=C sort -z | xargs -0 sha256sum | sha256sum | cut -c1-16)
cache=${XDG_CACHE_HOME:-$HOME/.cache}/morvane/web-engine-$hash-$recipe
if [ ! -f "$cache/out/rapfi.wasm" ]; then
  mkdir -p "$cache"
  exec 9>"$cache.lock"
  flock 9
  if [ ! -f "$cache/out/rapfi.wasm" ]; then
    echo "building the page's engine into $cache (about a minute on two cores)" >&2
    rm -rf "$cache/Rapfi" "$cache/Networks" "$cache/build" "$cache/out"
    cp -r "$source_dir" "$cache/Rapfi"
    mkdir -p "$cache/Networks"
    : >"$cache/Networks/wasm_preloads.txt"
    sed -i -e 's/-s STACK_SIZE=/-s TOTAL_STACK=/' -e 's/"--closure=1 "//' -e 's/-s EXIT_RUNTIME=1/-s EXIT_RUNTIME=0/' \
      "$cache/Rapfi/CMakeLists.txt"
    emcmake cmake -S "$cache/Rapfi" -B "$cache/build" -DCMAKE_BUILD_TYPE=Release -DNO_COMMAND_MODULES=ON \
      -DNO_MULTI_THREADING=ON -DUSE_WASM_SIMD=ON -DCMAKE_CXX_FLAGS="-include vector -include string" >&2
    nice cmake --build "$cache/build" -j 2 >&2
    mkdir -p "$cache/out.tmp"
    # The loader names its .wasm as it was linked; the page's worker asks for rapfi.wasm.
    sed 's/rapfi-single-simd128\.wasm/rapfi.wasm/g' "$cache/build/rapfi-single-simd128.js" >"$cache/out.tmp/rapfi.js"
    cp "$cache/build/rapfi-single-simd128.wasm" "$cache/out.tmp/rapfi.wasm"
    cp "$source_dir/COPYING" "$cache/out.tmp/COPYING" 2>/dev/null || true
    mv "$cache/out.tmp" "$cache/out"
  fi
fi
echo "$cache/out"
