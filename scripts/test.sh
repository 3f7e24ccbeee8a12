#!/usr/bin/env bash
# Sets up, builds and runs every test: the Windows build under Wine, then an optimised Linux
# build (with the end-to-end tests of the Windows programs, its installer and the Debian
# package), a Linux build with AddressSanitizer and UndefinedBehaviorSanitizer, and the web
# page in headless Chromium (tests/web). Warnings are errors here.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh windows
status=0

echo "== windows build"
windows_program=
if scripts/build-windows.sh; then
  windows_program=$PWD/build/windows/morvane.exe
  echo "== windows tests (under Wine)"
  if ! (cd build/windows && ctest --output-on-failure -j 2); then status=1; fi
else
  status=1
fi

# The engine tests skip, saying so, without the engine's source.
engine=()
if engine_program=$(scripts/engine.sh); then engine=(-DMORVANE_TEST_ENGINE="$engine_program"); fi

for flavour in release asan; do
  echo "== $flavour build"
  extra=("${engine[@]}")
  if [ "$flavour" = release ] && [ -n "$windows_program" ]; then
    extra+=(-DMORVANE_WINDOWS_PROGRAM="$windows_program")
  fi
  scripts/build.sh "$flavour" -DMORVANE_WERROR=ON "${extra[@]}"
  if [ "$flavour" = release ]; then
    echo "== debian package"
    if ! scripts/package.sh; then status=1; fi
  fi
  echo "== $flavour tests"
  if ! (cd "build/$flavour" && ctest --output-on-failure -j 2); then status=1; fi
done

# The page with the engine when its source is there (the engine test skips otherwise); the
# saved file is read back by the release build's morvane-cli.
echo "== web build"
web_engine=()
if [ -f ../shared/engines/rapfi/CMakeLists.txt ]; then web_engine=(--engine ../shared/engines/rapfi); fi
if web_dist=$(scripts/build-web.sh -DMORVANE_WERROR=ON "${web_engine[@]}" | tail -n 1); then
  echo "== web tests (headless chromium)"
  if ! MORVANE_WEB_DIST=$PWD/$web_dist MORVANE_CLI=$PWD/build/release/morvane-cli \
      node --test tests/web/; then status=1; fi
else
  status=1
fi
exit $status
