// The registry of the vertices of one mode: from names to vertex numbers.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/output/work_file.h"
#include "engine/reading/name_batch.h"
#include "engine/system/huge_pages.h"

namespace rowlink {

// Gives every distinct name a vertex number, 1, 2, 3, ... in the order in
// which the names first appear. Names are compared after the letters a to z
// have been folded to A to Z and no other byte: "anna", "ANNA" and "Anna" are
// one vertex, "é" and "É" are two.
//
// An open-addressing hash table (linear probing, at most 70 % full) of
// 24-byte slots. A folded name of up to 15 bytes lives in its slot, so a
// lookup usually reads one slot and nothing else; a longer one lives in an
// arena that the slot points to, and one longer than kLengthKeptApart, in a
// work file of the table's own, so that the registry holds no copy of it in
// memory (a lookup that meets one of the same hash and length reads it back
// in pieces to compare). The names of a NameBatch (engine/reading/
// name_batch.h) are folded and hashed apart from the table, on any thread;
// looking them up with Prefetch a few names ahead of FindOrAdd lets the
// memory reads of the batch overlap.
// The cost of a lookup does not grow with the number of vertices, whatever
// the names: the hash takes a key drawn at random once per run, so an input
// cannot choose names that collide. Numbers never depend on the key.
class VertexHashTable {
 public:
  struct Entry {
    int32_t Number;  // the vertex number, from 1
    bool IsNew;      // the name was registered by this lookup
  };

  // Names longer than this are kept in a work file when the table has a
  // folder for one.
  static constexpr size_t kLengthKeptApart = 64 << 10;

  // A table that keeps its names in memory, whatever their length.
  VertexHashTable();
  // A table that keeps names longer than `length_kept_apart` (at least 15)
  // in a work file in `folder`, made when the first such name comes. Its
  // errors (EInOutError, naming the folder) come out of FindOrAdd.
  explicit VertexHashTable(std::string folder, size_t length_kept_apart = kLengthKeptApart);

  // Asks the processor to fetch the slot where the lookup of name `index`
  // of `batch` starts.
  void Prefetch(const NameBatch& batch, uint32_t index) const {
    __builtin_prefetch(&slots_[batch[index].hash & mask_]);
  }

  // The number of the vertex of name `index` of `batch`; registers the name
  // as the next vertex when no name equal to it after folding is known yet.
  Entry FindOrAdd(const NameBatch& batch, uint32_t index) {
    const NameBatch::Key& key = batch[index];
    // Most lookups of a known name end at the first slot they look at.
    const Slot& home = slots_[key.hash & mask_];
    if (home.number != 0 && Matches(home, key)) return Entry{home.number, false};
    return Probe(key);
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
                         // length and bytes, and the last byte is kLongName;
                         // a name kept apart: words[0] is where it starts in
                         // the names file, words[1] holds its length, and the
                         // last byte is kNameInFile
  };
  static constexpr unsigned char kLongName = 0xff;
  static constexpr unsigned char kNameInFile = 0xfe;

  using Key = NameBatch::Key;
  // Names of up to this many bytes live in their slot.
  static constexpr size_t kInlineLength = NameBatch::kInlineLength;

  bool Matches(const Slot& slot, const Key& key) {
    if (slot.hash != key.hash) return false;
    const unsigned char tag = static_cast<unsigned char>(slot.words[1] >> 56);
    if (key.length <= kInlineLength) {
      return tag == key.length && slot.words[0] == key.words[0] &&
             (slot.words[1] & 0x00ffffffffffffffull) == key.words[1];
    }
    return tag > kInlineLength && MatchesLong(slot, key);
  }
  bool MatchesLong(const Slot& slot, const Key& key);
  bool MatchesInFile(const Slot& slot, const Key& key);
  Entry Probe(const Key& key);
  void Store(Slot& slot, const Key& key);
  void StoreInFile(Slot& slot, const Key& key);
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
  // The names kept apart, folded, one behind the other.
  std::string folder_;  // empty: no names are kept apart
  size_t length_kept_apart_ = kLengthKeptApart;
  std::optional<WorkFile> names_file_;
  uint64_t names_file_size_ = 0;
  bool at_names_file_end_ = true;  // the file's position is at its end
  std::unique_ptr<char[]> piece_;  // a piece of a name on its way to or from the file
};

}  // namespace rowlink
