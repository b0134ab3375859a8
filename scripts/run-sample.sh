#!/usr/bin/env bash
# Builds Rowlink and converts the shipped sample samples/clubs.txt (people
# and the clubs they spend hours in) into a 2-mode network file.
# -j N (or -jN) builds N at a time, for a machine shared with others;
# without it CMAKE_BUILD_PARALLEL_LEVEL counts, as cmake's own builds take it.
set -euo pipefail
cd "$(dirname "$0")/.."

case ${1:-} in
  -j) export CMAKE_BUILD_PARALLEL_LEVEL=${2:?usage: $0 [-j N]} ;;
  -j*) export CMAKE_BUILD_PARALLEL_LEVEL=${1#-j} ;;
  "") ;;
  *) echo "usage: $0 [-j N]" >&2; exit 2 ;;
esac

bash scripts/build.sh --target rowlink build
mkdir -p build/samples
output="$PWD/build/samples/clubs.net"
build/shell/rowlink samples/clubs.txt "$output" semicolon 1 2 3 1 2 1
echo "Network file written to $output:"
cat "$output"
