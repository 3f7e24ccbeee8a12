#!/usr/bin/env bash
# Builds the Debian package dist/morvane_<version>_amd64.deb from the release build with
# CPack (programs, desktop entry, icons, manual pages, MIME types; dependencies from
# dpkg-shlibdeps) and checks it with lintian, which must report no error.
# Extra arguments go to CMake, as for scripts/build.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh release "$@"
version=$(cat build/release/generated/version/version.txt)
(cd build/release && cpack -G DEB >/dev/null)
deb=dist/morvane_${version}_amd64.deb
lintian --fail-on error "$deb"
echo "$deb"
