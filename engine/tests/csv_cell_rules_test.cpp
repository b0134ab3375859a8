#include "engine/reading/cell_rules.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace rowlink {
namespace {

TEST(CellRulesTest, TrimCutsBlanksAndTabsOnly) {
  struct Case {
    std::string cell, trimmed;
  };
  const Case cases[] = {
      {"", ""},
      {"ann", "ann"},
      {"  ann  ", "ann"},
      {"\tann\t", "ann"},
      {" \t ann smith \t ", "ann smith"},  // blanks inside stay
      {" \t ", ""},
      {"\rann\n", "\rann\n"},              // line ends are no blanks
      {"\vann\f", "\vann\f"},
      {std::string("\0ann", 4), std::string("\0ann", 4)},
      {"\xC2\xA0" "ann", "\xC2\xA0" "ann"},  // nor is a no-break space
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("[" + c.cell + "]");
    EXPECT_EQ(TrimBlanksAndTabs(c.cell), c.trimmed);
  }
}

TEST(CellRulesTest, NumbersAreReadWithAPointOrAComma) {
  struct Case {
    std::string cell;
    std::optional<std::string> written;  // nothing: no number, and the cell stays
  };
  // The written number is the cell's bytes in place: blanks around it are
  // no part of it, as in merging and the text reading's merges.
  const Case cases[] = {
      {"3", "3"},
      {"007", "007"},
      {"-12", "-12"},
      {"+4", "+4"},
      {"2.5", "2.5"},
      {"2,5", "2.5"},
      {"-0,75", "-0.75"},
      {"+,5", "+.5"},
      {".5", ".5"},
      {"5.", "5."},
      {"5,", "5."},
      {"1e3", "1e3"},
      {"1E-3", "1E-3"},
      {"2,5e+10", "2.5e+10"},
      {".5E2", ".5E2"},
      {"123456789012345678901234567890", "123456789012345678901234567890"},
      {"", std::nullopt},
      {" ", std::nullopt},   // blanks only: an empty cell, no number
      {" \t ", std::nullopt},
      {" 3", "3"},
      {"3 ", "3"},
      {"\t-2,5  ", "-2.5"},
      {" 1e3\t", "1e3"},
      {"3 4", std::nullopt},
      {"-", std::nullopt},
      {"+", std::nullopt},
      {".", std::nullopt},
      {",", std::nullopt},
      {"-.", std::nullopt},
      {"1.5.2", std::nullopt},
      {"1,5,2", std::nullopt},
      {"1.000,5", std::nullopt},  // thousands separators
      {"1,000.5", std::nullopt},
      {"1e", std::nullopt},
      {"1e+", std::nullopt},
      {"e5", std::nullopt},
      {"1e5.5", std::nullopt},
      {"1e,5", std::nullopt},
      {"--1", std::nullopt},
      {"+-1", std::nullopt},
      {"inf", std::nullopt},
      {"-Infinity", std::nullopt},
      {"nan", std::nullopt},
      {"NaN", std::nullopt},
      {"0x1A", std::nullopt},
      {"0x1p3", std::nullopt},
      {"$1F", std::nullopt},
      {"12abc", std::nullopt},
      {"1 000", std::nullopt},
      {"3\r", std::nullopt},
      {"\xD9\xA3", std::nullopt},  // an Arabic-Indic digit
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("[" + c.cell + "]");
    std::string cell = c.cell;
    const std::optional<std::span<char>> number = NumberWithPoint(cell);
    ASSERT_EQ(number.has_value(), c.written.has_value());
    if (!number) {
      EXPECT_EQ(cell, c.cell);
      continue;
    }
    EXPECT_EQ(std::string(number->data(), number->size()), *c.written);
    // In the cell's own bytes, which keep their blanks.
    EXPECT_GE(number->data(), cell.data());
    EXPECT_LE(number->data() + number->size(), cell.data() + cell.size());
  }
}

TEST(CellRulesTest, NamesLoseWhatTheNetworkFileCannotHold) {
  struct Case {
    std::string name, written;
  };
  const Case cases[] = {
      {"", ""},
      {"ann", "ann"},
      {"O'Brien", "O'Brien"},
      {"the \"Dutch\" club", "the 'Dutch' club"},
      {"\"", "'"},
      {"ann\nsmith", "ann smith"},
      {"ann\r\nsmith", "ann smith"},  // one line break, one blank
      {"ann\rsmith", "ann smith"},
      {"ann\n\rsmith", "ann  smith"},  // LF, then a lone CR: two line breaks
      {"ann\r\r\nsmith", "ann  smith"},
      {"\r\n", " "},
      {"ann\r", "ann "},
      {"ann\tsmith", "ann smith"},
      {"\t\"\r\n\"\t", " ' ' "},
      {std::string("a\0\x1b\xe9", 4), std::string("a\0\x1b\xe9", 4)},  // other bytes stay
      // Bytes a bit off those that change, or with the high bit set, stay.
      {"\x0b\x0c\x0e!#\x89\x8a\x8d\xa2\xff\x01", "\x0b\x0c\x0e!#\x89\x8a\x8d\xa2\xff\x01"},
      {"abcdefg\r\nhijk", "abcdefg hijk"},  // a CR LF across eight bytes
      {"abcdefghijkl\"mn\tz", "abcdefghijkl'mn z"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("[" + c.name + "]");
    std::string buffer = c.name + "~~";  // bytes behind the name must stay
    std::span<char> name(buffer.data(), c.name.size());
    EXPECT_EQ(MakeNameWritable(name), c.written != c.name);
    EXPECT_EQ(name.data(), buffer.data());
    EXPECT_EQ(std::string(name.data(), name.size()), c.written);
    EXPECT_EQ(buffer.substr(buffer.size() - 2), "~~");
  }
}

// A name of 20 bytes with one byte to change at each place: before it,
// within and behind the eight bytes that are looked at together.
TEST(CellRulesTest, NamesChangeWhereverTheByteStands) {
  const struct {
    char byte, written;
  } changes[] = {{'"', '\''}, {'\t', ' '}, {'\n', ' '}, {'\r', ' '}};
  for (const auto& change : changes) {
    for (size_t at = 0; at < 20; ++at) {
      SCOPED_TRACE("byte " + std::to_string(change.byte) + " at " + std::to_string(at));
      std::string buffer(20, 'x');
      buffer[at] = change.byte;
      std::span<char> name(buffer.data(), buffer.size());
      EXPECT_TRUE(MakeNameWritable(name));
      std::string written(20, 'x');
      written[at] = change.written;
      EXPECT_EQ(std::string(name.data(), name.size()), written);
    }
  }
}

}  // namespace
}  // namespace rowlink
