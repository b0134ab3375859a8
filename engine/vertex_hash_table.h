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
// arena that the slot points to. The names of a NameBatch are folded and
// hashed apart from the table, on any thread; looking them up with Prefetch
// a few names ahead of FindOrAdd lets the memory reads of the batch overlap.
// The cost of a lookup does not grow with the number of vertices, whatever
// the names: the hash takes a key drawn at random once per run, so an input
// cannot choose names that collide. Numbers never depend on the key.
class VertexHashTable {
 public:
  struct Entry {
    int32_t Number;  // the vertex number, from 1
    bool IsNew;      // the name was registered by this lookup
  };

  // Names made ready for lookup in any VertexHashTable: folded and hashed,
  // in the order they were added, numbered from 0. A batch needs no table
  // and touches none, so one thread can fill it while another looks up the
  // names of an earlier batch. Move-only.
  class NameBatch {
   public:
    NameBatch() = default;
    NameBatch(NameBatch&&) = default;
    NameBatch& operator=(NameBatch&&) = default;

    // Forgets every name, keeping the memory for the next batch.
    void Clear() {
      keys_.clear();
      long_names_.clear();
    }
    // Folds and hashes `name` and returns its index in the batch. The batch
    // keeps its own copy of what it needs, so `name` may go afterwards.
    uint32_t Add(std::string_view name);
    size_t Size() const { return keys_.size(); }

   private:
    friend class VertexHashTable;
    // 24 bytes, as a batch passes between threads and memory.
    struct Key {
      uint64_t words[2];  // a short name's folded bytes, zero-padded; a long
                          // name: where its folded bytes start in long_names_
      uint32_t length;    // names are parts of lines, which are far shorter than 4 GB
      uint32_t hash;
    };
    std::vector<Key> keys_;
    std::vector<char> long_names_;  // the folded bytes of the long names
  };

  VertexHashTable();

  // Asks the processor to fetch the slot where the lookup of name `index`
  // of `batch` starts.
  void Prefetch(const NameBatch& batch, uint32_t index) const {
    __builtin_prefetch(&slots_[batch.keys_[index].hash & mask_]);
  }

  // The number of the vertex of name `index` of `batch`; registers the name
  // as the next vertex when no name equal to it after folding is known yet.
  Entry FindOrAdd(const NameBatch& batch, uint32_t index) {
    const NameBatch::Key& key = batch.keys_[index];
    // Most lookups of a known name end at the first slot they look at.
    const Slot& home = slots_[key.hash & mask_];
    if (home.number != 0 && Matches(home, key, batch)) return Entry{home.number, false};
    return Probe(key, batch);
  }
  // The same for one name.
  Entry FindOrAdd(std::string_view name);

  // How many vertices are registered.
  int32_t Size() const { return size_; }

  // The longest way, in slots, from the slot where a registered name's
  // lookup starts to the slot that holds it: small for any names unless
  // their hashes collide. Reads the whole table; for tests.
  size_t LongestProbe() const;

 private:
  struct Slot {
    uint32_t hash;
    int32_t number;      // 0: the slot is free
    uint64_t words[2];   // a short name, zero-padded, with its length in the
                         // last byte; a long name: words[0] points to its
                         // length and bytes, and the last byte is kLongName
  };
  static constexpr unsigned char kLongName = 0xff;

  using Key = NameBatch::Key;
  // Names of up to this many bytes live in their slot.
  static constexpr size_t kInlineLength = 15;

  static bool Matches(const Slot& slot, const Key& key, const NameBatch& batch) {
    if (slot.hash != key.hash) return false;
    const unsigned char tag = static_cast<unsigned char>(slot.words[1] >> 56);
    if (key.length <= kInlineLength) {
      return tag == key.length && slot.words[0] == key.words[0] &&
             (slot.words[1] & 0x00ffffffffffffffull) == key.words[1];
    }
    return tag == kLongName && MatchesLong(slot, key, batch);
  }
  static bool MatchesLong(const Slot& slot, const Key& key, const NameBatch& batch);
  Entry Probe(const Key& key, const NameBatch& batch);
  void Store(Slot& slot, const Key& key, const NameBatch& batch);
  void Grow();

  Slot* Slots() const { return reinterpret_cast<Slot*>(slot_block_.Data()); }

  HugeBlock slot_block_;
  Slot* slots_;
  size_t slot_count_;
  size_t mask_;
  int32_t size_ = 0;
  NameBatch single_;  // for FindOrAdd(std::string_view)
  std::vector<std::unique_ptr<char[]>> chunks_;
  char* chunk_next_ = nullptr;
  size_t chunk_left_ = 0;
};

}  // namespace rowlink
