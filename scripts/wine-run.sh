#!/usr/bin/env bash
# Runs a Windows program under Wine, in a Wine prefix of the project's own (created on first
# use), without Wine's debug chatter; the cross build runs its tests through this.
# "--prepare" only creates the prefix; "--kill" ends whatever still runs in it.
set -euo pipefail
cache=${MORVANE_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/morvane}
export WINEPREFIX=${MORVANE_WINEPREFIX:-$cache/wine}
export WINEARCH=win64
export WINEDEBUG=-all
# No installer dialogs for Mono and Gecko, which nothing here needs.
export WINEDLLOVERRIDES="mscoree,mshtml=${WINEDLLOVERRIDES:+;$WINEDLLOVERRIDES}"
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  mkdir -p "$WINEPREFIX"
  wineboot -i >/dev/null 2>&1 || true
  wineserver -w || true
fi
if [ "${1:-}" = "--prepare" ]; then exit 0; fi
# Ends every program still running in the prefix.
if [ "${1:-}" = "--kill" ]; then exec wineserver -k; fi
exec wine "$@"
