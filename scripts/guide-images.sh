#!/usr/bin/env bash
# Makes the user guide's pictures of the windows, small enough to ship:
#   scripts/guide-images.sh                   the Linux windows, from
#                                             scripts/screenshots.sh
#   scripts/guide-images.sh --windows FOLDER  the Windows windows, from
#                                             FOLDER/main-window.png,
#                                             report-window.png, info-window.png
# Each picture is reduced to a palette of 64 colours (pngquant) and written to
# docs/images/linux-main.png, linux-report.png, ... or windows-main.png, ...;
# the Linux main window reading a spreadsheet's CSV file becomes
# docs/images/spreadsheet-csv.png.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh pngquant
if [ "${1:-}" = "--windows" ]; then
  system=windows
  from=$2
else
  system=linux
  from=build/screenshots
  bash scripts/screenshots.sh
fi
mkdir -p docs/images
for window in main report info; do
  pngquant --force --strip --speed 1 --output "docs/images/$system-$window.png" 64 \
    "$from/$window-window.png"
done
if [ $system = linux ]; then
  pngquant --force --strip --speed 1 --output docs/images/spreadsheet-csv.png 64 \
    "$from/main-window-csv.png"
fi
ls -l docs/images/"$system"-*.png
