#include "engine/reading/csv_splitter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "engine/reading/cell_rules.h"
#include "engine/reading/line_splitter.h"

namespace rowlink {
namespace {

using Cells = std::vector<std::string>;

// The cells of `record`, split in a copy of its own; checks that the
// result's count is the table's. One table serves every split, as in a run.
Cells Split(std::string record, const CsvRules& rules, int32_t limit = MaxFields,
            CsvSplit* result = nullptr) {
  static FieldTable table;
  const CsvSplit split = SplitCsvRecord(record, rules, table, limit);
  EXPECT_EQ(split.Count, table.Count());
  if (result != nullptr) *result = split;
  Cells cells;
  for (int32_t n = 1; n <= split.Count; ++n) cells.emplace_back(table.Field(n));
  return cells;
}

Cells Reference(std::string_view line, std::string_view separator, int32_t limit = MaxFields) {
  static FieldTable table;
  const int32_t count = SplitLine(line, separator, table, limit);
  Cells cells;
  for (int32_t n = 1; n <= count; ++n) cells.emplace_back(table.Field(n));
  return cells;
}

struct SplitCase {
  std::string record;
  std::string separator;
  bool trim;
  Cells cells;
};

TEST(CsvSplitterTest, QuotedCellsHoldSeparatorsLineBreaksAndQuotes) {
  const SplitCase cases[] = {
      {"a,b", ",", false, {"a", "b"}},
      {"\"a,b\",c", ",", false, {"a,b", "c"}},
      {"\"a\"\"b\"", ",", false, {"a\"b"}},
      {"\"\"\"\"", ",", false, {"\""}},
      {"\"\"\"a\"\"\",\"\"", ",", false, {"\"a\"", ""}},
      {"\"a\nb\",\"c\r\nd\",\"e\rf\"", ",", false, {"a\nb", "c\r\nd", "e\rf"}},
      {"O'Brien,'x'", ",", false, {"O'Brien", "'x'"}},  // apostrophes are letters
      {"a\"b,c\"", ",", false, {"a\"b", "c\""}},      // a quote inside a cell is a letter
      {" \"a\"", ",", false, {" \"a\""}},              // ... behind a blank too, without Trim
      {"\"\"", ",", false, {""}},
      {"a,\"\"", ",", false, {"a", ""}},                // a quoted empty last cell counts
      {"a,", ",", false, {"a"}},                        // an unquoted one does not
      {"a,\"b\",", ",", false, {"a", "b"}},
      {",\"\",", ",", false, {"", ""}},
      {"\"a;b\";c", ";", false, {"a;b", "c"}},
      {"\"a::b\"::\"::\"", "::", false, {"a::b", "::"}},
      {"a::\"b\"", "::", false, {"a", "b"}},
      {"\"a\tb\"\tc", "\t", false, {"a\tb", "c"}},
      {"\"a b\" c", " ", false, {"a b", "c"}},
      {"\"a,b\"", "", false, {"a,b"}},                  // no separator: one cell
      {"a,b", "", false, {"a,b"}},
      {"", ",", false, {}},
      {"", ",", true, {}},
      // Trim: blanks and tabs around cells, and around quotes.
      {" a , b\t,\tc ", ",", true, {"a", "b", "c"}},
      {" \"a,b\" , \"c\"\t", ",", true, {"a,b", "c"}},
      {"\" a \"", ",", true, {" a "}},                  // the quotes keep their blanks
      {"  ", ",", true, {""}},
      {"a, ", ",", true, {"a", ""}},
      {" \"\" ", ",", true, {""}},
      {"a\t\tb", "\t", true, {"a", "", "b"}},           // a tab separator stays one
      {" a  b ", " ", true, {"", "a", "", "b"}},        // so does a blank one
      {"a \t b", " ", true, {"a", "", "b"}},
      {"a\r,b\x0b", ",", true, {"a\r", "b\x0b"}},       // only blanks and tabs go
      // Quotes and other bytes behind the first eight.
      {"abcdefghij,\"k,l\"", ",", false, {"abcdefghij", "k,l"}},
      {"a\tbcdefghij,\"k,l\"", ",", false, {"a\tbcdefghij", "k,l"}},
      {"abcdefghij\n,\"k\"\"l\"", ",", false, {"abcdefghij\n", "k\"l"}},
  };
  for (const SplitCase& c : cases) {
    SCOPED_TRACE("[" + c.record + "] at [" + c.separator + "]" + (c.trim ? ", trimmed" : ""));
    CsvSplit split;
    EXPECT_EQ(Split(c.record, {c.separator, c.trim}, MaxFields, &split), c.cells);
    EXPECT_FALSE(split.Fault.has_value());
  }
}

TEST(CsvSplitterTest, RefusesTextBehindAClosingQuoteAndAnOpenQuote) {
  struct Case {
    std::string record;
    bool trim;
    CsvQuoteProblem problem;
    size_t offset;
    int64_t line_breaks;
    Cells before;  // the cells stored before the faulty one
  };
  const Case cases[] = {
      {"\"a\"b,c", false, CsvQuoteProblem::TextAfterClosingQuote, 0, 0, {}},
      {"x,\"a\" ,c", false, CsvQuoteProblem::TextAfterClosingQuote, 2, 0, {"x"}},
      {"x, \"a\"b", true, CsvQuoteProblem::TextAfterClosingQuote, 3, 0, {"x"}},
      {"x,\"a\"\"", false, CsvQuoteProblem::UnclosedQuote, 2, 0, {"x"}},
      {"\"", false, CsvQuoteProblem::UnclosedQuote, 0, 0, {}},
      {"\"a\nb\",\"c\r\nd\",\"e\rf\",\"g\n", false, CsvQuoteProblem::UnclosedQuote, 19, 3,
       {"a\nb", "c\r\nd", "e\rf"}},
      {"\"a\n\"\"\r\",\"b\"\"\"x", false, CsvQuoteProblem::TextAfterClosingQuote, 8, 2,
       {"a\n\"\r"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("[" + c.record + "]");
    CsvSplit split;
    EXPECT_EQ(Split(c.record, {",", c.trim}, MaxFields, &split), c.before);
    ASSERT_TRUE(split.Fault.has_value());
    EXPECT_EQ(split.Fault->Problem, c.problem);
    EXPECT_EQ(split.Fault->Offset, c.offset);
    EXPECT_EQ(split.Fault->LineBreaksBefore, c.line_breaks);
  }
}

TEST(CsvSplitterTest, StopsAtTheLimitWithoutLookingFurther) {
  const CsvRules comma{","};
  EXPECT_EQ(Split("a,\"b,c\",d", comma, 2), (Cells{"a", "b,c"}));
  EXPECT_EQ(Split("a,b", comma, 0), Cells{});
  CsvSplit split;
  EXPECT_EQ(Split("a,\"b\"x", comma, 1, &split), Cells{"a"});
  EXPECT_FALSE(split.Fault.has_value());
  EXPECT_EQ(Split("a,b", comma, -5), Cells{});
  EXPECT_EQ(Split("a,b", comma, MaxFields + 5), (Cells{"a", "b"}));
  std::string wide;
  for (int n = 0; n < MaxFields + 10; ++n) wide += "\"x\",";
  EXPECT_EQ(Split(wide, comma).size(), static_cast<size_t>(MaxFields));
}

TEST(CsvSplitterTest, ATableKeepsNothingOfTheRecordBefore) {
  FieldTable table;
  std::string longer = "1,2,\"3\",4,5";
  SplitCsvRecord(longer, {","}, table);
  std::string shorter = "\"a\",b";
  EXPECT_EQ(SplitCsvRecord(shorter, {","}, table).Count, 2);
  EXPECT_EQ(table.Field(2), "b");
  EXPECT_EQ(table.Field(3), "");
  EXPECT_EQ(table.Field(0), "");
  std::string empty;
  EXPECT_EQ(SplitCsvRecord(empty, {","}, table).Count, 0);
  EXPECT_EQ(table.Field(1), "");
}

// Without any quote, and without Trim, a record is cut exactly as the
// present reading's SplitLine cuts a line: it is the reference.
TEST(CsvSplitterTest, ARecordWithoutQuotesGivesSplitLinesFields) {
  const std::string separators[] = {",", ";", "\t", " ", "::", "ab", "", "\xC2\xA7"};
  const std::string lines[] = {
      "",      "a",       "a,b",     ",a",       "a,,b",   ",,,",      "a,b,",  ",",
      "a;b;",  "a\tb",    "a b  c",  " a ",      "a::b",   ":::",      "a:::b", "::::",
      "xaby",  "abab",    "aab",     "x\xC2\xA7y\xC2\xA7", "a'b",  "'",  "a\tb;c,d e::f",
      std::string("a\0b,c", 5),
  };
  for (const std::string& separator : separators) {
    for (const std::string& line : lines) {
      SCOPED_TRACE("[" + line + "] at [" + separator + "]");
      EXPECT_EQ(Split(line, {separator}), Reference(line, separator));
      EXPECT_EQ(Split(line, {separator}, 2), Reference(line, separator, 2));
    }
  }
}

TEST(CsvSplitterTest, GeneratedRecordsWithoutQuotesGiveSplitLinesFields) {
  std::mt19937 random(2024);  // seeded: a failure can be replayed
  const std::string alphabet = ",;:\t ab'x";
  const std::string separators[] = {",", ";", "::", " ", "\t", "a'", ":;:"};
  for (int round = 0; round < 20000; ++round) {
    std::string line(random() % 24, ' ');
    for (char& c : line) c = alphabet[random() % alphabet.size()];
    const std::string& separator = separators[random() % std::size(separators)];
    const int32_t limit = random() % 4 == 0 ? static_cast<int32_t>(random() % 5) : MaxFields;
    SCOPED_TRACE("round " + std::to_string(round) + ": [" + line + "] at [" + separator + "]");
    ASSERT_EQ(Split(line, {separator}, limit), Reference(line, separator, limit));
  }
}

// NamesWritable: a record split untrimmed that holds no quote, tab, CR or
// LF (nor another byte below 14) says so, and MakeNameWritable would then
// change none of its cells; any other record may hold what it changes.
TEST(CsvSplitterTest, TellsWhetherAnyNameHasAnythingToChange) {
  std::mt19937 random(7);  // seeded: a failure can be replayed
  const std::string alphabet = "ab,;\"\t\r\n\x0b\x0e\x8a\xa2 ";
  for (int round = 0; round < 20000; ++round) {
    std::string record(random() % 20, ' ');
    for (char& c : record) c = alphabet[random() % alphabet.size()];
    const bool trim = random() % 4 == 0;
    SCOPED_TRACE("round " + std::to_string(round) + ": [" + record + "]" +
                 (trim ? ", trimmed" : ""));
    CsvSplit split;
    const Cells cells = Split(record, {",", trim}, MaxFields, &split);
    const bool plain = std::none_of(record.begin(), record.end(), [](char c) {
      return c == '"' || static_cast<unsigned char>(c) < 14;
    });
    ASSERT_EQ(split.NamesWritable, plain && !trim);
    if (split.NamesWritable) {
      for (std::string cell : cells) {
        std::span<char> bytes(cell.data(), cell.size());
        ASSERT_FALSE(MakeNameWritable(bytes)) << cell;
      }
    }
  }
}

}  // namespace
}  // namespace rowlink
