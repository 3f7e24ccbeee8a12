#!/usr/bin/env bash
# Installs every Debian package that building, testing and running Morvane needs;
# "setup.sh windows" adds what the Windows build and its tests need.
# Idempotent: installs only what is missing, and refreshes the package lists only
# when something has to be installed.
set -euo pipefail

packages=(
  build-essential cmake pkg-config dpkg-dev xz-utils
  libglfw3-dev libgl-dev liblz4-dev nlohmann-json3-dev libstb-dev libgif-dev
  libfontconfig-dev libgtk-3-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  xvfb xauth libgl1-mesa-dri libglx-mesa0 x11-utils
  fonts-noto-cjk fonts-symbola python3 python3-fonttools
  lintian xdg-utils shared-mime-info desktop-file-utils
  emscripten nodejs chromium
)
# The Windows build: the cross compiler, Wine to run its tests, NSIS for its installer.
windows_packages=(g++-mingw-w64-x86-64-posix mingw-w64-tools wine wine64 nsis)

if [ "${1:-}" = "windows" ]; then packages+=("${windows_packages[@]}"); fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
# A fresh machine may have no package lists at all; an old list may name versions gone
# from the mirror, so one failed install is retried after an update.
if ! $sudo apt-get install -y --no-install-recommends "${missing[@]}"; then
  $sudo apt-get update
  $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi
