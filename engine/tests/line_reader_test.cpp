#include "engine/reading/line_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace rowlink {
namespace {

// Hands out a string's bytes, at most `step` at a time, as a file might.
class StringSource : public ByteSource {
 public:
  StringSource(std::string bytes, size_t step) : bytes_(std::move(bytes)), step_(step) {}
  size_t Read(char* buffer, size_t size) override {
    const size_t n = std::min({size, step_, bytes_.size() - position_});
    std::memcpy(buffer, bytes_.data() + position_, n);
    position_ += n;
    return n;
  }

 private:
  std::string bytes_;
  size_t step_;
  size_t position_ = 0;
};

std::vector<std::string> ReadAll(const std::string& bytes, LineRules rules, size_t block,
                                 size_t step) {
  StringSource source(bytes, step);
  LineReader reader(source, rules, block);
  std::vector<std::string> lines;
  std::span<char> line;
  while (reader.ReadLine(line)) lines.emplace_back(line.data(), line.size());
  return lines;
}

int64_t CountAll(const std::string& bytes, LineRules rules, size_t block, size_t step) {
  StringSource source(bytes, step);
  return LineReader(source, rules, block).CountLines();
}

using Lines = std::vector<std::string>;

struct ReaderCase {
  std::string name;
  std::string bytes;
  Lines lines;
};

const std::vector<ReaderCase>& TextCases() {
  static const std::vector<ReaderCase> cases = {
      {"empty file", "", {}},
      {"LF ends lines", "a\nb\n", {"a", "b"}},
      {"CR LF ends lines", "a\r\nb\r\n", {"a", "b"}},
      {"last line without line end", "a\nb", {"a", "b"}},
      {"no empty line behind the last line end", "a\n", {"a"}},
      {"blank lines are lines", "\n\r\n\n", {"", "", ""}},
      {"lone CR is dropped, not a line end", "a\rb\nc\r", {"ab", "c"}},
      {"CR CR LF", "a\r\r\nb", {"a", "b"}},
      {"a last line of only a CR", "a\n\r", {"a", ""}},
      {"Ctrl-Z ends the text", "a\nb\x1a" "c\nd\n", {"a", "b"}},
      {"Ctrl-Z after a line end", "a\n\x1a" "b\n", {"a"}},
      {"Ctrl-Z first", "\x1a" "a\n", {}},
      {"other bytes stay", std::string("x\0y\t\xe9\n", 6), {std::string("x\0y\t\xe9", 5)}},
      // A UTF-8 byte-order mark opening the text is no part of line 1.
      {"a byte-order mark before the first line", "\xef\xbb\xbf" "a\nb\n", {"a", "b"}},
      {"a byte-order mark alone is one empty line", "\xef\xbb\xbf", {""}},
      {"a byte-order mark and a line end", "\xef\xbb\xbf\r\na\n", {"", "a"}},
      {"a byte-order mark, Ctrl-Z", "\xef\xbb\xbf\x1a" "a\n", {""}},
      {"the mark's bytes in a later line are text", "a\n\xef\xbb\xbf" "b\n",
       {"a", "\xef\xbb\xbf" "b"}},
      {"the mark's bytes behind a blank are text", " \xef\xbb\xbf\n", {" \xef\xbb\xbf"}},
      {"a second mark is text", "\xef\xbb\xbf\xef\xbb\xbf" "a", {"\xef\xbb\xbf" "a"}},
      {"part of a mark is text", "\xef\xbb" "a\n", {"\xef\xbb" "a"}},
      {"a mark that a lone CR cuts is text", "\xef\r\xbb\xbf" "a\n", {"\xef\xbb\xbf" "a"}},
      {"Ctrl-Z within a mark", "\xef\xbb\x1a\xbf\n", {"\xef\xbb"}},
  };
  return cases;
}

TEST(LineReaderTest, SplitsTextIntoLines) {
  // Tiny blocks and reads make every line cross a block boundary somewhere.
  for (const ReaderCase& c : TextCases()) {
    for (size_t block : {size_t{1}, size_t{2}, size_t{3}, LineReader::kDefaultBlockSize}) {
      for (size_t step : {size_t{1}, size_t{2}, size_t{1000}}) {
        SCOPED_TRACE(c.name + ", block " + std::to_string(block) + ", step " + std::to_string(step));
        EXPECT_EQ(ReadAll(c.bytes, {}, block, step), c.lines);
        EXPECT_EQ(CountAll(c.bytes, {}, block, step), static_cast<int64_t>(c.lines.size()));
      }
    }
  }
}

TEST(LineReaderTest, BatchesHoldTheSameLinesAndFlagTheirQuotes) {
  std::string text;
  Lines expected;
  for (int n = 0; n < 200; ++n) {
    std::string line = "line " + std::to_string(n);
    if (n % 37 == 5) line += "\"quoted\"";
    if (n % 53 == 7) line += "O'Brien";
    if (n % 41 == 3) line.insert(2, "\r");  // a lone CR, to be dropped
    text += line + (n % 2 ? "\r\n" : "\n");
    line.erase(std::remove(line.begin(), line.end(), '\r'), line.end());
    expected.push_back(line);
  }
  for (size_t block : {size_t{5}, size_t{64}, size_t{1000}}) {
    SCOPED_TRACE("block " + std::to_string(block));
    StringSource source(text, 17);
    LineReader reader(source, {}, block);
    std::span<char> batch[7];
    Lines lines;
    while (const size_t count = reader.ReadLines(batch)) {
      for (size_t i = 0; i < count; ++i) {
        const std::string line(batch[i].data(), batch[i].size());
        if (line.find_first_of("\"'") != std::string::npos) {
          EXPECT_TRUE(reader.MayHoldQuotes()) << line;
        }
        lines.push_back(line);
      }
    }
    EXPECT_EQ(lines, expected);
  }
}

// Whether the text starts with the mark is known after counting as after
// reading, however the source hands out its bytes; a reader told to keep
// the mark hands it out with line 1.
TEST(LineReaderTest, KnowsWhetherTheTextStartsWithAByteOrderMark) {
  const std::pair<std::string, bool> cases[] = {
      {"\xef\xbb\xbf" "a;b\n", true}, {"\xef\xbb\xbf", true},  {"\xef\xbb\xbf\n", true},
      {"a\n\xef\xbb\xbf\n", false},    {"\xef\xbb", false},      {"", false},
      {"\xef\xbb\x1a\xbf", false},      {"\r\xef\xbb\xbf", false},
  };
  for (const auto& [bytes, starts] : cases) {
    for (size_t block : {size_t{1}, size_t{2}, size_t{4096}}) {
      for (size_t step : {size_t{1}, size_t{1000}}) {
        SCOPED_TRACE(::testing::PrintToString(bytes) + ", block " + std::to_string(block) +
                     ", step " + std::to_string(step));
        StringSource counted(bytes, step);
        LineReader counter(counted, {}, block);
        counter.CountLines();
        EXPECT_EQ(counter.StartsWithByteOrderMark(), starts);
        StringSource read(bytes, step);
        LineReader reader(read, {}, block);
        std::span<char> line;
        while (reader.ReadLine(line)) {
        }
        EXPECT_EQ(reader.StartsWithByteOrderMark(), starts);
      }
    }
  }
  const LineRules keep{.DropsByteOrderMark = false};
  EXPECT_EQ(ReadAll("\xef\xbb\xbf" "a\nb\n", keep, 2, 1), (Lines{"\xef\xbb\xbf" "a", "b"}));
}

TEST(LineReaderTest, WorkFilesAreReadToTheirRealEnd) {
  const LineRules raw{.CtrlZEndsText = false};
  EXPECT_EQ(ReadAll("a\x1a" "b\r\nc\r\n", raw, 4, 3), (Lines{"a\x1a" "b", "c"}));
}

TEST(LineReaderTest, LongLineGrowsTheBuffer) {
  const std::string long_line(100000, 'n');
  EXPECT_EQ(ReadAll("a\n" + long_line + "\r\nb", {}, 16, 7), (Lines{"a", long_line, "b"}));
}

// The longest line is measured as read, without its line end: LF and CR
// LF alike, a lone CR counted, the last line without a line end too.
TEST(LineReaderTest, TheLengthLimitCountsTheLineWithoutItsEnd) {
  const LineRules rules{.MaxLineBytes = 20};
  const std::string longest(20, 'n');
  struct Case {
    const char* name;
    std::string bytes;
    int64_t refused_line;  // the line the error names; 0: none is refused
  };
  const Case cases[] = {
      {"the longest line, LF", longest + "\nb\n", 0},
      {"the longest line, CR LF", longest + "\r\nb\r\n", 0},
      {"the longest line, last, without a line end", "a\n" + longest, 0},
      {"one byte more, LF", longest + "n\n", 1},
      {"one byte more, CR LF", "a\r\nb\r\n" + longest + "n\r\n", 3},
      {"one byte more, last, without a line end", "a\n" + longest + "n", 2},
      {"a lone CR counts", longest.substr(1) + "\rn\n", 1},
      {"far longer", "a\n" + longest + longest + longest + "\n", 2},
      // The mark is part of line 1.
      {"a byte-order mark and the rest of the longest line",
       "\xef\xbb\xbf" + longest.substr(3) + "\r\nb\n", 0},
      {"a byte-order mark and one byte more", "\xef\xbb\xbf" + longest.substr(2) + "\n", 1},
  };
  for (const Case& c : cases) {
    for (size_t block : {size_t{4}, size_t{16}, size_t{64}}) {
      SCOPED_TRACE(std::string(c.name) + ", block " + std::to_string(block));
      int64_t refused_line = 0;
      try {
        ReadAll(c.bytes, rules, block, 5);
      } catch (const ELineTooLong& error) {
        refused_line = error.LineNumber();
      }
      EXPECT_EQ(refused_line, c.refused_line);
    }
  }
}

// What a reader hands out, read the way the conversion reads: batches of
// lines, changed in place, the buffer traded away behind each batch, and
// the quote note asked for each batch.
struct Reading {
  Lines lines;
  std::vector<bool> may_hold_quotes;  // one a batch
  bool operator==(const Reading&) const = default;
};

Reading ReadTrading(const std::string& bytes, LineRules rules, size_t block, size_t step,
                    size_t batch_size) {
  StringSource source(bytes, step);
  LineReader reader(source, rules, block);
  std::vector<std::span<char>> batch(batch_size);
  LineReader::Buffer spare;
  Reading reading;
  while (const size_t count = reader.ReadLines(batch)) {
    for (size_t i = 0; i < count; ++i) {
      const std::string line(batch[i].data(), batch[i].size());
      if (line.find_first_of("\"'") != std::string::npos) {
        EXPECT_TRUE(reader.MayHoldQuotes()) << line;
      }
      reading.lines.push_back(line);
      // The lines are the caller's to change, and what it writes there
      // must not make line ends.
      std::fill(batch[i].begin(), batch[i].end(), '\n');
    }
    reading.may_hold_quotes.push_back(reader.MayHoldQuotes());
    reader.TradeBuffer(spare);
  }
  return reading;
}

// The line ends found 16 bytes at a time give the lines that the portable
// search gives: each line end, quote and CR at every place around the 16-,
// 32- and 64-byte windows and the ends of blocks and reads.
TEST(LineReaderTest, TheWideSearchFindsWhatThePortableOneFinds) {
  std::vector<std::pair<std::string, std::string>> texts;
  // One line end (LF, CR LF, and a lone CR next to it) at every place of
  // two windows, then a run of short lines.
  for (size_t at = 0; at <= 130; ++at) {
    const std::string before(at, 'a');
    const std::string rest = "bcd\nef\n\ng\r\nh";
    texts.push_back({"LF at " + std::to_string(at), before + "\n" + rest});
    texts.push_back({"CR LF at " + std::to_string(at), before + "\r\n" + rest});
    texts.push_back({"lone CR at " + std::to_string(at), before + "\rx\n" + rest});
    texts.push_back({"CR last at " + std::to_string(at), before + "\r"});
    texts.push_back({"quote at " + std::to_string(at), before + "\"\n" + rest});
    texts.push_back({"apostrophe at " + std::to_string(at), before + "'\r\n" + rest});
  }
  // Lines of every length from 0 to 70, so that line ends fall at every
  // place of a window, over several windows; LF and CR LF.
  for (const char* end : {"\n", "\r\n"}) {
    std::string text;
    for (size_t length = 0; length <= 70; ++length) text += std::string(length, 'x') + end;
    texts.push_back({std::string("every length, ") + (end[0] == '\r' ? "CR LF" : "LF"), text});
  }
  // Seeded bytes drawn mostly from the line ends, CRs and quotes.
  uint32_t state = 12345;
  for (int n = 0; n < 40; ++n) {
    std::string text;
    const size_t length = 50 + 13 * n;
    for (size_t i = 0; i < length; ++i) {
      state = state * 1664525u + 1013904223u;
      text += "\n\r\"'ab,c\n\r"[(state >> 24) % 10];
    }
    texts.push_back({"mixed " + std::to_string(n), text});
  }
  for (const auto& [name, text] : texts) {
    for (size_t block : {size_t{1}, size_t{15}, size_t{64}, size_t{65}, size_t{100},
                         size_t{4096}}) {
      for (size_t step : {size_t{1}, size_t{16}, size_t{63}, size_t{1000}}) {
        for (size_t batch : {size_t{1}, size_t{5}}) {
          SCOPED_TRACE(name + ", block " + std::to_string(block) + ", step " +
                       std::to_string(step) + ", batch " + std::to_string(batch));
          const Reading portable = ReadTrading(text, {.PortableScan = true}, block, step, batch);
          const Reading wide = ReadTrading(text, {}, block, step, batch);
          ASSERT_EQ(wide, portable);
          ASSERT_EQ(ReadAll(text, {}, block, step), portable.lines);
        }
      }
    }
  }
}

TEST(LineReaderTest, LineMayBeChangedInPlace) {
  StringSource source("ab\ncd\n", 100);
  LineReader reader(source);
  std::span<char> line;
  ASSERT_TRUE(reader.ReadLine(line));
  line[0] = 'X';
  EXPECT_EQ(std::string(line.data(), line.size()), "Xb");
  ASSERT_TRUE(reader.ReadLine(line));
  EXPECT_EQ(std::string(line.data(), line.size()), "cd");
  EXPECT_FALSE(reader.ReadLine(line));
  EXPECT_FALSE(reader.ReadLine(line));
}

}  // namespace
}  // namespace rowlink
