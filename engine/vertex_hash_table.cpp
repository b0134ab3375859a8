#include "engine/vertex_hash_table.h"

#include <algorithm>
#include <cstring>

#include "engine/random_seed.h"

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

}  // namespace

VertexHashTable::VertexHashTable()
    : slot_block_(kInitialSlots * sizeof(Slot)),
      slots_(Slots()),
      slot_count_(kInitialSlots),
      mask_(kInitialSlots - 1) {}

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
  key.words[0] = long_names_.size();
  long_names_.resize(long_names_.size() + name.size());
  char* out = long_names_.data() + key.words[0];
  size_t left = name.size();
  for (; left >= 16; left -= 16, in += 16, out += 16) {
    const uint64_t word0 = FoldWord(Load64(in));
    const uint64_t word1 = FoldWord(Load64(in + 8));
    std::memcpy(out, &word0, sizeof word0);
    std::memcpy(out + 8, &word1, sizeof word1);
    state = MultiplyFolded(word0 ^ keys.k[0], word1 ^ state);
  }
  const size_t first = left < 8 ? left : 8;
  const uint64_t word0 = FoldTail(in, first);
  const uint64_t word1 = FoldTail(in + first, left - first);
  for (size_t i = 0; i < left; ++i) {
    out[i] = static_cast<char>((i < 8 ? word0 : word1) >> (8 * (i % 8)));
  }
  key.hash = Finish(keys, state, word0, word1);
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
