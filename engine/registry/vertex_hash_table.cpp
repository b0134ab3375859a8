#include "engine/registry/vertex_hash_table.h"

#include <algorithm>
#include <cstring>

#include "engine/system/errors.h"
#include "engine/system/file_io.h"

namespace rowlink {
namespace {

using name_words::FoldTail;
using name_words::FoldWord;
using name_words::Load64;
using name_words::LoadTail;

constexpr size_t kInitialSlots = 1024;
constexpr size_t kChunkSize = 1 << 20;
// A name kept apart goes to its file and comes back in pieces of this size.
constexpr size_t kPieceSize = 64 << 10;

size_t StoredLength(const char* stored) {
  size_t length;
  std::memcpy(&length, stored, sizeof length);
  return length;
}

// Writes the `count` bytes at `in` folded to `out`.
void FoldBytes(const char* in, size_t count, char* out) {
  for (; count >= 8; count -= 8, in += 8, out += 8) {
    const uint64_t word = FoldWord(Load64(in));
    std::memcpy(out, &word, sizeof word);
  }
  const uint64_t tail = FoldTail(in, count);
  for (size_t i = 0; i < count; ++i) out[i] = static_cast<char>(tail >> (8 * i));
}

// Whether the `count` bytes at `raw`, folded, are the `count` bytes at
// `folded`.
bool EqualFolded(const char* folded, const char* raw, size_t count) {
  for (; count >= 8; count -= 8, raw += 8, folded += 8) {
    if (Load64(folded) != FoldWord(Load64(raw))) return false;
  }
  return LoadTail(folded, count) == FoldTail(raw, count);
}

// The bytes that a pointer kept in a 64-bit word points to.
const char* Pointed(uint64_t word) {
  return reinterpret_cast<const char*>(static_cast<uintptr_t>(word));
}

}  // namespace

VertexHashTable::VertexHashTable()
    : slot_block_(kInitialSlots * sizeof(Slot)),
      slots_(Slots()),
      slot_count_(kInitialSlots),
      mask_(kInitialSlots - 1) {}

VertexHashTable::VertexHashTable(std::string folder, size_t length_kept_apart)
    : VertexHashTable() {
  folder_ = std::move(folder);
  length_kept_apart_ = std::max(length_kept_apart, kInlineLength);
}

bool VertexHashTable::MatchesLong(const Slot& slot, const Key& key) {
  if (static_cast<unsigned char>(slot.words[1] >> 56) == kNameInFile) {
    return MatchesInFile(slot, key);
  }
  const char* stored = Pointed(slot.words[0]);
  return StoredLength(stored) == key.length &&
         EqualFolded(stored + sizeof(size_t), Pointed(key.words[0]), key.length);
}

bool VertexHashTable::MatchesInFile(const Slot& slot, const Key& key) {
  if ((slot.words[1] & 0x00ffffffffffffffull) != key.length) return false;
  const WorkFile& file = *names_file_;
  MoveTo(file.Handle(), file.Path(), slot.words[0]);
  at_names_file_end_ = false;
  const char* name = Pointed(key.words[0]);
  for (size_t done = 0; done < key.length;) {
    const size_t want = std::min<size_t>(kPieceSize, key.length - done);
    size_t got = 0;
    while (got < want) {
      const size_t read = ReadSome(file.Handle(), file.Path(), piece_.get() + got, want - got);
      // The file is the table's own and holds every name it was given: it
      // ends early only when something else cut it short.
      if (read == 0) {
        constexpr int kReadBeyondEnd = 100;
        throw EInOutError(kReadBeyondEnd, InOutErrorMessage(kReadBeyondEnd), file.Path(), 0);
      }
      got += read;
    }
    if (!EqualFolded(piece_.get(), name + done, want)) return false;
    done += want;
  }
  return true;
}

VertexHashTable::Entry VertexHashTable::Probe(const Key& key) {
  for (size_t i = key.hash & mask_;; i = (i + 1) & mask_) {
    Slot& slot = slots_[i];
    if (slot.number == 0) {
      Store(slot, key);
      const int32_t number = slot.number;
      if (static_cast<size_t>(size_) * 10 > slot_count_ * 7) Grow();
      return Entry{number, true};
    }
    if (Matches(slot, key)) return Entry{slot.number, false};
  }
}

size_t VertexHashTable::LongestProbe() const {
  size_t longest = 0;
  for (size_t i = 0; i < slot_count_; ++i) {
    if (slots_[i].number != 0) longest = std::max(longest, (i - slots_[i].hash) & mask_);
  }
  return longest;
}

VertexHashTable::Entry VertexHashTable::FindOrAdd(std::string_view name) {
  single_.Clear();
  return FindOrAdd(single_, single_.Add(name));
}

void VertexHashTable::Store(Slot& slot, const Key& key) {
  if (key.length <= kInlineLength) {
    slot.hash = key.hash;
    slot.number = ++size_;
    slot.words[0] = key.words[0];
    slot.words[1] = key.words[1] | (static_cast<uint64_t>(key.length) << 56);
    return;
  }
  if (key.length > length_kept_apart_ && !folder_.empty()) {
    StoreInFile(slot, key);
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
  FoldBytes(Pointed(key.words[0]), key.length, place + sizeof length);
  slot.hash = key.hash;
  slot.number = ++size_;
  slot.words[0] = reinterpret_cast<uintptr_t>(place);
  slot.words[1] = static_cast<uint64_t>(kLongName) << 56;
}

void VertexHashTable::StoreInFile(Slot& slot, const Key& key) {
  // The slot is taken only once the name is written, so that a table whose
  // file failed holds no name it cannot compare.
  if (!names_file_) {
    names_file_ = WorkFile::Create(folder_);
    piece_ = std::make_unique_for_overwrite<char[]>(kPieceSize);
  }
  const WorkFile& file = *names_file_;
  if (!at_names_file_end_) MoveTo(file.Handle(), file.Path(), names_file_size_);
  // Until the whole name is written, the file's end is not where the next
  // name goes.
  at_names_file_end_ = false;
  const char* name = Pointed(key.words[0]);
  for (size_t done = 0; done < key.length;) {
    const size_t count = std::min<size_t>(kPieceSize, key.length - done);
    FoldBytes(name + done, count, piece_.get());
    WriteAll(file.Handle(), file.Path(), piece_.get(), count);
    done += count;
  }
  at_names_file_end_ = true;
  slot.hash = key.hash;
  slot.number = ++size_;
  slot.words[0] = names_file_size_;
  slot.words[1] = static_cast<uint64_t>(kNameInFile) << 56 | key.length;
  names_file_size_ += key.length;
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
