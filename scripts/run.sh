#!/usr/bin/env bash
# Sets up, builds and starts Morvane. Arguments are passed on (a file to open).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh release >/dev/null
if [ -x build/release/morvane ]; then
  exec build/release/morvane "$@"
else
  exec build/release/morvane-cli --help
fi
