#!/usr/bin/env bash
# The text reading, byte for byte, against an earlier version of the engine:
# every input of the conversion fuzzer's corpus (the seeds in
# fuzz/corpus/conversion/ and what fuzzing added in build-fuzz/) is run
# through the text reading by both engines, and any run whose outcome or
# network differs is shown.
#   fuzz/compare-text-reading.sh [COMMIT]   the earlier version (default HEAD)
# The builds are in build-text-reading/, without sanitizers.
set -euo pipefail
cd "$(dirname "$0")/.."
commit="${1:-HEAD}"
hash=$(git rev-parse --verify "$commit^{commit}")
work="$PWD/build-text-reading"
rm -rf "$work/out-reference" "$work/out-current"
mkdir -p "$work/out-reference" "$work/out-current"
# A source tree and a build for each earlier version: the archive's files
# carry the commit's time, older than any build of another version.
reference="$work/reference-$hash"
if [ ! -d "$reference" ]; then
  mkdir -p "$reference.part"
  git archive "$hash" | tar -x -C "$reference.part"
  mv "$reference.part" "$reference"
fi

build_replay() {  # SOURCE_TREE BUILD_FOLDER
  cmake -S "$1" -B "$2" -G Ninja -DCMAKE_BUILD_TYPE=Release -DROWLINK_BUILD_GUI=OFF \
    -DROWLINK_BUILD_TESTS=OFF >/dev/null
  cmake --build "$2" -j4 --target rowlink_engine >/dev/null
  g++ -std=c++20 -O1 -I"$1" -I"$PWD" fuzz/text_reading_replay.cpp "$2/engine/librowlink_engine.a" \
    -lpthread -o "$2/text_reading_replay"
}
build_replay "$reference" "$reference/build"
build_replay "$PWD" "$work/build-current"

# A copy of the corpus, which a fuzzer running meanwhile may change.
rm -rf "$work/inputs"
mkdir -p "$work/inputs"
cp fuzz/corpus/conversion/* "$work/inputs/"
[ -d build-fuzz/corpus-conversion ] && find build-fuzz/corpus-conversion -type f -exec cp {} "$work/inputs/" \; 2>/dev/null || true  # files it drops meanwhile
inputs=("$work"/inputs/*)
"$reference/build/text_reading_replay" "$work/out-reference" "${inputs[@]}"
"$work/build-current/text_reading_replay" "$work/out-current" "${inputs[@]}"
if diff -r "$work/out-reference" "$work/out-current" >"$work/diff.txt"; then
  echo "text reading unchanged since $commit on ${#inputs[@]} inputs"
else
  echo "text reading changed since $commit:"
  head -n 100 "$work/diff.txt"
  exit 1
fi
