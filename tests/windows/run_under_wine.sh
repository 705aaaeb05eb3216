#!/usr/bin/env bash
# Runs a Windows test program under wine in a throw-away prefix (its registry is the test's to change),
# passing the arguments whose UTF-8 reading the program checks. Usage: run_under_wine.sh WINE PROGRAM.exe
set -euo pipefail
wine=$1
program=$2
# Wine turns the Unix arguments into the Windows command line through the locale's character set.
export LC_ALL=C.UTF-8 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
WINEPREFIX=$(mktemp -d)
export WINEPREFIX
wineserver=$(dirname "$wine")/wineserver
cleanup() {
  "$wineserver" -k >/dev/null 2>&1 || true
  rm -rf "$WINEPREFIX"
}
trap cleanup EXIT

started=$(date +%s%N)
# No display: wine must not try to open windows on one.
env -u DISPLAY -u WAYLAND_DISPLAY "$wine" wineboot --init >/dev/null 2>&1
# Windows without a screen: wine's null display driver, taken up once the server restarts.
"$wine" reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null 2>&1
"$wineserver" -k >/dev/null 2>&1 || true
booted=$(date +%s%N)
status=0
env -u DISPLAY -u WAYLAND_DISPLAY "$wine" "$program" --expect-arguments "Crème brûlée" "" "deux mots" fin || status=$?
finished=$(date +%s%N)
echo "wine prefix $(( (booted - started) / 1000000 )) ms, checks $(( (finished - booted) / 1000000 )) ms"
exit $status
