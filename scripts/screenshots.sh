#!/usr/bin/env bash
# Opens Rowlink's windows under a virtual X display, picks samples/clubs.txt
# as the input, runs the conversion, and saves a PNG of each window and of
# the whole screen, then one of the main window with tools/clubs-export.csv,
# a spreadsheet's CSV file, picked in the spreadsheet CSV reading; then the
# main window and the Report of tools/clubs-unicode.txt, a UTF-16 export,
# picked, and of a run that a quote left open stops. On Linux also the
# screen of the program started with the sample, under a window manager:
#   scripts/screenshots.sh            the Linux (Qt) windows, in build/screenshots/
#   scripts/screenshots.sh --windows  the Windows windows of both widths, under
#                                     the project's Wine, in build-win64/screenshots/
#                                     and build-win32/screenshots/
#   scripts/screenshots.sh --windows FOLDER64 FOLDER32
#                                     the same from Windows builds in other folders
#                                     (configured by the presets win64 and win32),
#                                     into FOLDER64/screenshots/ and FOLDER32/screenshots/
# On Windows also the screen of the program started with the sample, and the
# message boxes of a batch run without a console: a warning's and an account's.
set -euo pipefail
cd "$(dirname "$0")/.."

display=(xvfb-run -a -s "-screen 0 1280x800x24 -dpi 96")

if [ "${1:-}" != "--windows" ]; then
  bash scripts/build.sh --target rowlink-screenshots build
  # A window manager frames the windows for the picture of a start with a
  # file, where the Report window must go below the main window's frame.
  bash scripts/setup.sh openbox
  mkdir -p build/screenshots
  cp samples/clubs.txt build/screenshots/clubs.txt
  cp tools/clubs-export.csv build/screenshots/clubs-export.csv
  cp tools/clubs-unicode.txt build/screenshots/clubs-unicode.txt
  printf 'person;club;hours\nann;"chess;2\nbob;golf;1\n' >build/screenshots/open-quote.csv
  "${display[@]}" build/tools/rowlink-screenshots build/screenshots/clubs.txt build/screenshots \
    build/screenshots/clubs-export.csv build/screenshots/clubs-unicode.txt \
    build/screenshots/open-quote.csv
  "${display[@]}" bash -c 'openbox >/dev/null 2>&1 & manager=$!; sleep 1
    build/tools/rowlink-screenshots --start-with build/screenshots/clubs.txt build/screenshots
    status=$?; kill $manager; exit $status'
  ls build/screenshots/*.png
  exit 0
fi

# The Windows builds as their presets configure them (CMakePresets.json,
# as scripts/test-builds.sh does), with the same Wine; only the screenshot
# tool is built.
bash scripts/setup.sh g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix wine wine64 wine32:i386 \
  python3
# ROWLINK_WINE_DIR names another checkout's Wine (made by scripts/wine/setup.sh),
# whose server is left running, as others may use it.
wine_dir="${ROWLINK_WINE_DIR:-$PWD/build-wine/wine}"
bash scripts/wine/setup.sh "$wine_dir"
"$wine_dir/wineserver" -p >/dev/null 2>&1 </dev/null || true
[ -n "${ROWLINK_WINE_DIR:-}" ] || trap '"$wine_dir/wineserver" -k >/dev/null 2>&1 || true' EXIT
folders=(build-win64 build-win32)
[ $# -lt 3 ] || folders=("$2" "$3")
for width in 64 32; do
  dir=${folders[0]}
  [ $width = 64 ] || dir=${folders[1]}
  cmake --preset win$width -B "$dir" -DROWLINK_WINE="$wine_dir/wine$width" >/dev/null
  cmake --build "$dir" --target rowlink-screenshots
  # The input goes where a Windows user keeps documents, so the pictures
  # show a Windows path.
  documents="$wine_dir/prefix/drive_c/users/Public/Documents/Rowlink"
  rm -rf "$dir/screenshots" "$documents"
  mkdir -p "$dir/screenshots"
  printf 'person;club;hours\r\nann;"chess;2\r\nbob;golf;1\r\n' >"build-wine-open-quote.csv"
  "${display[@]}" timeout 300 "$wine_dir/wine$width" "$dir/tools/rowlink-screenshots.exe" \
    samples/clubs.txt 'C:\users\Public\Documents\Rowlink' tools/clubs-export.csv \
    tools/clubs-unicode.txt build-wine-open-quote.csv </dev/null
  rm -f build-wine-open-quote.csv
  windows_documents='C:\users\Public\Documents\Rowlink'
  "${display[@]}" timeout 300 "$wine_dir/wine$width" "$dir/tools/rowlink-screenshots.exe" \
    --start-with samples/clubs.txt "$windows_documents\start" </dev/null
  mv "$documents/start/start-with-file.bmp" "$documents/"
  # The batch program without a console: a warning's box, and an account's.
  "${display[@]}" timeout 300 "$wine_dir/wine$width" "$dir/tools/rowlink-screenshots.exe" \
    --batch "$windows_documents" batch-warning "$windows_documents\clubs-unicode.txt" \
    "$windows_documents\unicode.net" tab 1 2 0 1 2 1 </dev/null
  "${display[@]}" timeout 300 "$wine_dir/wine$width" "$dir/tools/rowlink-screenshots.exe" \
    --batch "$windows_documents" batch-account --summary "$windows_documents\clubs.txt" \
    "$windows_documents\clubs.net" semicolon 1 2 3 1 2 1 </dev/null
  python3 tools/bmp_to_png.py "$documents"/*.bmp
  mv "$documents"/*.png "$dir/screenshots/"
  rm -rf "$documents"
  ls "$dir"/screenshots/*.png
done
