// The registry of the vertices of one mode: from names to vertex numbers.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/huge_pages.h"

namespace rowlink {

// Gives every distinct name a vertex number, 1, 2, 3, ... in the order in
// which the names first appear. Names are compared after the letters a to z
// have been folded to A to Z and no other byte: "anna", "ANNA" and "Anna" are
// one vertex, "é" and "É" are two.
//
// An open-addressing hash table (linear probing, at most 70 % full) of
// 24-byte slots. A folded name of up to 15 bytes lives in its slot, so a
// lookup usually reads one slot and nothing else; a longer one lives in an
// arena that the slot points to. Looking up a batch of names first with
// Prefetch and then with FindOrAdd lets the memory reads of the batch
// overlap. The cost of a lookup does not grow with the number of vertices.
class VertexHashTable {
 public:
  // A name made ready for lookup: folded and hashed. A long name's folded
  // bytes lie in the scratch buffer handed to Prepare, which must stay
  // unchanged until the key has been looked up.
  struct Key {
    uint64_t words[2];  // a short name's folded bytes, zero-padded
    const char* folded; // a long name's folded bytes
    size_t length;
    uint32_t hash;
  };

  struct Entry {
    int32_t Number;  // the vertex number, from 1
    bool IsNew;      // the name was registered by this lookup
  };

  // Names of up to this many bytes live in their slot.
  static constexpr size_t kInlineLength = 15;

  VertexHashTable();

  // Folds and hashes `name`. A name longer than kInlineLength is folded into
  // `scratch`, which needs room for name.size() bytes.
  static Key Prepare(std::string_view name, char* scratch);

  // Asks the processor to fetch the slot where `key`'s lookup starts.
  void Prefetch(const Key& key) const {
    __builtin_prefetch(&slots_[key.hash & mask_]);
  }

  // The number of the key's vertex; registers the name as the next vertex
  // when no name equal to it after folding is known yet.
  Entry FindOrAdd(const Key& key) {
    // Most lookups of a known name end at the first slot they look at.
    const Slot& home = slots_[key.hash & mask_];
    if (home.number != 0 && Matches(home, key)) return Entry{home.number, false};
    return Probe(key);
  }
  Entry FindOrAdd(std::string_view name);

  // How many vertices are registered.
  int32_t Size() const { return size_; }

 private:
  struct Slot {
    uint32_t hash;
    int32_t number;      // 0: the slot is free
    uint64_t words[2];   // a short name, zero-padded, with its length in the
                         // last byte; a long name: words[0] points to its
                         // length and bytes, and the last byte is kLongName
  };
  static constexpr unsigned char kLongName = 0xff;

  static bool Matches(const Slot& slot, const Key& key) {
    if (slot.hash != key.hash) return false;
    const unsigned char tag = static_cast<unsigned char>(slot.words[1] >> 56);
    if (key.length <= kInlineLength) {
      return tag == key.length && slot.words[0] == key.words[0] &&
             (slot.words[1] & 0x00ffffffffffffffull) == key.words[1];
    }
    return tag == kLongName && MatchesLong(slot, key);
  }
  static bool MatchesLong(const Slot& slot, const Key& key);
  Entry Probe(const Key& key);
  void Store(Slot& slot, const Key& key);
  void Grow();

  Slot* Slots() const { return reinterpret_cast<Slot*>(slot_block_.Data()); }

  HugeBlock slot_block_;
  Slot* slots_;
  size_t slot_count_;
  size_t mask_;
  int32_t size_ = 0;
  std::vector<char> scratch_;  // for FindOrAdd(std::string_view)
  std::vector<std::unique_ptr<char[]>> chunks_;
  char* chunk_next_ = nullptr;
  size_t chunk_left_ = 0;
};

}  // namespace rowlink
