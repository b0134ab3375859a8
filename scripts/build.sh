#!/usr/bin/env bash
# Builds Rowlink into build/ (or the folder given as $1), installing what the
# build needs first. Extra arguments go to CMake.
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir="${1:-build}"
shift || true
bash scripts/setup.sh
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
cmake --build "$build_dir"
