#include "engine/reading/name_batch.h"

#include "engine/keyed_hash.h"

namespace rowlink {
namespace {

using name_words::FoldTail;
using name_words::FoldWord;
using name_words::Load64;

// One set of keys for the whole run, so that every batch's hashes place
// its names in every registry alike.
const KeyedHash& HashOfThisRun() {
  static const KeyedHash hash = KeyedHash::Drawn();
  return hash;
}

// Where a name's hash starts: a key and the name's length. Up to 255, the
// length lands in the top byte, which the second word of a short name leaves
// 0, so that the names "A" and "A\0" (its words equal) start apart.
uint64_t Start(const KeyedHash& hash, size_t length) {
  const uint64_t n = length;
  return hash.Start(n << 56 | n >> 8);
}

}  // namespace

uint32_t NameBatch::Add(std::string_view name) {
  static_assert(sizeof(uint64_t) * 2 == kInlineLength + 1);
  const KeyedHash& hash = HashOfThisRun();
  Key& key = keys_.emplace_back();
  key.length = static_cast<uint32_t>(name.size());
  uint64_t state = Start(hash, name.size());
  const char* in = name.data();
  if (name.size() <= kInlineLength) {
    const size_t first = name.size() < 8 ? name.size() : 8;
    key.words[0] = FoldTail(in, first);
    key.words[1] = FoldTail(in + first, name.size() - first);
    key.hash = static_cast<uint32_t>(hash.Finish(state, key.words[0], key.words[1]));
    return static_cast<uint32_t>(keys_.size() - 1);
  }
  // A long name: one product per 16 bytes, each taking the one before it,
  // and the last 0 to 15 bytes as a short name is hashed.
  key.words[0] = reinterpret_cast<uintptr_t>(in);
  key.words[1] = 0;
  size_t left = name.size();
  for (; left >= 16; left -= 16, in += 16) {
    state = hash.Step(state, FoldWord(Load64(in)), FoldWord(Load64(in + 8)));
  }
  const size_t first = left < 8 ? left : 8;
  key.hash = static_cast<uint32_t>(
      hash.Finish(state, FoldTail(in, first), FoldTail(in + first, left - first)));
  return static_cast<uint32_t>(keys_.size() - 1);
}

}  // namespace rowlink
