#!/usr/bin/env bash
# Fetches the Debian source packages that are built with the program rather than linked
# from the system, and unpacks each with its Debian patches applied.
#
#   scripts/deps.sh PACKAGE...   prints one line per package: NAME=UNPACKED_FOLDER
#
# Packages are fetched by name and the exact version below through a private apt
# configuration (its own source list made from the machine's Debian sources, its own lists
# and archives), so the system's apt set-up is never touched. apt checks every file against
# the signed index, as it does for any download. Everything lands in a cache outside the
# work tree (MORVANE_CACHE, default ~/.cache/morvane): once a package is unpacked there, no
# later build, clone or run on this machine fetches it again.
set -euo pipefail

declare -A versions=(
  [imgui]=1.86+ds-1
  [glfw3]=3.3.8-1
  [lz4]=1.9.4-1
  [giflib]=5.2.1-2.5+deb12u1
)

cache=${MORVANE_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/morvane}
apt_dir=$cache/apt
deps_dir=$cache/deps

private_apt_ready=false
prepare_private_apt() {
  $private_apt_ready && return
  mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/archives/partial"
  local sources=/etc/apt/sources.list.d/debian.sources
  if [ ! -f "$sources" ]; then
    echo "deps.sh: $sources is missing; cannot find Debian's source packages" >&2
    exit 1
  fi
  sed 's/^Types:.*/Types: deb-src/' "$sources" >"$apt_dir/sources.list.d/debian-src.sources"
  cat >"$apt_dir/apt.conf" <<EOF
Dir::Etc::SourceList "/dev/null";
Dir::Etc::SourceParts "$apt_dir/sources.list.d";
Dir::State::Lists "$apt_dir/lists";
Dir::Cache "$apt_dir";
Dir::Cache::archives "$apt_dir/archives";
APT::Sandbox::User "root";
EOF
  export APT_CONFIG=$apt_dir/apt.conf
  private_apt_ready=true
}

refresh_lists() {
  prepare_private_apt
  apt-get -q update >&2
}

# Downloads into the current folder; a missing or stale list is refreshed once.
download_source() {
  local spec=$1
  prepare_private_apt
  if [ -z "$(ls -A "$apt_dir/lists" 2>/dev/null | grep -v partial || true)" ]; then refresh_lists; fi
  if ! apt-get -q source --download-only "$spec" >&2; then
    refresh_lists
    apt-get -q source --download-only "$spec" >&2
  fi
}

unpack() {
  local name=$1 version=$2
  local target=$deps_dir/$name-$version
  if [ -f "$target/.morvane-complete" ]; then
    echo "$target"
    return
  fi
  local work
  work=$(mktemp -d "$deps_dir/.fetch-$name.XXXXXX")
  trap 'rm -rf "$work"' RETURN
  (cd "$work" && download_source "$name=$version")
  rm -rf "$target"
  # The folder holds this one package's files, so its one .dsc is the one.
  dpkg-source --no-copy -x "$work"/*.dsc "$work/unpacked" >&2
  touch "$work/unpacked/.morvane-complete"
  mv "$work/unpacked" "$target"
  echo "$target"
}

if [ $# -eq 0 ]; then
  echo "usage: $0 PACKAGE... (known: ${!versions[*]})" >&2
  exit 2
fi
mkdir -p "$deps_dir"
for name in "$@"; do
  version=${versions[$name]:-}
  if [ -z "$version" ]; then
    echo "deps.sh: no version set for $name" >&2
    exit 2
  fi
  echo "$name=$(unpack "$name" "$version")"
done
