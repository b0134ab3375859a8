#!/usr/bin/env bash
# Builds Rowlink, installing what the build needs first:
#   scripts/build.sh [--target NAME]... [FOLDER [CMAKE_ARGUMENT...]]
# FOLDER is build/ unless given; the CMake arguments configure it. Without
# --target everything is built. The README's commands all share build/ in
# one configuration (the default one), each building what it needs, so that
# none of them undoes another's.
set -euo pipefail
cd "$(dirname "$0")/.."

targets=()
while [ "${1:-}" = "--target" ]; do
  targets+=(--target "$2")
  shift 2
done
build_dir="${1:-build}"
shift || true
bash scripts/setup.sh
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
cmake --build "$build_dir" "${targets[@]}"
