#!/usr/bin/env bash
# Builds and tests every build this machine can make, and shows that they
# give the same network file bytes for the same input and parameters:
#   the normal 64-bit build (scripts/test.sh), and
#   a 32-bit build of the engine, the batch program and their tests (-m32).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/test.sh

bash scripts/setup.sh
if ! dpkg-query -W -f='${Status}' g++-multilib 2>/dev/null | grep -q 'install ok installed'; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends g++-multilib
fi
# GoogleTest is built from Debian's sources, as its installed library is 64-bit.
cmake -S . -B build-32 -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS=-m32 -DCMAKE_C_FLAGS=-m32 \
  -DROWLINK_BUILD_GUI=OFF -DROWLINK_GTEST_SOURCE=/usr/src/googletest >/dev/null
cmake --build build-32
ctest --test-dir build-32 --output-on-failure -j "$(nproc)"

# The same inputs and parameters through both programs, byte for byte.
work=build-32/compare
rm -rf "$work"
mkdir -p "$work"
cp samples/clubs.csv samples/compare/* "$work"/
build/bench/rowlink-generate --rows 200000 --names 20000 "$work/many.csv" 2>/dev/null
build/bench/rowlink-generate --rows 100000 --names 5000 --tab --two-mode --info "$work/tabs.csv" 2>/dev/null
cases=(
  "clubs.csv semicolon 1 2 3 1 2 1"
  "clubs.csv semicolon 2 1 0 0 1 0"
  "many.csv comma 1 2 3 1 1 1"
  "many.csv comma 2 1 -1 5 2 2"
  "tabs.csv tab 1 2 3 1 2 1"
  "tabs.csv tab 4 5 0 1 1 0"
  "bytes.txt blank 1 2 3 0 1 1"
  "bytes.txt semicolon 1 3 2 0 2 1"
)
status=0
for case in "${cases[@]}"; do
  read -r input rest <<<"$case"
  # shellcheck disable=SC2086
  build/shell/rowlink "$work/$input" "$work/64.net" $rest 2>/dev/null
  # shellcheck disable=SC2086
  build-32/shell/rowlink "$work/$input" "$work/32.net" $rest 2>/dev/null
  if cmp -s "$work/64.net" "$work/32.net"; then
    echo "same bytes: $case"
  else
    echo "DIFFERENT: $case"
    status=1
  fi
done
exit $status
