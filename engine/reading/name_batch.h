// Names made ready for the registry's lookups (engine/registry/
// vertex_hash_table.h): folded and hashed where they were parsed, on any
// thread, so that the thread that numbers them only looks them up.
//
// Names are compared after the letters a to z have been folded to A to Z
// and no other byte (FoldByte, engine/text.h); the words below fold eight
// bytes at a time, for the batch and for the registry that stores and
// compares the names.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace rowlink {

namespace name_words {

inline uint64_t Load64(const char* p) {
  uint64_t value;
  std::memcpy(&value, p, sizeof value);
  return value;
}

// Folds the bytes a to z of eight bytes at once to A to Z.
inline uint64_t FoldWord(uint64_t word) {
  constexpr uint64_t kOnes = 0x0101010101010101ull;
  constexpr uint64_t kHigh = 0x8080808080808080ull;
  const uint64_t low7 = word & ~kHigh;
  const uint64_t at_least_a = low7 + (0x80 - 'a') * kOnes;   // high bit: byte >= 'a'
  const uint64_t above_z = low7 + (0x80 - 'z' - 1) * kOnes;  // high bit: byte > 'z'
  const uint64_t is_lower = at_least_a & ~above_z & ~word & kHigh;
  return word ^ (is_lower >> 2);  // 0x80 >> 2 is the case bit 0x20
}

// The `count` (at most 8) bytes at `p`, zero-padded, without a call: two
// overlapping loads cover 4 to 8 bytes, three single bytes cover 1 to 3.
inline uint64_t LoadTail(const char* p, size_t count) {
  if (count >= 4) {
    uint32_t low, high;
    std::memcpy(&low, p, 4);
    std::memcpy(&high, p + count - 4, 4);
    return low | (static_cast<uint64_t>(high) << (8 * (count - 4)));
  }
  if (count == 0) return 0;
  const auto byte = [p](size_t i) {
    return static_cast<uint64_t>(static_cast<unsigned char>(p[i]));
  };
  return byte(0) | (byte(count / 2) << (8 * (count / 2))) | (byte(count - 1) << (8 * (count - 1)));
}

inline uint64_t FoldTail(const char* p, size_t count) { return FoldWord(LoadTail(p, count)); }

}  // namespace name_words

// Names hashed as folded, in the order they were added, numbered from 0.
// A batch needs no registry and touches none, so one thread can fill it
// while another looks up the names of an earlier batch in any registry.
// The hash takes keys drawn at random once per run (engine/keyed_hash.h),
// the same for every batch. Move-only.
class NameBatch {
 public:
  // Names of up to this many bytes are copied into their key, folded.
  static constexpr size_t kInlineLength = 15;

  // A name as the registry looks it up: 24 bytes, as a batch passes
  // between threads and memory.
  struct Key {
    uint64_t words[2];  // a short name's folded bytes, zero-padded; a long
                        // name: words[0] points to its bytes as given
    uint32_t length;    // names are parts of lines, which are far shorter than 4 GB
    uint32_t hash;
  };

  NameBatch() = default;
  NameBatch(NameBatch&&) = default;
  NameBatch& operator=(NameBatch&&) = default;

  // Forgets every name, keeping the memory for the next batch.
  void Clear() { keys_.clear(); }
  // Hashes `name` as folded and returns its index in the batch. A name of
  // up to kInlineLength bytes is copied, folded; a longer one is only
  // viewed, folded where it is compared, so its bytes must stay as they are
  // until the batch's last lookup. (The lines of a batch lie in memory that
  // the batch or the reader holds until then, and a long name is not copied
  // once more.)
  uint32_t Add(std::string_view name);
  size_t Size() const { return keys_.size(); }
  // The key of name `index`, valid until the batch changes.
  const Key& operator[](uint32_t index) const { return keys_[index]; }
  // The hash of name `index`, by which a registry places it; for tests.
  uint32_t Hash(uint32_t index) const { return keys_[index].hash; }

 private:
  std::vector<Key> keys_;
};

}  // namespace rowlink
