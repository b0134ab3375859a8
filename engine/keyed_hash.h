// The keyed hash of the registry's names (engine/reading/name_batch.h) and
// of the merger's pairs of vertices (engine/registry/tie_merger.h).
//
// Four 64-bit keys, drawn at random, enter every product. Which inputs
// collide depends on the keys, so an input cannot choose names or pairs
// that all ask for one slot of a table (a hash flood: 200,000 names crafted
// against the registry's earlier unkeyed hash took 40 s to register, as
// many random ones 0.08 s). What a table hands out (vertex numbers, tie
// indices) never depends on the keys; only where an entry lies in it does.
//
// Each step multiplies two words, each xored with a key, to 128 bits and
// folds the product to 64 (low half xor high half), as wyhash and rapidhash
// do. They xor a fixed constant into one factor, so that a word equal to
// that constant makes the product 0 whatever the other word: collisions
// that hold for every seed. Here both factors hold a key.
//
// Everything but drawing the keys is inline: it runs once or twice for
// every name and every tie.
#pragma once

#include <cstddef>
#include <cstdint>

namespace rowlink {

class KeyedHash {
 public:
  // Keys drawn from the system's random source (RandomSeed), new at every
  // call; splitmix64 steps spread its 64 bits over the four keys.
  static KeyedHash Drawn();
  // Keys given, for tests that need a hash they can repeat.
  explicit KeyedHash(const uint64_t (&keys)[4])
      : keys_{keys[0], keys[1], keys[2], keys[3]} {}

  // Where a chain of words starts: the second key, xored with `tweak` (a
  // name's length, say, so that inputs of equal words and other lengths
  // start apart).
  uint64_t Start(uint64_t tweak) const { return keys_[1] ^ tweak; }

  // One step of a chain: two words taken into `state`, with one product.
  uint64_t Step(uint64_t state, uint64_t word0, uint64_t word1) const {
    return MultiplyFolded(word0 ^ keys_[0], word1 ^ state);
  }

  // The hash of the last (or only) two words after `state`: one product
  // that mixes the words, a second that mixes its halves.
  uint64_t Finish(uint64_t state, uint64_t word0, uint64_t word1) const {
    uint64_t low, high;
    Multiply(word0 ^ keys_[0], word1 ^ state, low, high);
    return MultiplyFolded(low ^ keys_[2], high ^ keys_[3]);
  }

  // The hash of two words alone, as a chain from Start(0) finishes them.
  uint64_t OfPair(uint64_t word0, uint64_t word1) const { return Finish(Start(0), word0, word1); }

  // a * b as its low and high 64 bits. With a 128-bit product every bit of
  // both factors reaches the high half. A 32-bit processor has none, and
  // adding one up from four 32-bit products, with their carries, made the
  // hash a fifth slower there: as wyhash does on such processors, the four
  // products are xored instead, two to a half, one of each pair rotated;
  // the folded halves hold all four.
  static void Multiply(uint64_t a, uint64_t b, uint64_t& low, uint64_t& high) {
#ifdef __SIZEOF_INT128__
    __extension__ typedef unsigned __int128 Product;
    const Product product = static_cast<Product>(a) * b;
    low = static_cast<uint64_t>(product);
    high = static_cast<uint64_t>(product >> 64);
#else
    // Each is written as 32 by 32 bits, which the processor multiplies in
    // one instruction.
    const auto wide = [](uint32_t x, uint32_t y) { return static_cast<uint64_t>(x) * y; };
    const auto rotate32 = [](uint64_t x) { return x << 32 | x >> 32; };
    const uint32_t a0 = static_cast<uint32_t>(a), a1 = static_cast<uint32_t>(a >> 32);
    const uint32_t b0 = static_cast<uint32_t>(b), b1 = static_cast<uint32_t>(b >> 32);
    low = wide(a0, b0) ^ rotate32(wide(a0, b1));
    high = wide(a1, b1) ^ rotate32(wide(a1, b0));
#endif
  }

  // The product of a and b folded to 64 bits: its low half xor its high one.
  static uint64_t MultiplyFolded(uint64_t a, uint64_t b) {
    uint64_t low, high;
    Multiply(a, b, low, high);
    return low ^ high;
  }

 private:
  KeyedHash() = default;

  uint64_t keys_[4];
};

}  // namespace rowlink
