#include "engine/line_splitter.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/byte_search.h"

#include <string>
#include <vector>

namespace rowlink {
namespace {

using Fields = std::vector<std::string>;

Fields Split(std::string_view line, std::string_view separator, int32_t limit = MaxFields) {
  FieldTable table;
  const int32_t count = SplitLine(line, separator, table, limit);
  EXPECT_EQ(count, table.Count());
  Fields fields;
  for (int32_t n = 1; n <= count; ++n) fields.emplace_back(table.Field(n));
  return fields;
}

struct SplitCase {
  std::string line;
  std::string separator;
  Fields fields;
};

TEST(SplitLineTest, CutsAtEveryWholeSeparator) {
  const SplitCase cases[] = {
      {"a\tb\tc", "\t", {"a", "b", "c"}},
      {"a,,b", ",", {"a", "", "b"}},
      {",a", ",", {"", "a"}},
      {",,,", ",", {"", "", ""}},
      {",", ",", {""}},
      {"a,b,", ",", {"a", "b"}},            // no empty field behind a final separator
      {"", ",", {}},
      {"x;y", ",", {"x;y"}},
      {"x;y", "", {"x;y"}},                 // the empty separator is never found
      {"a::b", "::", {"a", "b"}},
      {":::", "::", {"", ":"}},
      {"a:::b", "::", {"a", ":b"}},         // left to right, without overlap
      {"a  b", " ", {"a", "", "b"}},
      {" a", " ", {"", "a"}},
      {"xABy", "ab", {"xABy"}},             // letter case counts
      {"a ; b", ";", {"a ", " b"}},         // fields keep their blanks
      {"\xf0\x9f\x98\x80,\xc3\xa9", ",", {"\xf0\x9f\x98\x80", "\xc3\xa9"}},
      {std::string("a\0b,c", 5), ",", {std::string("a\0b", 3), "c"}},
  };
  for (const SplitCase& c : cases) {
    SCOPED_TRACE("line [" + c.line + "] at [" + c.separator + "]");
    EXPECT_EQ(Split(c.line, c.separator), c.fields);
  }
}

TEST(SplitLineTest, FieldsOutsideTheLineReadEmpty) {
  FieldTable table;
  SplitLine("1,2,3,4,5,6,7,8,9", ",", table);
  EXPECT_EQ(table.Field(9), "9");
  // A shorter line must not inherit the cells of the longer one before it.
  EXPECT_EQ(SplitLine("a,b,c,d,e,f,g", ",", table), 7);
  EXPECT_EQ(table.Field(7), "g");
  EXPECT_EQ(table.Field(8), "");
  EXPECT_EQ(table.Field(9), "");
  EXPECT_EQ(table.Field(0), "");
  EXPECT_EQ(table.Field(-1), "");
  EXPECT_EQ(table.Field(MaxFields + 1), "");
  EXPECT_EQ(SplitLine("", ",", table), 0);
  EXPECT_EQ(table.Field(1), "");
}

TEST(SplitLineTest, StopsAtTheLimit) {
  EXPECT_EQ(Split("a,b,c,d", ",", 2), (Fields{"a", "b"}));
  EXPECT_EQ(Split("a::b::c", "::", 2), (Fields{"a", "b"}));
  EXPECT_EQ(Split("a,b", ",", 0), Fields{});
  EXPECT_EQ(Split("a", "", 0), Fields{});

  // A line of more fields than the table holds keeps the first MaxFields.
  std::string wide;
  for (int n = 1; n <= MaxFields + 5; ++n) wide += std::to_string(n) + ",";
  FieldTable table;
  EXPECT_EQ(SplitLine(wide, ",", table, MaxFields + 100), MaxFields);
  EXPECT_EQ(table.Field(MaxFields), std::to_string(MaxFields));
}

TEST(FindByteTest, FindsTheFirstOccurrenceAtEveryPosition) {
  for (size_t length = 0; length <= 20; ++length) {
    for (size_t at = 0; at <= length; ++at) {
      std::string text(length, 'x');
      if (at < length) text[at] = ',';
      if (at + 1 < length) text[at + 1] = ',';  // a second one behind it
      SCOPED_TRACE("length " + std::to_string(length) + ", comma at " + std::to_string(at));
      EXPECT_EQ(FindByte(text.data(), text.data() + length, ','), text.data() + at);
    }
  }
  const std::string high = "\x80\xff\x01,\xac";  // bytes that confuse a careless word search
  EXPECT_EQ(FindByte(high.data(), high.data() + high.size(), ','), high.data() + 3);
  EXPECT_EQ(FindByte(high.data(), high.data() + high.size(), '\xff'), high.data() + 1);
}

// The word search against a byte-by-byte one, over words whose bytes lie
// next to the one looked for (a byte one above it, before it, is what
// fools a search that reads the word's marks from the wrong end).
TEST(FindByteTest, AgreesWithAPlainSearchNextToNeighbouringBytes) {
  const std::string neighbours = {',', '-', '+', '\0', '\xff', 'x'};
  for (const std::string& text : {std::string("abcdef-,"), std::string("-,-,-,-,-,"),
                                  std::string("+-+-+-+-,+"), std::string("\xff\xff,\xff")}) {
    for (size_t start = 0; start < text.size(); ++start) {
      SCOPED_TRACE(text.substr(start));
      const char* const end = text.data() + text.size();
      EXPECT_EQ(FindByte(text.data() + start, end, ','), std::find(text.data() + start, end, ','));
    }
  }
  // Every string of up to 9 bytes drawn from the neighbours.
  std::string text;
  for (size_t length = 1; length <= 9; ++length) {
    text.assign(length, ',');
    size_t combinations = 1;
    for (size_t i = 0; i < length && combinations < 200000; ++i) combinations *= neighbours.size();
    for (size_t n = 0; n < combinations; ++n) {
      for (size_t i = 0, rest = n; i < length; ++i, rest /= neighbours.size()) {
        text[i] = neighbours[rest % neighbours.size()];
      }
      const char* const end = text.data() + length;
      const char* const begin = text.data();
      ASSERT_EQ(FindByte(begin, end, ','), std::find(begin, end, ',')) << text;
    }
  }
}

TEST(StripQuotesTest, RemovesDoubleAndSingleQuotesOnly) {
  const std::pair<std::string, std::string> cases[] = {
      {"\"x,y\",z", "x,y,z"},
      {"O'Brien", "OBrien"},
      {"\"'\"''\"", ""},
      {"no quotes", "no quotes"},
      {"\xe2\x80\x9c" "curly" "\xe2\x80\x9d", "\xe2\x80\x9c" "curly" "\xe2\x80\x9d"},
      {"", ""},
  };
  for (const auto& [line, stripped] : cases) {
    SCOPED_TRACE(line);
    std::string text = line;
    StripQuotes(text);
    EXPECT_EQ(text, stripped);
  }
  // After the quotes go, the separator between them separates.
  std::string line = "\"x,y\",z";
  StripQuotes(line);
  EXPECT_EQ(Split(line, ","), (Fields{"x", "y", "z"}));
}

}  // namespace
}  // namespace rowlink
