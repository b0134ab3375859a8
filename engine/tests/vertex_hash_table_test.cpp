#include "engine/vertex_hash_table.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <unordered_map>
#include <vector>

namespace rowlink {
namespace {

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

TEST(VertexHashTableTest, ABatchOfNamesServesEveryTable) {
  // Long names whose folded bytes outgrow the batch's first memory, filled
  // before any lookup, as a reading thread fills a batch.
  VertexHashTable::NameBatch batch;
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

}  // namespace
}  // namespace rowlink
