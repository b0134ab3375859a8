#!/usr/bin/env bash
# Builds Rowlink, installing what the build needs first:
#   scripts/build.sh [--target NAME]... [FOLDER [CMAKE_ARGUMENT...]]
#   scripts/build.sh [--target NAME]... --preset NAME [CMAKE_ARGUMENT...]
# FOLDER is build/ unless given; the CMake arguments configure it. With
# --preset, the build is the one that preset of CMakePresets.json
# describes, in its folder. Without --target everything is built. The
# README's commands all share build/ in one configuration (the default
# one), each building what it needs, so that none of them undoes another's.
set -euo pipefail
cd "$(dirname "$0")/.."

targets=()
while [ "${1:-}" = "--target" ]; do
  targets+=(--target "$2")
  shift 2
done
if [ "${1:-}" = "--preset" ]; then
  configure=(--preset "$2")
  build=(--preset "$2")
  shift 2
else
  build_dir="${1:-build}"
  shift || true
  configure=(-S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release)
  build=("$build_dir")
fi
bash scripts/setup.sh
cmake "${configure[@]}" "$@" >/dev/null
cmake --build "${build[@]}" "${targets[@]}"
