#include "engine/registry/vertex_hash_table.h"

#include <algorithm>
#include <cstring>

#include "engine/system/errors.h"
#include "engine/system/file_io.h"
#include "engine/system/random_seed.h"

namespace rowlink {
namespace {

constexpr size_t kInitialSlots = 1024;
constexpr size_t kChunkSize = 1 << 20;
// A name kept apart goes to its file and comes back in pieces of this size.
constexpr size_t kPieceSize = 64 << 10;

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

// The hash is keyed: four 64-bit keys, drawn at random once per run, enter
// every product. Which names collide depends on the keys, so an input cannot
// choose names that all ask for one slot (a hash flood: 200,000 names
// crafted against the earlier unkeyed hash took 40 s to register, as many
// random ones 0.08 s). Vertex numbers, and so the network, never depend on
// the keys; only where a name lies in the table does.
//
// Each step multiplies two words, each xored with a key, to 128 bits and
// folds the product to 64 (low half xor high half), as wyhash and rapidhash
// do. They xor a fixed constant into one factor, so that a name word equal
// to that constant makes the product 0 whatever the other word: collisions
// that hold for every seed. Here both factors hold a key.
struct HashKeys {
  uint64_t k[4];
};

const HashKeys& KeysOfThisRun() {
  static const HashKeys keys = [] {
    // splitmix64 steps spread the system's 64 random bits over the four keys.
    uint64_t state = RandomSeed();
    HashKeys made{};
    for (uint64_t& key : made.k) {
      uint64_t z = (state += 0x9e3779b97f4a7c15ull);
      z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
      z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
      key = z ^ (z >> 31);
    }
    return made;
  }();
  return keys;
}

#ifdef __SIZEOF_INT128__
__extension__ typedef unsigned __int128 Product;

// a * b, 128 bits, as its low and high halves: every bit of both factors
// reaches the high half.
void Multiply(uint64_t a, uint64_t b, uint64_t& low, uint64_t& high) {
  const Product product = static_cast<Product>(a) * b;
  low = static_cast<uint64_t>(product);
  high = static_cast<uint64_t>(product >> 64);
}
#else
// A 32-bit processor has no 128-bit product, and adding one up from four
// 32-bit products, with their carries, made the hash a fifth slower there.
// As wyhash does on such processors, the four products are xored instead,
// two to a half, one of each pair rotated; the folded halves hold all four.
// Each is written as 32 by 32 bits, which the processor multiplies in one
// instruction.
uint64_t Wide(uint32_t a, uint32_t b) { return static_cast<uint64_t>(a) * b; }
uint64_t Rotate32(uint64_t x) { return x << 32 | x >> 32; }

void Multiply(uint64_t a, uint64_t b, uint64_t& low, uint64_t& high) {
  const uint32_t a0 = static_cast<uint32_t>(a), a1 = static_cast<uint32_t>(a >> 32);
  const uint32_t b0 = static_cast<uint32_t>(b), b1 = static_cast<uint32_t>(b >> 32);
  low = Wide(a0, b0) ^ Rotate32(Wide(a0, b1));
  high = Wide(a1, b1) ^ Rotate32(Wide(a1, b0));
}
#endif

uint64_t MultiplyFolded(uint64_t a, uint64_t b) {
  uint64_t low, high;
  Multiply(a, b, low, high);
  return low ^ high;
}

// Where a name's hash starts: a key and the name's length. Up to 255, the
// length lands in the top byte, which the second word of a short name leaves
// 0, so that the names "A" and "A\0" (its words equal) start apart.
uint64_t Start(const HashKeys& keys, size_t length) {
  const uint64_t n = length;
  return keys.k[1] ^ (n << 56 | n >> 8);
}

// The hash of the last (or only) two words of a name, zero-padded, after
// `state`: one product that mixes the words, a second that mixes its halves.
uint32_t Finish(const HashKeys& keys, uint64_t state, uint64_t word0, uint64_t word1) {
  uint64_t low, high;
  Multiply(word0 ^ keys.k[0], word1 ^ state, low, high);
  return static_cast<uint32_t>(MultiplyFolded(low ^ keys.k[2], high ^ keys.k[3]));
}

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

uint32_t VertexHashTable::NameBatch::Add(std::string_view name) {
  static_assert(sizeof(uint64_t) * 2 == kInlineLength + 1);
  const HashKeys& keys = KeysOfThisRun();
  Key& key = keys_.emplace_back();
  key.length = static_cast<uint32_t>(name.size());
  uint64_t state = Start(keys, name.size());
  const char* in = name.data();
  if (name.size() <= kInlineLength) {
    const size_t first = name.size() < 8 ? name.size() : 8;
    key.words[0] = FoldTail(in, first);
    key.words[1] = FoldTail(in + first, name.size() - first);
    key.hash = Finish(keys, state, key.words[0], key.words[1]);
    return static_cast<uint32_t>(keys_.size() - 1);
  }
  // A long name: one product per 16 bytes, each taking the one before it,
  // and the last 0 to 15 bytes as a short name is hashed.
  key.words[0] = reinterpret_cast<uintptr_t>(in);
  key.words[1] = 0;
  size_t left = name.size();
  for (; left >= 16; left -= 16, in += 16) {
    const uint64_t word0 = FoldWord(Load64(in));
    const uint64_t word1 = FoldWord(Load64(in + 8));
    state = MultiplyFolded(word0 ^ keys.k[0], word1 ^ state);
  }
  const size_t first = left < 8 ? left : 8;
  key.hash = Finish(keys, state, FoldTail(in, first), FoldTail(in + first, left - first));
  return static_cast<uint32_t>(keys_.size() - 1);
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
