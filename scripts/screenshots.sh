#!/usr/bin/env bash
# Opens Rowlink's windows under a virtual X display, picks samples/clubs.txt
# as the input, runs the conversion, and saves a PNG of each window and of
# the whole screen in build/screenshots/.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/build.sh --target rowlink-screenshots build
mkdir -p build/screenshots
cp samples/clubs.txt build/screenshots/
xvfb-run -a -s "-screen 0 1280x800x24 -dpi 96" \
  build/ui/qt/rowlink-screenshots build/screenshots/clubs.txt build/screenshots
ls build/screenshots/*.png
