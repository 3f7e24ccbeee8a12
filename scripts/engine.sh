#!/usr/bin/env bash
# Builds the Renju engine the engine tests talk to, from ../shared/engines/rapfi (its own
# CMake, no command modules, so no weight files are needed), into a cache outside the work
# tree keyed by a hash of its source, and prints the executable's path. Does nothing but
# print it when that build exists. Exits 3, saying so on standard error, when the source
# is absent; the tests then skip.
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir=$(cd .. && pwd)/shared/engines/rapfi
if [ ! -f "$source_dir/CMakeLists.txt" ]; then
  echo "engine source not found in $source_dir" >&2
  exit 3
fi
hash=$(cd "$source_dir" && find . -type f -print0 | LC_ALL=C sort -z | xargs -0 sha256sum | sha256sum | cut -c1-16)
cache=${XDG_CACHE_HOME:-$HOME/.cache}/morvane/engine-$hash
program=$cache/pbrain-rapfi
if [ ! -x "$program" ]; then
  mkdir -p "$cache"
  exec 9>"$cache.lock"
  flock 9
  if [ ! -x "$program" ]; then
    echo "building the test engine into $cache (about 80 s on two cores)" >&2
    cmake -S "$source_dir" -B "$cache/build" -DCMAKE_BUILD_TYPE=Release -DNO_COMMAND_MODULES=ON >&2
    nice cmake --build "$cache/build" -j 2 >&2
    cp "$cache/build/pbrain-rapfi" "$program.tmp"
    mv "$program.tmp" "$program"
  fi
fi
echo "$program"
