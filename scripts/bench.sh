#!/usr/bin/env bash
# Builds Rowlink and runs its benchmark: generated edge lists converted in
# process and by the program, timed against copying the same file.
#   scripts/bench.sh           the full workloads (about 2 GB of disk, a few minutes)
#   scripts/bench.sh --smoke   tiny sizes, to show that the benchmark works
#   scripts/bench.sh --only 2  the workloads whose names start with "2"; "users" for
#                              the comparison with an awk and a Python script alone
set -euo pipefail
cd "$(dirname "$0")/.."

# mawk and Python run the same conversions, for comparison.
bash scripts/setup.sh mawk python3
# The batch program without the window: a batch run never loads the window,
# and the build is shorter without it.
bash scripts/build.sh build-bench -DROWLINK_BUILD_TESTS=OFF -DROWLINK_BUILD_GUI=OFF
echo "Machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //')"
build-bench/bench/rowlink-bench --dir build-bench/data "$@"
