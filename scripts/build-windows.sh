#!/usr/bin/env bash
# Cross-builds Morvane for 64-bit Windows on Debian: installs the MinGW-w64 toolchain and
# Wine, fetches and builds the dependencies from Debian's source packages, builds
# morvane.exe, morvane-cli.exe and the test programs into build/windows (statically linked,
# warnings as errors), and packs dist/morvane-<version>-windows-x64.zip and the installer
# dist/morvane-<version>-windows-x64-setup.exe.
# Extra arguments go to CMake.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh windows

declare -A source
while IFS='=' read -r name folder; do source[$name]=$folder; done < <(scripts/deps.sh imgui glfw3 lz4 giflib)

jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build/windows \
  -DCMAKE_TOOLCHAIN_FILE=cmake/windows/mingw-w64-x86_64.cmake \
  -DCMAKE_BUILD_TYPE=Release \
  -DMORVANE_WERROR=ON -DMORVANE_BENCH=OFF \
  -DMORVANE_IMGUI_SOURCE="${source[imgui]}" -DMORVANE_GLFW_SOURCE="${source[glfw3]}" \
  -DMORVANE_LZ4_SOURCE="${source[lz4]}" -DMORVANE_GIFLIB_SOURCE="${source[giflib]}" \
  -DCMAKE_CROSSCOMPILING_EMULATOR="$PWD/scripts/wine-run.sh" \
  "$@" >/dev/null
cmake --build build/windows -j "$jobs"
cmake --build build/windows --target windows_zip
if grep -q '^MORVANE_MAKENSIS:FILEPATH=/' build/windows/CMakeCache.txt; then
  cmake --build build/windows --target windows_installer
else
  echo "makensis not found (Debian package nsis): no installer built" >&2
fi
