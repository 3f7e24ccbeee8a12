#!/usr/bin/env bash
# Configures and builds one flavour into build/<flavour>: release (default) or asan.
set -euo pipefail
cd "$(dirname "$0")/.."
flavour=${1:-release}
case "$flavour" in
  release) flags=(-DCMAKE_BUILD_TYPE=Release) ;;
  asan)    flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DMORVANE_SANITIZE=ON) ;;
  *) echo "usage: $0 [release|asan]" >&2; exit 2 ;;
esac
shift || true
jobs=$(nproc 2>/dev/null || echo 2)
imgui=$(scripts/deps.sh imgui | cut -d= -f2-)
cmake -S . -B "build/$flavour" "${flags[@]}" -DMORVANE_IMGUI_SOURCE="$imgui" "$@" >/dev/null
cmake --build "build/$flavour" -j "$jobs"
