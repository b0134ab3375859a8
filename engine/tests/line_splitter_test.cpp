#include "engine/reading/line_splitter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "engine/reading/byte_search.h"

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

// The fields of SplitLineWide and SplitLinePortable, compared field by
// field: the same bytes of the same line, not equal copies. The tables are
// made once, as a table is large.
void ExpectSameSplit(std::string_view line, std::string_view separator, int32_t limit) {
  static FieldTable portable, wide;
  const int32_t count = SplitLinePortable(line, separator, portable, limit);
  ASSERT_EQ(SplitLineWide(line, separator, wide, limit), count);
  ASSERT_EQ(wide.Count(), count);
  for (int32_t n = 1; n <= count; ++n) {
    ASSERT_EQ(wide.Field(n).data(), portable.Field(n).data()) << "field " << n;
    ASSERT_EQ(wide.Field(n).size(), portable.Field(n).size()) << "field " << n;
  }
}

// The separators found 16 bytes at a time are the ones that the portable
// search finds: at every place around the 16-, 32- and 64-byte windows,
// next to each other, at the line's ends, of one byte and of several (one
// longer than a window too), with parts of the separator that are none,
// and under every limit.
TEST(SplitLineTest, TheWideSearchFindsWhatThePortableOneFinds) {
  const std::string separators[] = {",", "\t", "::", "ab", "<->", "0123456789abcdefghij"};
  const int32_t limits[] = {0, 1, 2, 3, MaxFields};
  // The line lies at every offset from a 16-byte boundary of its memory.
  alignas(16) char memory[256];
  const auto place = [&memory](const std::string& line, size_t offset) {
    std::memcpy(memory + offset, line.data(), line.size());
    return std::string_view(memory + offset, line.size());
  };
  for (const std::string& separator : separators) {
    SCOPED_TRACE("separator [" + separator + "]");
    // One and two separators at every place in lines of up to 70 bytes.
    for (size_t length = 0; length <= 70; ++length) {
      for (size_t first = 0; first <= length; ++first) {
        for (size_t second = first; second <= std::min(length, first + 20); ++second) {
          std::string line(length, 'x');
          line.insert(second, separator);
          if (second != first || first == 0) line.insert(first, separator);
          const size_t offset = (length + first) % 16;
          SCOPED_TRACE("line [" + line + "]");
          for (int32_t limit : limits) ExpectSameSplit(place(line, offset), separator, limit);
        }
      }
    }
    // Seeded lines drawn from the separator's bytes and one other, so that
    // separators touch, overlap and break off.
    const std::string alphabet = separator + "x";
    uint32_t state = 99;
    for (int n = 0; n < 3000; ++n) {
      std::string line;
      const size_t length = n % 150;
      for (size_t i = 0; i < length; ++i) {
        state = state * 1664525u + 1013904223u;
        line += alphabet[(state >> 24) % alphabet.size()];
      }
      SCOPED_TRACE("line [" + line + "]");
      for (int32_t limit : limits) ExpectSameSplit(place(line, n % 16), separator, limit);
    }
  }
  // And the portable fields are the ones a plain search gives.
  EXPECT_EQ(Split("aaaaaaaaaaaaaaa,bbbbbbbbbbbbbbbb,,c,", ","),
            (Fields{"aaaaaaaaaaaaaaa", "bbbbbbbbbbbbbbbb", "", "c"}));
  EXPECT_EQ(Split("::::::::::::::::::x:::", "::"),
            (Fields{"", "", "", "", "", "", "", "", "", "x", ":"}));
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
