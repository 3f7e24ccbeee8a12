#!/usr/bin/env bash
# Sets up, builds and runs every test twice: an optimised build and a build with
# AddressSanitizer and UndefinedBehaviorSanitizer. Warnings are errors here.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
status=0
for flavour in release asan; do
  echo "== $flavour build"
  scripts/build.sh "$flavour" -DMORVANE_WERROR=ON
  echo "== $flavour tests"
  if ! (cd "build/$flavour" && ctest --output-on-failure -j 2); then status=1; fi
done
exit $status
