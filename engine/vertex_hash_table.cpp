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

// One multiply-xorshift round per word: the multiply carries every input
// bit upward, the shift brings the high bits back down, so that a difference
// anywhere in a name reaches the low bits that pick the slot.
uint64_t Round(uint64_t h, uint64_t word) {
  h = (h ^ word) * 0xbf58476d1ce4e5b9ull;
  return h ^ (h >> 29);
}

uint32_t Hash(std::string_view key) {
  uint64_t h = 0x9e3779b97f4a7c15ull ^ key.size();
  const char* p = key.data();
  size_t left = key.size();
  for (; left >= 8; left -= 8, p += 8) h = Round(h, Load64(p));
  if (left > 0) {
    uint64_t tail = 0;
    std::memcpy(&tail, p, left);
    h = Round(h, tail);
  }
  h *= 0x94d049bb133111ebull;
  return static_cast<uint32_t>(h ^ (h >> 32));
}

size_t KeyLength(const char* key) {
  size_t length;
  std::memcpy(&length, key, sizeof length);
  return length;
}

}  // namespace

VertexHashTable::VertexHashTable() : slots_(kInitialSlots), mask_(kInitialSlots - 1) {}

std::string_view VertexHashTable::Fold(std::string_view name) {
  if (folded_.size() < name.size() + 8) folded_.resize(name.size() + 8);
  char* out = folded_.data();
  const char* in = name.data();
  size_t left = name.size();
  for (; left >= 8; left -= 8, in += 8, out += 8) {
    const uint64_t word = FoldWord(Load64(in));
    std::memcpy(out, &word, sizeof word);
  }
  for (; left > 0; --left) *out++ = static_cast<char>(FoldByte(static_cast<unsigned char>(*in++)));
  return std::string_view(folded_.data(), name.size());
}

VertexHashTable::Entry VertexHashTable::FindOrAdd(std::string_view name) {
  const std::string_view key = Fold(name);
  const uint32_t hash = Hash(key);
  for (size_t i = hash & mask_;; i = (i + 1) & mask_) {
    Slot& slot = slots_[i];
    if (slot.key == nullptr) {
      slot = Slot{StoreKey(key), hash, ++size_};
      const int32_t number = size_;
      // Keep the load at or below 70 % so that probe runs stay short.
      if (static_cast<size_t>(size_) * 10 > slots_.size() * 7) Grow();
      return Entry{number, true};
    }
    if (slot.hash == hash && KeyLength(slot.key) == key.size() &&
        std::memcmp(slot.key + sizeof(size_t), key.data(), key.size()) == 0) {
      return Entry{slot.number, false};
    }
  }
}

const char* VertexHashTable::StoreKey(std::string_view folded) {
  const size_t need = sizeof(size_t) + folded.size();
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
  const size_t length = folded.size();
  std::memcpy(place, &length, sizeof length);
  std::memcpy(place + sizeof length, folded.data(), length);
  return place;
}

void VertexHashTable::Grow() {
  std::vector<Slot> old(slots_.size() * 2);
  old.swap(slots_);
  mask_ = slots_.size() - 1;
  for (const Slot& slot : old) {
    if (slot.key == nullptr) continue;
    size_t i = slot.hash & mask_;
    while (slots_[i].key != nullptr) i = (i + 1) & mask_;
    slots_[i] = slot;
  }
}

}  // namespace rowlink
