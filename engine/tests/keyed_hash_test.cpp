#include "engine/keyed_hash.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <set>

namespace rowlink {
namespace {

TEST(KeyedHashTest, TheProductKeepsEveryBitOfBothFactors) {
  constexpr uint64_t kAll = ~uint64_t{0};
  struct Case {
    const char* what;
    uint64_t a, b, low, high;
  };
#ifdef __SIZEOF_INT128__
  // The whole 128-bit product.
  const Case cases[] = {
      {"2^63 * 2 carries into the high half", uint64_t{1} << 63, 2, 0, 1},
      {"the largest factors", kAll, kAll, 1, kAll - 1},
      {"a factor of 0", 0, kAll, 0, 0},
      {"32 by 32 bits", 0xffffffffu, 0xffffffffu, 0xfffffffe00000001ull, 0},
  };
#else
  // The four 32-bit products, xored two to a half, one of each rotated.
  const Case cases[] = {
      {"the high words meet in the high half", uint64_t{1} << 32, uint64_t{1} << 32, 0, 1},
      {"the largest factors", kAll, kAll, kAll, kAll},
      {"a factor of 0", 0, kAll, 0, 0},
      {"the low words meet in the low half", 0xffffffffu, 0xffffffffu, 0xfffffffe00000001ull, 0},
  };
#endif
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    uint64_t low = 0, high = 0;
    KeyedHash::Multiply(c.a, c.b, low, high);
    EXPECT_EQ(low, c.low);
    EXPECT_EQ(high, c.high);
    EXPECT_EQ(KeyedHash::MultiplyFolded(c.a, c.b), c.low ^ c.high);
  }
}

TEST(KeyedHashTest, EveryBitOfEitherWordAndOfTheStateChangesTheHash) {
  std::mt19937_64 random(20261218);  // seeded, so that a failure can be replayed
  const uint64_t keys[4] = {random(), random(), random(), random()};
  const KeyedHash hash(keys);
  for (int round = 0; round < 50; ++round) {
    const uint64_t state = hash.Start(random()), word0 = random(), word1 = random();
    const uint64_t finished = hash.Finish(state, word0, word1);
    const uint64_t stepped = hash.Step(state, word0, word1);
    EXPECT_EQ(hash.Finish(state, word0, word1), finished) << "the same words, the same hash";
    for (int bit = 0; bit < 64; ++bit) {
      SCOPED_TRACE(bit);
      const uint64_t flip = uint64_t{1} << bit;
      // 32 bits of it are what a table places by.
      EXPECT_NE(static_cast<uint32_t>(hash.Finish(state, word0 ^ flip, word1)),
                static_cast<uint32_t>(finished));
      EXPECT_NE(static_cast<uint32_t>(hash.Finish(state, word0, word1 ^ flip)),
                static_cast<uint32_t>(finished));
      EXPECT_NE(static_cast<uint32_t>(hash.Finish(state ^ flip, word0, word1)),
                static_cast<uint32_t>(finished));
      EXPECT_NE(hash.Step(state, word0 ^ flip, word1), stepped);
      EXPECT_NE(hash.Step(state, word0, word1 ^ flip), stepped);
    }
  }
}

TEST(KeyedHashTest, EachDrawGivesOtherKeys) {
  // A hash whose keys repeated would let an input be crafted against them:
  // the same pairs, hashed with keys of four draws and with keys given,
  // collide nowhere across them.
  std::mt19937_64 random(20261219);
  const uint64_t given[4] = {random(), random(), random(), random()};
  const KeyedHash hashes[] = {KeyedHash::Drawn(), KeyedHash::Drawn(), KeyedHash::Drawn(),
                              KeyedHash::Drawn(), KeyedHash(given)};
  std::set<uint64_t> seen;
  for (const KeyedHash& hash : hashes) {
    for (uint64_t a = 0; a < 4; ++a) {
      for (uint64_t b = 0; b < 4; ++b) EXPECT_TRUE(seen.insert(hash.OfPair(a, b)).second);
    }
  }
}

}  // namespace
}  // namespace rowlink
