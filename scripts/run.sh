#!/usr/bin/env bash
# Sets up, builds and starts Morvane. Arguments are passed on (a file to open).
#   scripts/run.sh --web [PORT]   builds the web page (with the engine, when its source is
#                                 in ../shared/engines/rapfi) and serves it on 127.0.0.1
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" = "--web" ]; then
  engine=()
  if [ -f ../shared/engines/rapfi/CMakeLists.txt ]; then engine=(--engine ../shared/engines/rapfi); fi
  dist=$(scripts/build-web.sh "${engine[@]}" | tail -n 1)
  port=${2:-8000}
  echo "Morvane is served at http://127.0.0.1:$port/ (Ctrl+C ends)"
  exec /usr/bin/python3 -m http.server "$port" --bind 127.0.0.1 --directory "$dist"
fi
scripts/setup.sh
scripts/build.sh release >/dev/null
if [ -x build/release/morvane ]; then
  exec build/release/morvane "$@"
else
  exec build/release/morvane-cli --help
fi
