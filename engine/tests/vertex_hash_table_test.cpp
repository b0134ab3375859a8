#include "engine/registry/vertex_hash_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/system/random_seed.h"
#include "engine/tests/run_fixture.h"

namespace rowlink::test {
namespace {

// The registry's hash as it was before it took a key, and the names of a
// flood against it: every name has one hash, in every run, and so all once
// asked for one slot.
constexpr uint64_t kOldStart = 0x9e3779b97f4a7c15ull;
constexpr uint64_t kOldRound = 0xbf58476d1ce4e5b9ull;
constexpr uint64_t kOldFinish = 0x94d049bb133111ebull;

uint64_t Inverse(uint64_t odd) {  // modulo 2^64, by Newton's iteration
  uint64_t inverse = odd;
  for (int i = 0; i < 5; ++i) inverse *= 2 - odd * inverse;
  return inverse;
}
uint64_t UndoShift29(uint64_t h) { return h ^ (h >> 29) ^ (h >> 58); }  // of h ^= h >> 29

// The words of a folded name of at least 8 bytes, zero-padded: one round of
// the old hash each.
std::vector<uint64_t> Words(const std::string& folded) {
  std::vector<uint64_t> words((folded.size() + 7) / 8, 0);
  std::memcpy(words.data(), folded.data(), folded.size());
  return words;
}

uint32_t OldHash(const std::string& folded) {
  uint64_t h = kOldStart ^ folded.size();
  for (const uint64_t word : Words(folded)) {
    h = (h ^ word) * kOldRound;
    h ^= h >> 29;
  }
  h *= kOldFinish;
  return static_cast<uint32_t>(h ^ (h >> 32));
}

// A folded name of `length` bytes (at least 8) whose old hash is 0: random
// bytes after the first eight, and the first eight solved for, the rounds
// undone from the end.
std::string CraftedName(size_t length, std::mt19937_64& random) {
  std::uniform_int_distribution<int> byte(0, 255);
  for (;;) {
    std::string name(length, '\0');
    for (char& c : name) {
      do {
        c = static_cast<char>(byte(random));
      } while (c >= 'a' && c <= 'z');
    }
    const std::vector<uint64_t> words = Words(name);
    const uint64_t half = random() >> 32;  // equal halves fold to 0
    uint64_t h = (half << 32 | half) * Inverse(kOldFinish);
    for (size_t i = words.size() - 1; i > 0; --i) {
      h = UndoShift29(h) * Inverse(kOldRound) ^ words[i];
    }
    const uint64_t first = UndoShift29(h) * Inverse(kOldRound) ^ (kOldStart ^ length);
    std::memcpy(name.data(), &first, sizeof first);
    bool folded = true;
    for (int i = 0; i < 8; ++i) folded = folded && !(name[i] >= 'a' && name[i] <= 'z');
    if (folded) return name;
  }
}

// `folded` with some of its letters in lower case, which the registry folds.
std::string MixedCase(std::string folded, std::mt19937_64& random) {
  for (char& c : folded) {
    if (c >= 'A' && c <= 'Z' && random() % 2) c = static_cast<char>(c + 32);
  }
  return folded;
}

TEST(VertexHashTableTest, NumbersNamesInOrderOfFirstAppearance) {
  VertexHashTable table;
  EXPECT_EQ(table.FindOrAdd("ann").Number, 1);
  EXPECT_TRUE(table.FindOrAdd("bob").IsNew);
  const VertexHashTable::Entry again = table.FindOrAdd("ann");
  EXPECT_EQ(again.Number, 1);
  EXPECT_FALSE(again.IsNew);
  EXPECT_EQ(table.FindOrAdd("bob").Number, 2);
  EXPECT_EQ(table.Size(), 2);
}

TEST(VertexHashTableTest, FoldsOnlyTheLettersAToZ) {
  struct Case {
    std::string first, second;
    bool same;
  };
  const Case cases[] = {
      {"anna", "ANNA", true},
      {"anna", "Anna", true},
      {"a long name with words", "A LONG NAME WITH WORDS", true},  // crosses 8-byte words
      {"\xc3\xa9", "\xc3\x89", false},                              // é and É
      {"`{@[", "`{@[", true},
      {"`", "@", false},   // the bytes next to the letters are not folded
      {"{", "[", false},
      {"\xe1", "\xc1", false},  // nor are bytes with the high bit set
      {"a", "a ", false},
      {"", "", true},
      {std::string("a\0b", 3), std::string("A\0B", 3), true},
      {std::string("a\0b", 3), "a", false},
      // Names of 9 to 15 bytes end in a second word, loaded where they end.
      {"abcdefghi", "ABCDEFGHI", true},
      {"abcdefghijklmno", "ABCDEFGHIJKLMNO", true},
      {"abcdefghijklmno", "ABCDEFGHIJKLMNP", false},
      {"abcdefghi", "abcdefghj", false},
      {std::string("abcdefgh\0", 9), "abcdefgh", false},
      {std::string("abcdefghi\0", 10), "abcdefghi", false},
      {"abcdefghijklmn", "bcdefghijklmn", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("[" + c.first + "] and [" + c.second + "]");
    VertexHashTable table;
    const int32_t first = table.FindOrAdd(c.first).Number;
    EXPECT_EQ(table.FindOrAdd(c.second).Number == first, c.same);
  }
}

TEST(VertexHashTableTest, AgreesWithAPlainMapOnManyNames) {
  // Seeded, so that a failure can be replayed.
  std::mt19937 random(20261216);
  std::uniform_int_distribution<int> length(0, 24);
  std::uniform_int_distribution<int> byte(0, 255);
  VertexHashTable table;
  std::unordered_map<std::string, int32_t> expected;
  for (int n = 0; n < 200000; ++n) {
    std::string name(static_cast<size_t>(length(random)), ' ');
    for (char& c : name) c = static_cast<char>(n % 3 == 0 ? 'a' + byte(random) % 3 : byte(random));
    std::string folded = name;
    for (char& c : folded) {
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    }
    auto [place, is_new] = expected.try_emplace(folded, static_cast<int32_t>(expected.size() + 1));
    const VertexHashTable::Entry entry = table.FindOrAdd(name);
    ASSERT_EQ(entry.Number, place->second) << "name " << n;
    ASSERT_EQ(entry.IsNew, is_new) << "name " << n;
  }
  EXPECT_EQ(table.Size(), static_cast<int32_t>(expected.size()));
}

TEST(VertexHashTableTest, HoldsVeryLongNames) {
  VertexHashTable table;
  const std::string long_name(30 << 20, 'q');
  EXPECT_EQ(table.FindOrAdd(long_name).Number, 1);
  EXPECT_EQ(table.FindOrAdd("short").Number, 2);
  std::string upper(30 << 20, 'Q');
  EXPECT_EQ(table.FindOrAdd(upper).Number, 1);
}

// A name of `length` bytes: `pattern` repeated, cut where the length ends.
std::string Repeated(std::string_view pattern, size_t length) {
  std::string name;
  name.reserve(length);
  while (name.size() < length) name.append(pattern.substr(0, length - name.size()));
  return name;
}

std::string WithByte(std::string name, size_t at, char byte) {
  name[at] = byte;
  return name;
}

TEST(VertexHashTableTest, ComparesNamesKeptApartAsThoseInMemory) {
  // Names longer than kLengthKeptApart go to the table's file and are read
  // back in pieces of 64 KiB to be compared; those up to it stay in memory.
  // Each pair is registered and looked up again, in both orders of
  // registering and reading, by a table with a folder and one without.
  constexpr size_t kApart = VertexHashTable::kLengthKeptApart;
  const std::string lower = Repeated("a long name ", 3 * kApart + 5);  // four pieces
  const std::string upper = Repeated("A LONG NAME ", 3 * kApart + 5);
  struct Case {
    const char* what;
    std::string first, second;
    bool same;
  };
  const Case cases[] = {
      {"equal after folding", lower, upper, true},
      {"equal after folding, mixed", lower, Repeated("a LoNg NamE ", lower.size()), true},
      {"differing in the first byte", lower, WithByte(lower, 0, 'b'), false},
      {"differing in the last byte", lower, WithByte(lower, lower.size() - 1, 'x'), false},
      {"differing in a piece's last byte", lower, WithByte(lower, kApart - 1, 'x'), false},
      {"differing in a piece's first byte", lower, WithByte(lower, kApart, 'x'), false},
      // 0xee and 0xce differ as "n" and "N" do, but are no letters.
      {"bytes above the letters", WithByte(lower, 7, '\xee'), WithByte(upper, 7, '\xce'), false},
      {"one a byte longer", lower, lower + "x", false},
      {"the longest kept in memory", Repeated("abc", kApart), Repeated("ABC", kApart), true},
      {"the shortest kept apart", Repeated("abc", kApart + 1), Repeated("ABC", kApart + 1), true},
      {"one in memory, one kept apart", Repeated("abc", kApart), Repeated("abc", kApart + 1),
       false},
      {"shortest kept apart, last byte", Repeated("abc", kApart + 1),
       WithByte(Repeated("abc", kApart + 1), kApart, '@'), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    for (bool in_file : {true, false}) {
      SCOPED_TRACE(in_file ? "with a folder" : "in memory");
      VertexHashTable table = in_file ? VertexHashTable(PathText(dir.Path())) : VertexHashTable();
      EXPECT_EQ(table.FindOrAdd(c.first).Number, 1);
      EXPECT_EQ(table.FindOrAdd("short").Number, 2);
      const VertexHashTable::Entry second = table.FindOrAdd(c.second);
      EXPECT_EQ(second.Number, c.same ? 1 : 3);
      EXPECT_EQ(second.IsNew, !c.same);
      // A name written behind them, one read back (which leaves the file's
      // position inside it), another written: each is found again.
      const int32_t another = c.same ? 3 : 4;
      EXPECT_EQ(table.FindOrAdd(Repeated("another ", 2 * kApart)).Number, another);
      EXPECT_EQ(table.FindOrAdd(c.first).Number, 1);
      EXPECT_EQ(table.FindOrAdd(Repeated("a third ", kApart + 9)).Number, another + 1);
      EXPECT_EQ(table.FindOrAdd(c.second).Number, c.same ? 1 : 3);
      EXPECT_EQ(table.FindOrAdd(c.first).Number, 1);
      EXPECT_EQ(table.FindOrAdd(Repeated("ANOTHER ", 2 * kApart)).Number, another);
      EXPECT_EQ(table.FindOrAdd(Repeated("A THIRD ", kApart + 9)).Number, another + 1);
      EXPECT_EQ(table.Size(), another + 1);
    }
    // The file has no name: nothing is left in the folder.
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
  }
}

TEST(VertexHashTableTest, TellsApartLongNamesOfOneHash) {
  // Two names of one length and one hash, found among numbers of 24 digits
  // (no letters: each folds to itself), are compared byte by byte, whether
  // kept in memory or apart (here every name of more than 15 bytes).
  std::unordered_map<uint32_t, std::string> seen;
  std::string first, second;
  NameBatch batch;
  for (uint64_t n = 0; second.empty(); ++n) {
    std::string name = std::to_string(n);
    name.insert(0, 24 - name.size(), '0');
    batch.Clear();
    const uint32_t hash = batch.Hash(batch.Add(name));
    auto [place, is_new] = seen.try_emplace(hash, name);
    if (!is_new) {
      first = place->second;
      second = name;
    }
  }
  TempDir dir;
  for (bool in_file : {true, false}) {
    SCOPED_TRACE(in_file ? "kept apart" : "in memory");
    VertexHashTable table = in_file ? VertexHashTable(PathText(dir.Path()), 15) : VertexHashTable();
    for (int round = 0; round < 2; ++round) {
      EXPECT_EQ(table.FindOrAdd(first).Number, 1);
      // Compared with the first, which differs early: then written behind it.
      EXPECT_EQ(table.FindOrAdd(second).Number, 2);
      EXPECT_EQ(table.FindOrAdd("a third name, long").Number, 3);
    }
    EXPECT_EQ(table.Size(), 3);
  }
}

TEST(VertexHashTableTest, ABatchOfNamesServesEveryTable) {
  // Long names whose folded bytes outgrow the batch's first memory, filled
  // before any lookup, as a reading thread fills a batch.
  NameBatch batch;
  std::vector<std::string> names;
  for (int n = 0; n < 3000; ++n) {
    names.push_back((n % 2 ? "a Long Name " : "A LONG NAME ") + std::string(n % 40, 'q') +
                    std::to_string(n % 1000));
  }
  names.push_back("");
  names.push_back("short");
  for (const std::string& name : names) batch.Add(name);
  ASSERT_EQ(batch.Size(), names.size());

  VertexHashTable from_batch, one_by_one;
  for (uint32_t i = 0; i < names.size(); ++i) {
    from_batch.Prefetch(batch, i);
    const VertexHashTable::Entry expected = one_by_one.FindOrAdd(names[i]);
    const VertexHashTable::Entry entry = from_batch.FindOrAdd(batch, i);
    ASSERT_EQ(entry.Number, expected.Number) << names[i];
    ASSERT_EQ(entry.IsNew, expected.IsNew) << names[i];
  }
  EXPECT_EQ(from_batch.Size(), 1002);

  // Cleared, the batch numbers its names from 0 again.
  batch.Clear();
  EXPECT_EQ(batch.Add("Short"), 0u);
  EXPECT_EQ(from_batch.FindOrAdd(batch, 0).Number, from_batch.FindOrAdd("short").Number);
}

TEST(VertexHashTableTest, NamesThatCollideUnderAnUnkeyedHashSpreadOverTheTable) {
  // Linear probing at most 70 % full: the longest probe of 20,000 names
  // whose hashes do not collide is a few dozen slots; names that all have
  // one hash need 19,999.
  constexpr int kCount = 20000;
  constexpr size_t kLongestProbe = 500;
  struct Case {
    const char* what;
    std::function<std::string(int, std::mt19937_64&)> name;  // folded
  };
  const Case cases[] = {
      {"crafted, 8 bytes", [](int, std::mt19937_64& r) { return CraftedName(8, r); }},
      {"crafted, 15 bytes", [](int, std::mt19937_64& r) { return CraftedName(15, r); }},
      {"crafted, 40 bytes", [](int, std::mt19937_64& r) { return CraftedName(40, r); }},
      {"counting", [](int n, std::mt19937_64&) { return std::to_string(n); }},
      {"counting, 16 bytes",
       [](int n, std::mt19937_64&) {
         std::string name = "VERTEX " + std::to_string(n);
         return name.insert(7, 16 - name.size(), '0');
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::mt19937_64 random(20261217);  // seeded, so that a failure can be replayed
    std::vector<std::string> names;
    for (int n = 0; n < kCount; ++n) names.push_back(c.name(n, random));
    if (std::string(c.what).starts_with("crafted")) {
      for (const std::string& name : names) ASSERT_EQ(OldHash(name), 0u);
    }
    VertexHashTable table;
    for (int n = 0; n < kCount; ++n) {
      const VertexHashTable::Entry entry = table.FindOrAdd(MixedCase(names[n], random));
      ASSERT_EQ(entry.Number, n + 1);
      ASSERT_TRUE(entry.IsNew);
    }
    // Found again, in other cases, through a batch, which views its long
    // names: they stay until its lookups are done.
    std::vector<std::string> mixed;
    for (const std::string& name : names) mixed.push_back(MixedCase(name, random));
    NameBatch batch;
    for (const std::string& name : mixed) batch.Add(name);
    for (uint32_t n = 0; n < kCount; ++n) {
      const VertexHashTable::Entry entry = table.FindOrAdd(batch, n);
      ASSERT_EQ(entry.Number, static_cast<int32_t>(n + 1));
      ASSERT_FALSE(entry.IsNew);
    }
    EXPECT_EQ(table.Size(), kCount);
    EXPECT_LT(table.LongestProbe(), kLongestProbe);
  }
}

TEST(VertexHashTableTest, TheSystemGivesNewRandomBitsAtEveryCall) {
  // The registry's key comes from them: bits stuck at one value would give
  // every run the same key, and inputs could be crafted against it.
  std::vector<uint64_t> seeds;
  for (int i = 0; i < 4; ++i) seeds.push_back(RandomSeed());
  for (size_t i = 0; i < seeds.size(); ++i) {
    for (size_t j = i + 1; j < seeds.size(); ++j) EXPECT_NE(seeds[i], seeds[j]);
  }
}

}  // namespace
}  // namespace rowlink::test
