#!/usr/bin/env bash
# Builds the libFuzzer targets with clang, AddressSanitizer and UBSan, and
# runs each for a while, starting from its seed corpus in fuzz/corpus/.
#   scripts/fuzz.sh [SECONDS]      seconds per target, 60 unless given
# A crash stops the run with a failure; libFuzzer saves the input as
# build-fuzz/crash-*. Fix the fault and add that input to the target's
# corpus folder, where every later run replays it.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"

# clang and its sanitizer and fuzzer runtime, both of Debian's default version.
bash scripts/setup.sh clang libclang-rt-dev

CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DROWLINK_FUZZ=ON -DROWLINK_SANITIZE=ON -DROWLINK_BUILD_GUI=OFF -DROWLINK_BUILD_TESTS=OFF >/dev/null
cmake --build build-fuzz --target split_line_fuzzer whole_number_fuzzer conversion_fuzzer

# The conversion target writes files at every run; memory is faster than disk.
[ -d /dev/shm ] && [ -w /dev/shm ] && export TMPDIR=/dev/shm
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
for target in split_line whole_number conversion; do
  # New inputs go to a folder of the build; the seeds in the tree stay as they are.
  work="build-fuzz/corpus-$target"
  mkdir -p "$work"
  echo "Fuzzing $target for $seconds s"
  (cd build-fuzz && "fuzz/${target}_fuzzer" -max_total_time="$seconds" -max_len=4096 \
     -print_final_stats=1 "corpus-$target" "../fuzz/corpus/$target" 2>&1 | tail -n 12)
done
