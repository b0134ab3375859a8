#!/usr/bin/env bash
# Builds Rowlink with its tests and runs them all.
#   scripts/test.sh             the normal build, in build/
#   scripts/test.sh --sanitize  the batch-only build (no Qt) with AddressSanitizer and
#                               UBSan, in build-sanitize/
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${1:-}" = "--sanitize" ]; then
  build_dir=build-sanitize
  bash scripts/build.sh "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DROWLINK_SANITIZE=ON -DROWLINK_BUILD_GUI=OFF \
    -DROWLINK_BUILD_TESTS=ON
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
else
  build_dir=build
  bash scripts/build.sh "$build_dir"
fi
ctest --test-dir "$build_dir" --output-on-failure -j "$(nproc)"
