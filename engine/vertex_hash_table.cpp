#include "engine/vertex_hash_table.h"

#include <cstring>

#include "engine/text.h"

namespace rowlink {
namespace {

constexpr size_t kInitialSlots = 1024;
constexpr size_t kChunkSize = 1 << 20;

uint64_t Load64(const char* p) {
  uint64_t value;
  std::memcpy(&value, p, sizeof value);
  return value;
}

// Folds the bytes a to z of eight bytes at once to A to Z.
uint64_t FoldWord(uint64_t word) {
  constexpr uint64_t kOnes = 0x0101010101010101ull;
  constexpr uint64_t kHigh = 0x8080808080808080ull;
  const uint64_t low7 = word & ~kHigh;
  const uint64_t at_least_a = low7 + (0x80 - 'a') * kOnes;      // high bit: byte >= 'a'
  const uint64_t above_z = low7 + (0x80 - 'z' - 1) * kOnes;     // high bit: byte > 'z'
  const uint64_t is_lower = at_least_a & ~above_z & ~word & kHigh;
  return word ^ (is_lower >> 2);  // 0x80 >> 2 is the case bit 0x20
}

// The `count` (at most 8) bytes at `p`, zero-padded, without a call: two
// overlapping loads cover 4 to 8 bytes, three single bytes cover 1 to 3.
uint64_t LoadTail(const char* p, size_t count) {
  if (count >= 4) {
    uint32_t low, high;
    std::memcpy(&low, p, 4);
    std::memcpy(&high, p + count - 4, 4);
    return low | (static_cast<uint64_t>(high) << (8 * (count - 4)));
  }
  if (count == 0) return 0;
  const auto byte = [p](size_t i) { return static_cast<uint64_t>(static_cast<unsigned char>(p[i])); };
  return byte(0) | (byte(count / 2) << (8 * (count / 2))) | (byte(count - 1) << (8 * (count - 1)));
}

uint64_t FoldTail(const char* p, size_t count) { return FoldWord(LoadTail(p, count)); }

// One multiply-xorshift round per word: the multiply carries every input
// bit upward, the shift brings the high bits back down, so that a difference
// anywhere in a name reaches the low bits that pick the slot.
uint64_t Round(uint64_t h, uint64_t word) {
  h = (h ^ word) * 0xbf58476d1ce4e5b9ull;
  return h ^ (h >> 29);
}

uint32_t Finish(uint64_t h) {
  h *= 0x94d049bb133111ebull;
  return static_cast<uint32_t>(h ^ (h >> 32));
}

size_t StoredLength(const char* stored) {
  size_t length;
  std::memcpy(&length, stored, sizeof length);
  return length;
}

}  // namespace

VertexHashTable::VertexHashTable()
    : slot_block_(kInitialSlots * sizeof(Slot)),
      slots_(Slots()),
      slot_count_(kInitialSlots),
      mask_(kInitialSlots - 1) {}

uint32_t VertexHashTable::NameBatch::Add(std::string_view name) {
  static_assert(sizeof(uint64_t) * 2 == kInlineLength + 1);
  Key& key = keys_.emplace_back();
  key.length = static_cast<uint32_t>(name.size());
  uint64_t h = 0x9e3779b97f4a7c15ull ^ name.size();
  const char* in = name.data();
  if (name.size() <= kInlineLength) {
    const size_t first = name.size() < 8 ? name.size() : 8;
    key.words[0] = FoldTail(in, first);
    key.words[1] = FoldTail(in + first, name.size() - first);
    h = Round(h, key.words[0]);
    if (name.size() > 8) h = Round(h, key.words[1]);
    key.hash = Finish(h);
    return static_cast<uint32_t>(keys_.size() - 1);
  }
  key.words[0] = long_names_.size();
  long_names_.resize(long_names_.size() + name.size());
  char* out = long_names_.data() + key.words[0];
  size_t left = name.size();
  for (; left >= 8; left -= 8, in += 8, out += 8) {
    const uint64_t word = FoldWord(Load64(in));
    std::memcpy(out, &word, sizeof word);
    h = Round(h, word);
  }
  if (left > 0) {
    const uint64_t word = FoldTail(in, left);
    for (size_t i = 0; i < left; ++i) out[i] = static_cast<char>(word >> (8 * i));
    h = Round(h, word);
  }
  key.hash = Finish(h);
  return static_cast<uint32_t>(keys_.size() - 1);
}

bool VertexHashTable::MatchesLong(const Slot& slot, const Key& key, const NameBatch& batch) {
  const char* stored = reinterpret_cast<const char*>(slot.words[0]);
  return StoredLength(stored) == key.length &&
         std::memcmp(stored + sizeof(size_t), batch.long_names_.data() + key.words[0],
                     key.length) == 0;
}

VertexHashTable::Entry VertexHashTable::Probe(const Key& key, const NameBatch& batch) {
  for (size_t i = key.hash & mask_;; i = (i + 1) & mask_) {
    Slot& slot = slots_[i];
    if (slot.number == 0) {
      Store(slot, key, batch);
      const int32_t number = slot.number;
      if (static_cast<size_t>(size_) * 10 > slot_count_ * 7) Grow();
      return Entry{number, true};
    }
    if (Matches(slot, key, batch)) return Entry{slot.number, false};
  }
}

VertexHashTable::Entry VertexHashTable::FindOrAdd(std::string_view name) {
  single_.Clear();
  return FindOrAdd(single_, single_.Add(name));
}

void VertexHashTable::Store(Slot& slot, const Key& key, const NameBatch& batch) {
  slot.hash = key.hash;
  slot.number = ++size_;
  if (key.length <= kInlineLength) {
    slot.words[0] = key.words[0];
    slot.words[1] = key.words[1] | (static_cast<uint64_t>(key.length) << 56);
    return;
  }
  const size_t need = sizeof(size_t) + key.length;
  char* place;
  if (need > kChunkSize / 4) {
    // A long name gets a chunk of its own, so the current chunk's rest is
    // not wasted.
    chunks_.push_back(std::make_unique_for_overwrite<char[]>(need));
    place = chunks_.back().get();
  } else {
    if (need > chunk_left_) {
      chunks_.push_back(std::make_unique_for_overwrite<char[]>(kChunkSize));
      chunk_next_ = chunks_.back().get();
      chunk_left_ = kChunkSize;
    }
    place = chunk_next_;
    chunk_next_ += need;
    chunk_left_ -= need;
  }
  const size_t length = key.length;
  std::memcpy(place, &length, sizeof length);
  std::memcpy(place + sizeof length, batch.long_names_.data() + key.words[0], key.length);
  slot.words[0] = reinterpret_cast<uintptr_t>(place);
  slot.words[1] = static_cast<uint64_t>(kLongName) << 56;
}

void VertexHashTable::Grow() {
  HugeBlock old_block = std::move(slot_block_);
  const Slot* const old = reinterpret_cast<const Slot*>(old_block.Data());
  const size_t old_count = slot_count_;
  slot_count_ *= 2;
  mask_ = slot_count_ - 1;
  slot_block_ = HugeBlock(slot_count_ * sizeof(Slot));
  slots_ = Slots();
  for (size_t n = 0; n < old_count; ++n) {
    const Slot& slot = old[n];
    if (slot.number == 0) continue;
    size_t i = slot.hash & mask_;
    while (slots_[i].number != 0) i = (i + 1) & mask_;
    slots_[i] = slot;
  }
}

}  // namespace rowlink
