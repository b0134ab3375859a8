#!/usr/bin/env bash
# Builds Rowlink with its tests and runs them all.
#   scripts/test.sh             the normal build, in build/
#   scripts/test.sh --sanitize  the batch-only build (no Qt) with AddressSanitizer and
#                               UBSan, in build-sanitize/
#   scripts/test.sh --threads   the engine's tests only, built by clang with
#                               ThreadSanitizer, in build-tsan/
# -j N (or -jN), with any of them, builds and tests N at a time, for a
# machine shared with others; without it CMAKE_BUILD_PARALLEL_LEVEL counts,
# as cmake's own builds take it, and else the processors.
set -euo pipefail
cd "$(dirname "$0")/.."

mode=()
while [ $# -gt 0 ]; do
  case $1 in
    -j) jobs=${2:?usage: $0 [--sanitize|--threads] [-j N]}; shift 2 ;;
    -j*) jobs=${1#-j}; shift ;;
    *) mode+=("$1"); shift ;;
  esac
done
set -- "${mode[@]+"${mode[@]}"}"
jobs=${jobs:-${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}}
[[ $jobs =~ ^[1-9][0-9]*$ ]] || { echo "$0: -j takes a number of jobs, not '$jobs'" >&2; exit 2; }
export CMAKE_BUILD_PARALLEL_LEVEL=$jobs

if [ "${1:-}" = "--sanitize" ]; then
  build_dir=build-sanitize  # the preset's folder
  bash scripts/build.sh --preset sanitize
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
elif [ "${1:-}" = "--threads" ]; then
  # clang and its sanitizer runtime, as for the fuzzers; the preset builds
  # with clang. Only the engine's test program is built, so ctest finds
  # only its tests.
  bash scripts/setup.sh clang libclang-rt-dev
  build_dir=build-tsan  # the preset's folder
  bash scripts/build.sh --target engine_tests --preset threads
  export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
  ctest --test-dir "$build_dir" --output-on-failure -j "$jobs" --exclude-regex '_NOT_BUILT$'
  exit 0
else
  build_dir=build
  bash scripts/build.sh "$build_dir"
fi
ctest --test-dir "$build_dir" --output-on-failure -j "$jobs"
