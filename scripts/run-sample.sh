#!/usr/bin/env bash
# Builds Rowlink and converts the shipped sample samples/clubs.txt (people
# and the clubs they spend hours in) into a 2-mode network file.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/build.sh --target rowlink build
mkdir -p build/samples
output="$PWD/build/samples/clubs.net"
build/shell/rowlink samples/clubs.txt "$output" semicolon 1 2 3 1 2 1
echo "Network file written to $output:"
cat "$output"
