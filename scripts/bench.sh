#!/usr/bin/env bash
# Builds Rowlink and runs its benchmark: generated edge lists converted in
# process and by the program, timed against copying the same file.
#   scripts/bench.sh           the full workloads (about 2 GB of disk, a few minutes)
#   scripts/bench.sh --smoke   tiny sizes, to show that the benchmark works
#   scripts/bench.sh --only 2  the workloads whose names start with "2"; "users" for
#                              the comparison with an awk and a Python script alone
#   scripts/bench.sh --reuse build ...   with the benchmark of an existing build
set -euo pipefail
cd "$(dirname "$0")/.."

# mawk and Python run the same conversions, for comparison.
bash scripts/setup.sh mawk python3
build_dir=build-bench
if [ "${1:-}" = "--reuse" ]; then
  # A Linux build that is already configured (CI: the tests' build/), whose
  # benchmark and program are brought up to date as they are.
  build_dir=$2
  shift 2
  cmake --build "$build_dir" --target rowlink-bench rowlink
else
  # The batch program without the window: a batch run never loads the
  # window, and the build is shorter without it.
  bash scripts/build.sh "$build_dir" -DROWLINK_BUILD_TESTS=OFF -DROWLINK_BUILD_GUI=OFF
fi
echo "Machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //')"
"$build_dir/bench/rowlink-bench" --dir "$build_dir/bench-data" "$@"
