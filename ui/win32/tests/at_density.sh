#!/bin/sh
# Runs a Windows test program under Wine at a screen density of DPI pixels
# per inch, on a virtual X display of its own of WIDTHxHEIGHT pixels:
#   at_density.sh WINE DPI WIDTHxHEIGHT PROGRAM [ARGUMENT...]
# Wine takes the density from its prefix's registry (LogPixels), as each
# program starts; every Wine program started meanwhile sees it too, so the
# tests that use this script run alone (RUN_SERIAL). The value that stood
# before is set back afterwards. Without xvfb-run it ends with 77, which the
# tests take as skipped.
wine=$1 dpi=$2 size=$3
shift 3
command -v xvfb-run >/dev/null 2>&1 || { echo "xvfb-run is missing: skipped" >&2; exit 77; }
here=$(dirname "$0")
key='HKCU\Control Panel\Desktop'
reg() { sh "$here/../../../scripts/wine/unshared-output.sh" "$wine" reg "$@"; }
before=$(reg query "$key" /v LogPixels 2>/dev/null | awk '$1 == "LogPixels" { print $3 }')
# Wine's running server keeps the screen of the display it first drew on:
# the run gets a server of its own, and the next tests one started afresh
# (one program alone first, as scripts/test-builds.sh starts them).
server="$(dirname "$wine")/wineserver"
fresh_server() {
  "$server" -k >/dev/null 2>&1
  "$server" -w >/dev/null 2>&1
}
restore() {
  fresh_server
  if [ -n "$before" ]; then
    reg add "$key" /v LogPixels /t REG_DWORD /d "$((before))" /f >/dev/null
  else
    reg delete "$key" /v LogPixels /f >/dev/null 2>&1
  fi
  fresh_server
  "$server" -p >/dev/null 2>&1 </dev/null
  reg query "$key" >/dev/null 2>&1
}
trap restore EXIT
trap 'exit 1' INT TERM
fresh_server
reg add "$key" /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null || exit 1
fresh_server
xvfb-run -a -s "-screen 0 ${size}x24 -dpi $dpi" \
  sh "$here/../../../scripts/wine/unshared-output.sh" "$wine" "$@"
