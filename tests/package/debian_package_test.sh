#!/usr/bin/env bash
# The Debian package as a user gets it: installed with apt-get, the desktop then knows a
# RenLib library (by its name and by its first bytes) and a Yixin database, opens both with
# Morvane, the installed programs run, and apt-get remove takes every file back out.
#
# usage: debian_package_test.sh DIST_FOLDER VERSION_FILE SAMPLES_FOLDER
# Installing needs root and apt (CI runs as root); the test skips (status 77) without them,
# before scripts/package.sh has built the package, and where Morvane is installed already,
# which it would otherwise remove.
set -uo pipefail
dist=$1
version=$(cat "$2")
samples=$3
skip() { echo "SKIPPED: $*"; exit 77; }
[ "$(id -u)" -eq 0 ] || skip "installing a package needs root"
command -v apt-get >/dev/null || skip "no apt-get on this machine"
deb=$(realpath -m "$dist/morvane_${version}_amd64.deb")
[ -f "$deb" ] || skip "no $deb: scripts/package.sh builds it"
if dpkg-query -W -f='${Status}' morvane 2>/dev/null | grep -q "ok installed"; then
  skip "the morvane package is installed on this machine already"
fi

work=$(mktemp -d)
installed=false
cleanup() {
  if $installed; then apt-get remove -y morvane >/dev/null 2>&1; fi
  rm -rf "$work"
}
trap cleanup EXIT
export DEBIAN_FRONTEND=noninteractive
status=0
fail() { echo "FAIL: $*"; status=1; }
expect() {  # expect WHAT EXPECTED COMMAND...
  local what=$1 expected=$2 got
  shift 2
  got=$("$@" 2>&1)
  [ "$got" = "$expected" ] || fail "$what: got '$got', expected '$expected'"
}
# Without a desktop session xdg-mime asks file(1), which knows nothing of shared-mime-info;
# a GNOME session asks GIO, which reads the MIME database as file managers do.
filetype() { XDG_CURRENT_DESKTOP=GNOME xdg-mime query filetype "$1"; }

# A real library when the samples are there; its header otherwise.
if [ -f "$samples/D4.lib" ]; then
  cp "$samples/D4.lib" "$work/games.lib"
else
  printf '\377RenLib\377\003\000' > "$work/games.lib"
fi
cp "$work/games.lib" "$work/library"
printf '\002\000\000\000' > "$work/games.db"
# stdin from /dev/null: apt-get, hearing a terminal, could wait for an answer.
if ! apt-get install -y --no-install-recommends "$deb" </dev/null >"$work/install.log" 2>&1; then
  cat "$work/install.log"
  echo "FAIL: apt-get install $deb"
  exit 1
fi
installed=true

expect "type of a .lib" application/x-renlib filetype "$work/games.lib"
expect "type of a library without extension" application/x-renlib filetype "$work/library"
expect "type of a .db" application/x-yixin-db filetype "$work/games.db"
for type in application/x-renlib application/x-yixin-db; do
  expect "program for $type" morvane.desktop xdg-mime query default "$type"
done
expect "installed morvane-cli" "morvane-cli $version" /usr/bin/morvane-cli --version
expect "installed morvane, with no display" "Morvane $version" env -u DISPLAY -u WAYLAND_DISPLAY /usr/bin/morvane --version
for page in morvane morvane-cli; do
  man -w "$page" >/dev/null 2>&1 || fail "no manual page for $page"
done

files=$(dpkg-query -L morvane | while read -r path; do [ -d "$path" ] || echo "$path"; done)
if ! apt-get remove -y morvane </dev/null >"$work/remove.log" 2>&1; then
  cat "$work/remove.log"
  fail "apt-get remove morvane"
fi
installed=false
for path in $files; do
  [ ! -e "$path" ] || fail "$path is left after removal"
done
[ "$(filetype "$work/games.lib")" != application/x-renlib ] || fail "the MIME type outlived the package"
[ $status -eq 0 ] && echo "the package installs, is known to the desktop and is removed cleanly"
exit $status
