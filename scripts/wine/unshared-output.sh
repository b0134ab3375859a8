#!/bin/sh
# Runs a Windows program under the Wine that $1 names, as CMake starts the
# Windows builds' tests:
#   unshared-output.sh WINE PROGRAM [ARGUMENT...]
# The program writes to files, which are copied to this script's own output
# when it has ended. Wine starts processes of its own, the desktop's
# explorer.exe for the first program that opens a window among them; they
# inherit the output of the program that started them and can outlive it
# by minutes, so a reader of that output (ctest, a test listing at build
# time) would wait for them rather than for the program.
wine=$1
shift
dir=$(mktemp -d) || exit 1
"$wine" "$@" </dev/null >"$dir/out" 2>"$dir/err"
status=$?
cat "$dir/out"
cat "$dir/err" >&2
rm -rf "$dir"
exit $status
