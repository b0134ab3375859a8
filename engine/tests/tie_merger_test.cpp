#include "engine/registry/tie_merger.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/registry/decimal_mean.h"
#include "engine/tests/school_decimal.h"

namespace rowlink::test {
namespace {

using Kind = TieMerger::TieKind;

struct InputTie {
  int32_t first, second;
  std::string value;
};

// What the merger said of a tie: "F0" first with index 0, "D0" a duplicate
// of index 0, "N" no number, "T" a number too long to merge.
std::string Said(const TieMerger::Tie& tie) {
  switch (tie.Kind) {
    case Kind::First:
      return "F" + std::to_string(tie.Index);
    case Kind::Duplicate:
      return "D" + std::to_string(tie.Index);
    case Kind::NotNumber:
      return "N";
    case Kind::TooLong:
      return "T";
  }
  return "?";
}

std::vector<std::string> AddAll(TieMerger& merger, const std::vector<InputTie>& ties) {
  std::vector<std::string> said;
  for (const InputTie& tie : ties) said.push_back(Said(merger.Add(tie.first, tie.second, tie.value)));
  return said;
}

std::vector<std::string> Values(TieMerger& merger) {
  std::vector<std::string> values;
  for (uint32_t index = 0; index < merger.Size(); ++index) {
    values.emplace_back(merger.Value(index));
  }
  return values;
}

const char* Name(NetworkKind kind) {
  switch (kind) {
    case NetworkKind::Undirected:
      return "undirected";
    case NetworkKind::Directed:
      return "directed";
    case NetworkKind::TwoMode:
      return "2-mode";
  }
  return "?";
}

TEST(TieMergerTest, TheKindOfNetworkSaysWhichTiesAreDuplicates) {
  constexpr int32_t kMost = std::numeric_limits<int32_t>::max();
  const std::vector<InputTie> ties = {
      {1, 2, ""}, {2, 1, ""}, {1, 2, ""}, {3, 3, ""}, {3, 3, ""},
      {kMost, 1, ""}, {1, kMost, ""}, {2, 3, ""}, {2, 1, ""},
  };
  struct Case {
    NetworkKind kind;
    std::vector<std::string> said;
  };
  const Case cases[] = {
      // Either order is one tie.
      {NetworkKind::Undirected, {"F0", "D0", "D0", "F1", "D1", "F2", "D2", "F3", "D0"}},
      // Only the same order is; so in a 2-mode network, where the second
      // number counts within the second mode.
      {NetworkKind::Directed, {"F0", "F1", "D0", "F2", "D2", "F3", "F4", "F5", "D1"}},
      {NetworkKind::TwoMode, {"F0", "F1", "D0", "F2", "D2", "F3", "F4", "F5", "D1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Name(c.kind));
    TieMerger merger(c.kind, MergeWay::First, ValueKind::NoValue);
    EXPECT_EQ(AddAll(merger, ties), c.said);
    EXPECT_EQ(merger.Size(), static_cast<uint32_t>(c.kind == NetworkKind::Undirected ? 4 : 6));
  }
}

TEST(TieMergerTest, EachWayMergesTheValues) {
  // Ties 1-2 (in both orders) and 1-3, in an undirected network.
  const auto ties = [](std::vector<std::string> cells) {
    std::vector<InputTie> list = {{1, 2, ""}, {2, 1, ""}, {1, 3, ""}, {1, 2, ""}, {1, 2, ""}};
    for (size_t i = 0; i < list.size(); ++i) list[i].value = cells[i];
    return list;
  };
  const std::vector<InputTie> decimal = ties({"2.50", "0.1", "-4", "0.2", "7e-1"});
  const std::vector<InputTie> commas = ties({"2,50", "0,1", "-4", " 0,2 ", "7e-1"});
  const std::vector<InputTie> cancelling = ties({"1.5", "-2", "1", "0.5", "0"});
  const std::vector<InputTie> words = ties({"a", "b", "", "c", "N/A"});
  struct Case {
    const char* name;
    MergeWay way;
    ValueKind values;
    DecimalMarks marks;
    const std::vector<InputTie>& ties;
    std::vector<std::string> merged;
  };
  const Case cases[] = {
      {"sum", MergeWay::Sum, ValueKind::FromColumn, DecimalMarks::Point, decimal, {"3.5", "-4"}},
      {"sum, decimal commas", MergeWay::Sum, ValueKind::FromColumn, DecimalMarks::PointOrComma,
       commas, {"3.5", "-4"}},
      {"sum to zero", MergeWay::Sum, ValueKind::FromColumn, DecimalMarks::Point, cancelling,
       {"0", "1"}},
      {"count reads no cell", MergeWay::Count, ValueKind::FromColumn, DecimalMarks::Point, words,
       {"4", "1"}},
      {"largest", MergeWay::Max, ValueKind::FromColumn, DecimalMarks::Point, decimal, {"2.5", "-4"}},
      {"largest, decimal commas", MergeWay::Max, ValueKind::FromColumn,
       DecimalMarks::PointOrComma, commas, {"2.5", "-4"}},
      {"smallest", MergeWay::Min, ValueKind::FromColumn, DecimalMarks::Point, decimal, {"0.1", "-4"}},
      {"smallest of a cancelling column", MergeWay::Min, ValueKind::FromColumn,
       DecimalMarks::Point, cancelling, {"-2", "1"}},
      {"first", MergeWay::First, ValueKind::FromColumn, DecimalMarks::Point, decimal,
       {"2.5", "-4"}},
      // With the constant value every tie is worth 1; the cells are not read.
      {"sum of the constant", MergeWay::Sum, ValueKind::ConstantOne, DecimalMarks::Point, words,
       {"4", "1"}},
      {"count of the constant", MergeWay::Count, ValueKind::ConstantOne, DecimalMarks::Point,
       words, {"4", "1"}},
      {"largest of the constant", MergeWay::Max, ValueKind::ConstantOne, DecimalMarks::Point,
       words, {"1", "1"}},
      {"smallest of the constant", MergeWay::Min, ValueKind::ConstantOne, DecimalMarks::Point,
       words, {"1", "1"}},
      {"first of the constant", MergeWay::First, ValueKind::ConstantOne, DecimalMarks::Point,
       words, {"1", "1"}},
      // Without a value part the ties are only made distinct.
      {"sum, no value", MergeWay::Sum, ValueKind::NoValue, DecimalMarks::Point, words, {"", ""}},
      {"count, no value", MergeWay::Count, ValueKind::NoValue, DecimalMarks::Point, words,
       {"", ""}},
      {"first, no value", MergeWay::First, ValueKind::NoValue, DecimalMarks::Point, words,
       {"", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TieMerger merger(NetworkKind::Undirected, c.way, c.values, c.marks);
    EXPECT_EQ(AddAll(merger, c.ties), (std::vector<std::string>{"F0", "D0", "F1", "D0", "D0"}));
    EXPECT_EQ(Values(merger), c.merged);
  }
}

// A cell that is no number is refused wherever it stands, and the merger
// takes nothing from it: a caller may stop or go on.
TEST(TieMergerTest, AValueThatIsNoNumberChangesNothing) {
  struct Case {
    const char* name;
    MergeWay way;
    DecimalMarks marks;
    std::vector<InputTie> ties;
    std::vector<std::string> said;
    std::vector<std::string> merged;
  };
  const Case cases[] = {
      {"a first tie", MergeWay::Sum, DecimalMarks::Point,
       {{1, 2, "N/A"}, {1, 2, "2"}, {1, 3, "1"}}, {"N", "F0", "F1"}, {"2", "1"}},
      {"an empty cell", MergeWay::First, DecimalMarks::Point,
       {{1, 2, ""}, {1, 2, "  "}, {1, 2, "5"}}, {"N", "N", "F0"}, {"5"}},
      {"a later tie", MergeWay::Sum, DecimalMarks::Point,
       {{1, 2, "2"}, {2, 1, "x"}, {1, 2, "3"}}, {"F0", "N", "D0"}, {"5"}},
      {"a later tie of the first way", MergeWay::First, DecimalMarks::Point,
       {{1, 2, "2"}, {1, 2, "two"}}, {"F0", "N"}, {"2"}},
      {"a later tie of the largest", MergeWay::Max, DecimalMarks::Point,
       {{1, 2, "2"}, {1, 2, "9 9"}, {1, 2, "1"}}, {"F0", "N", "D0"}, {"2"}},
      {"a later tie of the smallest", MergeWay::Min, DecimalMarks::Point,
       {{1, 2, "2"}, {1, 2, "-inf"}}, {"F0", "N"}, {"2"}},
      {"a decimal comma without commas", MergeWay::Sum, DecimalMarks::Point,
       {{1, 2, "2,5"}, {1, 2, "1.5"}}, {"N", "F0"}, {"1.5"}},
      {"thousands separators", MergeWay::Sum, DecimalMarks::PointOrComma,
       {{1, 2, "1,000.5"}, {1, 2, "1"}, {1, 2, "0x1A"}}, {"N", "F0", "N"}, {"1"}},
      {"digits beyond 2^26 places from the point", MergeWay::Sum, DecimalMarks::Point,
       {{1, 2, "1e999999999"}, {1, 2, "2"}, {1, 2, "1e-67108865"}, {2, 1, "1e67108864"}},
       {"T", "F0", "T", "T"}, {"2"}},
      {"too long for the first way too", MergeWay::First, DecimalMarks::Point,
       {{1, 2, "2.5"}, {1, 2, "1e99999999999"}, {1, 2, "1e-67108864"}}, {"F0", "T", "D0"},
       {"2.5"}},
      {"too long for the largest", MergeWay::Max, DecimalMarks::Point,
       {{1, 2, "2"}, {1, 2, "-1e999999999"}}, {"F0", "T"}, {"2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TieMerger merger(NetworkKind::Undirected, c.way, ValueKind::FromColumn, c.marks);
    EXPECT_EQ(AddAll(merger, c.ties), c.said);
    EXPECT_EQ(Values(merger), c.merged);
  }
}

// Pairs spread over many vertices, each given three times in a shuffled
// order, with the sum of known values: the table grows many times while
// the indices of the first ties and the values stay.
TEST(TieMergerTest, GrowingKeepsIndicesAndValues) {
  std::mt19937 random(25);
  constexpr int kPairs = 150000;
  struct Pair {
    int32_t first, second;
  };
  std::vector<Pair> pairs;
  for (int n = 0; n < kPairs; ++n) {
    // Neighbouring numbers, as a file's vertices are numbered in order.
    pairs.push_back({n / 7 + 1, n % 7 + n / 7 + 2});
  }
  struct Input {
    uint32_t pair;
    int value;
  };
  std::vector<Input> inputs;
  for (uint32_t p = 0; p < kPairs; ++p) {
    for (int copy = 0; copy < 3; ++copy) inputs.push_back({p, static_cast<int>(p % 1000) + copy});
  }
  std::shuffle(inputs.begin(), inputs.end(), random);

  for (const NetworkKind kind : {NetworkKind::Undirected, NetworkKind::Directed}) {
    SCOPED_TRACE(Name(kind));
    TieMerger merger(kind, MergeWay::Sum, ValueKind::FromColumn);
    std::vector<int64_t> index_of(kPairs, -1);
    std::vector<uint32_t> pair_of;
    int faults = 0;
    for (size_t n = 0; n < inputs.size() && faults < 10; ++n) {
      const Input& input = inputs[n];
      const Pair& pair = pairs[input.pair];
      // The undirected network gets every other tie in the other order.
      const bool turned = kind == NetworkKind::Undirected && n % 2 == 1;
      const TieMerger::Tie tie = merger.Add(turned ? pair.second : pair.first,
                                            turned ? pair.first : pair.second,
                                            std::to_string(input.value));
      if (index_of[input.pair] < 0) {
        index_of[input.pair] = tie.Index;
        pair_of.push_back(input.pair);
        if (tie.Kind != Kind::First || tie.Index != pair_of.size() - 1) {
          ADD_FAILURE() << "tie " << n << ": " << Said(tie) << ", a first one expected";
          ++faults;
        }
      } else if (tie.Kind != Kind::Duplicate || tie.Index != index_of[input.pair]) {
        ADD_FAILURE() << "tie " << n << ": " << Said(tie) << ", a duplicate of "
                      << index_of[input.pair] << " expected";
        ++faults;
      }
    }
    ASSERT_EQ(merger.Size(), static_cast<uint32_t>(kPairs));
    for (uint32_t index = 0; index < merger.Size() && faults < 10; ++index) {
      const std::string expected = std::to_string(3 * (pair_of[index] % 1000) + 3);
      if (merger.Value(index) != expected) {
        ADD_FAILURE() << "index " << index << ": " << merger.Value(index) << ", not " << expected;
        ++faults;
      }
    }
    // Pairs of neighbouring numbers do not pile up in one stretch of the
    // table: at three quarters full, random places give runs of a few
    // hundred slots at most, a hash that keeps the numbers' order thousands.
    EXPECT_LT(merger.LongestProbe(), 1000u);
  }
}

// The memory that the README states: at most 16 bytes a distinct tie for
// the pairs and the table, whenever the table has just grown or is about
// to, plus the values; and the pairs go when the second pass needs only
// the values.
TEST(TieMergerTest, MemoryStaysWithinSixteenBytesADistinctTieAndTheValue) {
  struct Case {
    const char* name;
    MergeWay way;
    ValueKind values;
    size_t value_bytes;
  };
  const Case cases[] = {
      {"no value", MergeWay::Sum, ValueKind::NoValue, 0},
      {"counts", MergeWay::Count, ValueKind::FromColumn, 4},
      {"numbers", MergeWay::Max, ValueKind::FromColumn, 16},
  };
  // What does not grow with the ties: the first table, and one chunk of
  // each list begun and not yet full (with numbers, of their bits too).
  constexpr size_t kFixed = 4096 + (1 << 14) * (8 + 16) + (1 << 14) / 8 + 4096;
  constexpr int32_t kTies = 1 << 21;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TieMerger merger(NetworkKind::Directed, c.way, c.values);
    size_t most = 0;
    for (int32_t n = 0; n < kTies; ++n) {
      merger.Add(n / 1000 + 1, n % 1000 + 1, "2.5");
      const size_t ties = static_cast<size_t>(n) + 1;
      const size_t bytes = merger.AllocatedBytes();
      if (bytes > (16 + c.value_bytes) * ties + kFixed) {
        FAIL() << bytes << " bytes for " << ties << " distinct ties";
      }
      most = std::max(most, bytes);
    }
    ASSERT_EQ(merger.Size(), static_cast<uint32_t>(kTies));
    // Beyond the fixed part the table really is held within its bounds.
    EXPECT_GE(most, (8 + 5 + c.value_bytes) * kTies);
    merger.ReleasePairs();
    EXPECT_LE(merger.AllocatedBytes(), c.value_bytes * kTies + kFixed);
    EXPECT_EQ(merger.Value(kTies - 1), c.values == ValueKind::NoValue ? "" : c.way == MergeWay::Count ? "1" : "2.5");
  }
}

// A tie whose value outgrows a Decimal takes memory for its digits, and a
// bit for each tie up to it; every other tie keeps its 16 bytes.
TEST(TieMergerTest, OnlyTiesThatOutgrowADecimalTakeMore) {
  constexpr int32_t kTies = 100000;
  const std::string long_value = "1" + std::string(499, '7');
  for (const MergeWay way : {MergeWay::Sum, MergeWay::First}) {
    SCOPED_TRACE(static_cast<int>(way));
    TieMerger plain(NetworkKind::Directed, way, ValueKind::FromColumn);
    TieMerger one_long(NetworkKind::Directed, way, ValueKind::FromColumn);
    for (int32_t n = 0; n < kTies; ++n) {
      plain.Add(n + 1, 1, "2.5");
      one_long.Add(n + 1, 1, n == kTies - 1 ? long_value : "2.5");
    }
    const size_t digits = (500 + 8) / 9 * sizeof(uint32_t);
    EXPECT_GE(one_long.AllocatedBytes(), plain.AllocatedBytes() + digits);
    EXPECT_LE(one_long.AllocatedBytes(),
              plain.AllocatedBytes() + digits + sizeof(BigDecimal) + kTies / 8 + 64);
    EXPECT_EQ(one_long.Value(kTies - 1), long_value);
    EXPECT_EQ(one_long.Value(kTies - 2), "2.5");
  }
}

// Whole values are merged as 64-bit numbers until a tie meets a value that
// is not one or a sum leaves 64 bits; every way must still give exactly
// what Decimal's own arithmetic gives for the same cells, whichever kind
// the tie's first value and its later ones are. Several ties at once, so
// that ties of either kind share a word of the bits that tell them apart.
TEST(TieMergerTest, WholeValuesMergeAsDecimalsWould) {
  const std::vector<std::vector<std::string>> cells_of_a_tie = {
      {"5"},
      {"007", "+3", "-0"},
      {"-12", "4", "-1"},
      {"999999999999999999", "999999999999999999", "999999999999999999"},  // 18 digits each
      {"9999999999999999999", "1"},  // 19 digits: read as a Decimal
      {"-999999999999999999", "-999999999999999999", "-999999999999999999", "5"},
      {"2", "2.5", "3"},
      {"2.5", "2", "-7"},
      {"1e2", "5"},
      {"5", " 6", "7 "},  // blanks around a number: a Decimal's reading
      {"0", "0.000", "-0"},
      {"100", "99.99", "100.01", "-100"},
  };
  for (const MergeWay way : {MergeWay::Sum, MergeWay::Max, MergeWay::Min, MergeWay::First}) {
    SCOPED_TRACE(static_cast<int>(way));
    TieMerger merger(NetworkKind::Directed, way, ValueKind::FromColumn);
    std::vector<Decimal> expected;
    // Enough ties that indices 63 and 64 come in every round, each tie
    // getting the cells of one row of the table by turns.
    constexpr int kTies = 150;
    const size_t longest = 4;
    for (size_t round = 0; round < longest; ++round) {
      for (int tie = 0; tie < kTies; ++tie) {
        const std::vector<std::string>& cells = cells_of_a_tie[tie % cells_of_a_tie.size()];
        if (round >= cells.size()) continue;
        const Decimal value = *Decimal::Parse(cells[round]);
        const TieMerger::Tie said = merger.Add(tie + 1, 1, cells[round]);
        ASSERT_NE(said.Kind, Kind::NotNumber) << cells[round];
        ASSERT_EQ(said.Index, static_cast<uint32_t>(tie));
        if (round == 0) {
          expected.push_back(value);
          continue;
        }
        Decimal& kept = expected[static_cast<size_t>(tie)];
        if (way == MergeWay::Sum) {
          ASSERT_TRUE(kept.Add(value));
        }
        if (way == MergeWay::Max && Compare(value, kept) > 0) kept = value;
        if (way == MergeWay::Min && Compare(value, kept) < 0) kept = value;
      }
    }
    for (int tie = 0; tie < kTies; ++tie) {
      EXPECT_EQ(merger.Value(static_cast<uint32_t>(tie)), expected[static_cast<size_t>(tie)].Text())
          << "tie " << tie;
    }
  }
}

// Merged exactly, at any length: nothing is rounded, and the largest and
// the smallest are always one of the values.
TEST(TieMergerTest, MergesExactlyAtAnyLength) {
  const std::string thirty = "123456789012345678901234567890";
  std::string five_hundred;
  for (int i = 0; i < 500; ++i) five_hundred += static_cast<char>('1' + i % 9);
  struct Case {
    const char* name;
    MergeWay way;
    std::vector<std::string> cells;  // of one tie, in their order
    std::string merged;
  };
  const Case cases[] = {
      {"the first of 30 digits", MergeWay::First, {thirty, "1"}, thirty},
      {"10^27 + 0.5 + 0.5", MergeWay::Sum, {"1e27", "0.5", "0.5"},
       "1000000000000000000000000001"},
      {"the largest of two that differ in their 30th digit", MergeWay::Max,
       {thirty, "123456789012345678901234567891", "5"}, "123456789012345678901234567891"},
      {"the smallest of them", MergeWay::Min,
       {"123456789012345678901234567891", thirty, "1e30"}, thirty},
      {"a sum of 500 digits", MergeWay::Sum, {five_hundred, five_hundred, "-" + five_hundred},
       five_hundred},
      {"500 digits and a fraction", MergeWay::Sum, {five_hundred, "0.5"}, five_hundred + ".5"},
      {"whole numbers beyond 64 bits and then a long one", MergeWay::Sum,
       {"999999999999999999", "999999999999999999", "1e40"},
       "10000000000000000000001999999999999999998"},
      {"a Decimal's sum that outgrows it", MergeWay::Sum, {"1e127", "1e-127"},
       "1" + std::string(127, '0') + "." + std::string(126, '0') + "1"},
      {"beyond 10^100 a number", MergeWay::Sum, {"1e100", "1e200", "1"},
       "1" + std::string(99, '0') + "1" + std::string(99, '0') + "1"},
      {"a long sum that cancels to a whole number", MergeWay::Sum, {"0.1", thirty, "-" + thirty, "2.9"},
       "3"},
      {"the largest stays long", MergeWay::Max, {five_hundred, "7", "2.5"}, five_hundred},
      {"the smallest of a long one and a short one", MergeWay::Min, {five_hundred, "-7", "2.5"},
       "-7"},
      {"blanks around the numbers", MergeWay::Sum, {" 1e27 ", "	0.5", "0.5  "},
       "1000000000000000000000000001"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TieMerger merger(NetworkKind::Undirected, c.way, ValueKind::FromColumn);
    // Another tie beside it, merged by turns.
    for (size_t i = 0; i < c.cells.size(); ++i) {
      const Kind kind = i == 0 ? Kind::First : Kind::Duplicate;
      ASSERT_EQ(merger.Add(1, 2, c.cells[i]).Kind, kind) << c.cells[i];
      ASSERT_EQ(merger.Add(3, 4, "1").Kind, kind);
    }
    EXPECT_EQ(merger.Value(0), c.merged);
    EXPECT_EQ(merger.Value(1), c.way == MergeWay::Sum ? std::to_string(c.cells.size()) : "1");
  }
}

// Ties of every form side by side, whole numbers, Decimals and long
// numbers, each merged with cells of every form in a random order, against
// school arithmetic on strings of digits (engine/tests/school_decimal.h).
TEST(TieMergerTest, EveryFormMergesAsSchoolArithmeticDoes) {
  std::mt19937_64 random(20261220);  // seeded, so that a failure can be replayed
  auto below = [&random](int n) { return static_cast<int>(random() % static_cast<uint64_t>(n)); };
  const auto digits = [&](int count) {
    std::string text(1, static_cast<char>('1' + below(9)));
    for (int i = 1; i < count; ++i) text += static_cast<char>('0' + below(10));
    return text;
  };
  const auto cell = [&]() -> std::string {
    const std::string sign = below(3) == 0 ? "-" : "";
    switch (below(6)) {
      case 0: return sign + std::to_string(below(1000));
      case 1: return sign + digits(18);  // the largest whole numbers kept in 64 bits
      case 2: return sign + digits(1 + below(10)) + "." + digits(1 + below(10));
      case 3: return sign + digits(30);
      case 4: return sign + digits(1 + below(500)) + "e" + std::to_string(below(400) - 200);
      default: return sign + digits(500);
    }
  };
  for (const MergeWay way :
       {MergeWay::Sum, MergeWay::Mean, MergeWay::Max, MergeWay::Min, MergeWay::First}) {
    SCOPED_TRACE(static_cast<int>(way));
    TieMerger merger(NetworkKind::Directed, way, ValueKind::FromColumn);
    constexpr int kTies = 300;  // indices on both sides of a word of bits, several times
    std::vector<std::optional<SchoolDecimal>> expected(kTies);
    std::vector<uint64_t> counts(kTies);
    std::vector<uint32_t> index_of(kTies);
    for (int n = 0; n < 20 * kTies; ++n) {
      const int tie = below(kTies);
      const std::string text = cell();
      const SchoolDecimal value = *SchoolRead(text);
      const TieMerger::Tie said = merger.Add(tie + 1, 1, text);
      ASSERT_EQ(said.Kind, expected[tie] ? Kind::Duplicate : Kind::First) << text;
      std::optional<SchoolDecimal>& kept = expected[tie];
      ++counts[tie];
      if (!kept) {
        index_of[tie] = said.Index;
        kept = value;
      } else if (way == MergeWay::Sum || way == MergeWay::Mean) {
        kept = SchoolSum(*kept, value);
      } else if ((way == MergeWay::Max && SchoolCompare(value, *kept) > 0) ||
                 (way == MergeWay::Min && SchoolCompare(value, *kept) < 0)) {
        kept = value;
      }
    }
    for (int tie = 0; tie < kTies; ++tie) {
      if (!expected[tie]) continue;
      std::string text = SchoolText(*expected[tie]);
      if (way == MergeWay::Mean) {
        // The division itself is decimal_mean_test's; here the exact sum and
        // the count that the merger hands it.
        std::string mean;
        AppendMean(text, counts[tie], mean);
        text = mean;
      }
      ASSERT_EQ(merger.Value(index_of[tie]), text) << "tie " << tie;
    }
  }
}

// A cell that only looks whole is no number, whichever kind the tie keeps.
TEST(TieMergerTest, CellsThatAreNoNumberBesideWholeOnes) {
  for (const char* cell : {"", "-", "+", "1-", "12a", "--1", "+-1", "1 2"}) {
    SCOPED_TRACE(cell);
    TieMerger merger(NetworkKind::Directed, MergeWay::Sum, ValueKind::FromColumn);
    EXPECT_EQ(Said(merger.Add(1, 2, cell)), "N");
    EXPECT_EQ(Said(merger.Add(1, 2, "4")), "F0");
    EXPECT_EQ(Said(merger.Add(1, 2, cell)), "N");
    EXPECT_EQ(merger.Value(0), "4");
  }
}

// A count beyond the 32 bits kept in place; the tests lower that limit.
TEST(TieMergerTest, CountsGoBeyondTheCountKeptInPlace) {
  for (const ValueKind values : {ValueKind::FromColumn, ValueKind::ConstantOne}) {
    TieMerger merger(NetworkKind::Undirected, MergeWay::Count, values, DecimalMarks::Point, 3);
    for (int n = 0; n < 7; ++n) merger.Add(1, 2, "");
    for (int n = 0; n < 3; ++n) merger.Add(2, 3, "");
    merger.Add(4, 3, "");
    EXPECT_EQ(Values(merger), (std::vector<std::string>{"7", "3", "1"}));
  }
}

// A mean counts the cells it merged, beyond the count kept in place too,
// and not a cell that it refused.
TEST(TieMergerTest, AMeanCountsTheValuesItMerged) {
  TieMerger merger(NetworkKind::Undirected, MergeWay::Mean, ValueKind::FromColumn,
                   DecimalMarks::Point, 3);
  EXPECT_EQ(Said(merger.Add(1, 2, "1")), "F0");
  EXPECT_EQ(Said(merger.Add(2, 1, "2")), "D0");
  EXPECT_EQ(Said(merger.Add(1, 2, "x")), "N");  // at the count in place: taken back
  EXPECT_EQ(Said(merger.Add(1, 2, "2")), "D0");
  for (int n = 4; n <= 7; ++n) EXPECT_EQ(Said(merger.Add(1, 2, std::to_string(n))), "D0");
  EXPECT_EQ(Said(merger.Add(1, 2, "1e999999999")), "T");  // beyond it: taken back
  EXPECT_EQ(Said(merger.Add(3, 4, "-1")), "F1");
  EXPECT_EQ(Said(merger.Add(4, 3, "-2.5")), "D1");
  EXPECT_EQ(Said(merger.Add(3, 4, "1" + std::string(40, '0'))), "D1");
  // 1 + 2 + 2 + 4 + 5 + 6 + 7 = 27 over 7; (10^40 - 3.5) / 3.
  EXPECT_EQ(Values(merger), (std::vector<std::string>{
                                "3.857142857143", std::string(39, '3') + "2.166666666667"}));
  // The constant value's mean is 1, and no value part stays none.
  TieMerger ones(NetworkKind::Undirected, MergeWay::Mean, ValueKind::ConstantOne);
  ones.Add(1, 2, "");
  ones.Add(1, 2, "");
  EXPECT_EQ(Values(ones), (std::vector<std::string>{"1"}));
  TieMerger none(NetworkKind::Undirected, MergeWay::Mean, ValueKind::NoValue);
  none.Add(1, 2, "");
  EXPECT_EQ(Values(none), (std::vector<std::string>{""}));
}

}  // namespace
}  // namespace rowlink::test
