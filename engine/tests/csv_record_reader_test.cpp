/*
 * Tests CsvRecordReader straight on a StepSource, with no TextSource between them, so records come
 * out as the raw bytes of their lines. ReadAll drives ReadLine to the end, keeping each record
 * with the line it began on. CountAll runs CountLines on a fresh reader over the same bytes, and
 * the result must match the record count. A case table runs over many block and read sizes.
 * Further tests cover the sep= separator before the first record, batches in traded buffers,
 * records changed in place, and the length limits of LineRules and kMaxLineBytes.
 */
#include "engine/reading/csv_record_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/system/errors.h"
#include "engine/tests/csv_string_source.h"

namespace rowlink {
namespace {

// A record as ReadLine gives it: without its line end, but with its quotes, doubled quotes and
// quoted line breaks kept.
struct Record {
  std::string bytes;
  int64_t line;  // where it began
  bool operator==(const Record&) const = default;
};
using Records = std::vector<Record>;

// Lets gtest print Records in failure messages; the brackets show blanks and line breaks at a
// record's edges.
void PrintTo(const Record& record, std::ostream* out) {
  *out << "{[" << record.bytes << "] at line " << record.line << "}";
}

// `lines_read` counts lines of text, those inside quoted cells included: "\"a\nb\",c\nd\n" gives
// two records but 3 lines.
struct Reading {
  Records records;
  std::optional<CsvQuoteFault> fault;
  int64_t lines_read = 0;
};

// `limits` is empty by default; only the length test passes a MaxLineBytes.
Reading ReadAll(const std::string& bytes, const CsvRules& rules, size_t block, size_t step,
                LineRules limits = {}) {
  StepSource source(bytes, step);
  CsvRecordReader reader(source, rules, limits, block);
  Reading reading;
  std::span<char> record;
  while (reader.ReadLine(record)) {
    reading.records.push_back({std::string(record.data(), record.size()), reader.RecordLine()});
  }
  // After the first false, whether at the end or at a fault, another ReadLine must also return
  // false.
  EXPECT_FALSE(reader.ReadLine(record));  // the end stays the end
  reading.fault = reader.Fault();
  reading.lines_read = reader.LinesRead();
  return reading;
}

// A fresh StepSource is needed because ReadAll's is used up. In fault cases the count must equal
// only the records before the fault, as ReadAll collects them.
int64_t CountAll(const std::string& bytes, const CsvRules& rules, size_t block, size_t step) {
  StepSource source(bytes, step);
  return CsvRecordReader(source, rules, {}, block).CountLines();
}

struct ReaderCase {
  std::string name;
  std::string bytes;
  CsvRules rules;
  Records records;
  int64_t lines_read;
  std::optional<CsvQuoteProblem> problem = std::nullopt;
  // In fault cases `records` and `lines_read` stop before the faulty record. `fault_line` is where
  // the faulty cell opens, which can be later than its record's start: "the faulty cell's own
  // line" expects 3, not 2.
  int64_t fault_line = 0;
};

// Kept in a function-local static and returned by reference, so the long generated cases are built
// once however often this is called.
const std::vector<ReaderCase>& Cases() {
  const CsvRules comma{","};
  const CsvRules colons{"::"};
  const CsvRules none{""};
  const CsvRules comma_trimmed{",", true};
  const CsvRules blank_trimmed{" ", true};
  // Records of 0 to 17 bytes and then `tail`, each with `line_end`: a
  // record's end, quote or CR stands at every place of the eight bytes that
  // the reader looks at together.
  const auto at_every_place = [&comma](std::string name, const std::string& tail,
                                       const std::string& line_end, int64_t breaks_in_tail) {
    ReaderCase made{std::move(name), "", comma, {}, 0};
    // Lengths 0 to 17 shift the tail through every offset within eight bytes twice over, plus one,
    // so each marker lands at each position of a group.
    for (size_t n = 0; n <= 17; ++n) {
      const std::string record = std::string(n, 'x') + tail;
      made.records.push_back({record, made.lines_read + 1});
      made.bytes += record + line_end;
      made.lines_read += 1 + breaks_in_tail;
    }
    return made;
  };
  // The table also fixes these rules. "a\r\r\nb" gives an empty record between a lone CR and a CR
  // LF, and "a\n\r" ends two records. A quote opens a cell only at a record's start, just behind a
  // whole separator, or behind blanks when trimming. A sep= line counts only as the first line,
  // with exactly one character that is no quote; it adds a line but no record. Only a single
  // Ctrl-Z at the very end is dropped.
  static const std::vector<ReaderCase> cases = {
      at_every_place("LF at every place", "", "\n", 0),
      at_every_place("CR LF at every place", "", "\r\n", 0),
      at_every_place("lone CR at every place", "", "\r", 0),
      at_every_place("a quoted LF at every place", ",\"a\nb\"", "\n", 1),
      at_every_place("a quoted CR LF at every place", ",\"a\r\nb\"", "\r\n", 1),
      at_every_place("a quoted lone CR at every place", ",\"\ra\"", "\r", 1),
      at_every_place("a quote inside a cell at every place", "y\"z", "\n", 0),
      // Bytes a bit off LF, CR and the quote, or with the high bit set, are text.
      at_every_place("bytes next to the line ends and the quote",
                     "\x0b\x0c\x0e\x89\x8a\x8d\xa2!#\xff", "\r\n", 0),
      {"empty text", "", comma, {}, 0},
      {"LF", "a\nb\n", comma, {{"a", 1}, {"b", 2}}, 2},
      {"CR LF", "a\r\nb\r\n", comma, {{"a", 1}, {"b", 2}}, 2},
      {"lone CR", "a\rb\r", comma, {{"a", 1}, {"b", 2}}, 2},
      {"CR CR LF", "a\r\r\nb", comma, {{"a", 1}, {"", 2}, {"b", 3}}, 3},
      {"LF CR", "a\n\r", comma, {{"a", 1}, {"", 2}}, 2},
      {"empty lines", "\n\r\n\r\n", comma, {{"", 1}, {"", 2}, {"", 3}}, 3},
      {"no last line end", "a\nb", comma, {{"a", 1}, {"b", 2}}, 2},
      {"quoted LF", "\"a\nb\",c\nd\n", comma, {{"\"a\nb\",c", 1}, {"d", 3}}, 3},
      {"quoted CR LF", "\"a\r\nb\"\r\nd", comma, {{"\"a\r\nb\"", 1}, {"d", 3}}, 3},
      {"quoted lone CR", "\"a\rb\"\rd", comma, {{"\"a\rb\"", 1}, {"d", 3}}, 3},
      {"quoted CR, then LF outside", "\"a\r\"\nb", comma, {{"\"a\r\"", 1}, {"b", 3}}, 3},
      {"several quoted line breaks", "x,\"a\n\nb\",\"\r\n\"\nc", comma,
       {{"x,\"a\n\nb\",\"\r\n\"", 1}, {"c", 5}}, 5},
      {"doubled quotes", "\"a\"\"\nb\"\nc", comma, {{"\"a\"\"\nb\"", 1}, {"c", 3}}, 3},
      {"a closing quote at the end", "\"a\nb\"", comma, {{"\"a\nb\"", 1}}, 2},
      {"a quote inside a cell opens nothing", "a\"b\nc\"\n", comma,
       {{"a\"b", 1}, {"c\"", 2}}, 2},
      {"a quote behind the separator opens a cell", "a,\"b\nc\"\n", comma,
       {{"a,\"b\nc\"", 1}}, 2},
      {"apostrophes are letters", "'a\nb'\n", comma, {{"'a", 1}, {"b'", 2}}, 2},
      {"a long separator", "a::\"b\nc\"\n", colons, {{"a::\"b\nc\"", 1}}, 2},
      {"half a long separator", "a:\"b\nc\"\n", colons, {{"a:\"b", 1}, {"c\"", 2}}, 2},
      {"no separator", "\"a\nb\"\nx\"a\nb\"", none,
       {{"\"a\nb\"", 1}, {"x\"a", 3}, {"b\"", 4}}, 4},
      {"blanks before a quote, trimmed", " \"a\nb\" \n", comma_trimmed, {{" \"a\nb\" ", 1}}, 2},
      {"blanks before a quote, kept", " \"a\nb\" \n", comma, {{" \"a", 1}, {"b\" ", 2}}, 2},
      {"a blank separator, trimmed", "a \"b\nc\"\n", blank_trimmed, {{"a \"b\nc\"", 1}}, 2},
      // Spreadsheets write a Ctrl-Z as a byte of its cell; old editors wrote
      // one behind a file's end.
      {"Ctrl-Z is a byte of its record", "a\nb\x1a" "c\nd\n", comma,
       {{"a", 1}, {"b\x1a" "c", 2}, {"d", 3}}, 3},
      {"Ctrl-Z first", "\x1a" "a\n", comma, {{"\x1a" "a", 1}}, 1},
      {"Ctrl-Z in quotes", "a\n\"b\x1a\"\n", comma, {{"a", 1}, {"\"b\x1a\"", 2}}, 2},
      {"Ctrl-Z at the text's end is dropped", "a\nb\x1a", comma, {{"a", 1}, {"b", 2}}, 2},
      {"Ctrl-Z alone at the end is no record", "a\r\x1a", comma, {{"a", 1}}, 1},
      {"Ctrl-Z alone", "\x1a", comma, {}, 0},
      {"only the last of two Ctrl-Z is dropped", "a\x1a\x1a", comma, {{"a\x1a", 1}}, 1},
      {"Ctrl-Z at the end, behind a closing quote", "\"a\"\x1a", comma, {{"\"a\"", 1}}, 1},
      {"Ctrl-Z at the end, behind a separator", "a,\x1a", comma, {{"a,", 1}}, 1},
      {"a sep= line", "sep=;\na;\"b\nc\"\n", comma, {{"a;\"b\nc\"", 2}}, 3},
      {"a sep= line, CR LF", "SEP=;\r\nx\r\n", comma, {{"x", 2}}, 2},
      {"a sep= line in mixed case", "sEp=|\nx\n", comma, {{"x", 2}}, 2},
      {"a sep= line of a UTF-8 character", "sep=\xC2\xA7\nx\n", comma, {{"x", 2}}, 2},
      {"a sep= line of a code page's byte", "sep=\xA7\nx\n", comma, {{"x", 2}}, 2},
      {"a sep= line, Ctrl-Z dropped behind it", "sep=;\x1a", comma, {}, 1},
      {"sep=\" sets nothing: the line is a record", "sep=\"\nx\n", comma,
       {{"sep=\"", 1}, {"x", 2}}, 2},
      {"sep= without a character is a record", "sep=\nx\n", comma, {{"sep=", 1}, {"x", 2}}, 2},
      {"sep= and two bytes that are no UTF-8 character is a record", "sep=\xC2" "A\nx\n", comma,
       {{"sep=\xC2" "A", 1}, {"x", 2}}, 2},
      {"a sep= line, lone CR", "sep=;\rx", comma, {{"x", 2}}, 2},
      {"a sep= line alone", "sep=;", comma, {}, 1},
      {"no sep= line", "sep=;;\nx", comma, {{"sep=;;", 1}, {"x", 2}}, 2},
      {"a sep= line only first", "a\nsep=;\n", comma, {{"a", 1}, {"sep=;", 2}}, 2},
      {"text behind a closing quote", "a\n\"b\"c\nd\n", comma, {{"a", 1}}, 1,
       CsvQuoteProblem::TextAfterClosingQuote, 2},
      {"text behind a quoted line break's quote", "a\nx,\"b\nc\"d\n", comma, {{"a", 1}}, 1,
       CsvQuoteProblem::TextAfterClosingQuote, 2},
      {"the faulty cell's own line", "a\n\"p\nq\",\"r\ns\"t\n", comma, {{"a", 1}}, 1,
       CsvQuoteProblem::TextAfterClosingQuote, 3},
      {"a quote left open", "a\n\"b\n\nc", comma, {{"a", 1}}, 1,
       CsvQuoteProblem::UnclosedQuote, 2},
      {"a quote left open on a later line", "a\nx,\"y\nz\",\"b\n", comma, {{"a", 1}}, 1,
       CsvQuoteProblem::UnclosedQuote, 3},
      {"a quote left open up to a last Ctrl-Z", "a\n\"b\x1a", comma, {{"a", 1}}, 1,
       CsvQuoteProblem::UnclosedQuote, 2},
      {"a Ctrl-Z behind a closing quote, not last", "\"a\"\x1a" "b\n", comma, {}, 0,
       CsvQuoteProblem::TextAfterClosingQuote, 1},
  };
  return cases;
}

TEST(CsvRecordReaderTest, SplitsTextIntoRecords) {
  // Tiny blocks and reads make every record, quote and line end cross a
  // block boundary somewhere.
  for (const ReaderCase& c : Cases()) {
    // Sizes 7, 8, 9, 16 and 17 put block edges at and around the eight-byte groups. A step of 1000
    // hands out each input in one read.
    for (size_t block : {size_t{1}, size_t{2}, size_t{3}, size_t{7}, size_t{8}, size_t{9},
                         size_t{16}, size_t{17}, LineReader::kDefaultBlockSize}) {
      for (size_t step : {size_t{1}, size_t{2}, size_t{1000}}) {
        SCOPED_TRACE(c.name + ", block " + std::to_string(block) + ", step " + std::to_string(step));
        const Reading reading = ReadAll(c.bytes, c.rules, block, step);
        EXPECT_EQ(reading.records, c.records);
        EXPECT_EQ(reading.lines_read, c.lines_read);
        ASSERT_EQ(reading.fault.has_value(), c.problem.has_value());
        if (c.problem) {
          EXPECT_EQ(reading.fault->Problem, *c.problem);
          EXPECT_EQ(reading.fault->LineNumber, c.fault_line);
        }
        // Counting without handing out records must agree with ReadLine on the same block and
        // step.
        EXPECT_EQ(CountAll(c.bytes, c.rules, block, step),
                  static_cast<int64_t>(c.records.size()));
      }
    }
  }
}

// The sep= line is read before any ReadLine: Rules() already shows the tab, and Trim keeps its
// given true. Block 2 and reads of 1 byte split "sep=\t\r\n" too.
TEST(CsvRecordReaderTest, TheRulesHoldTheSepLinesSeparatorBeforeTheFirstRecord) {
  StepSource source("sep=\t\r\na\tb\r\n", 1);
  CsvRecordReader reader(source, {",", true}, {}, 2);
  EXPECT_EQ(reader.Rules().Separator, "\t");
  EXPECT_TRUE(reader.Rules().Trim);
  std::span<char> record;
  ASSERT_TRUE(reader.ReadLine(record));
  EXPECT_EQ(std::string(record.data(), record.size()), "a\tb");
  EXPECT_EQ(reader.RecordLine(), 2);

  // With no sep= line the given separator stays, even though the text holds commas; the default
  // limits and block size are used.
  StepSource plain("a,b\n", 1);
  CsvRecordReader plain_reader(plain, {";"});
  EXPECT_EQ(plain_reader.Rules().Separator, ";");
  ASSERT_TRUE(plain_reader.ReadLine(record));
  EXPECT_EQ(std::string(record.data(), record.size()), "a,b");
}

// Batches handed to another thread: every record of every batch stays as
// it was read while the reader reads on in the memory traded to it.
TEST(CsvRecordReaderTest, BatchesStayValidInTradedBuffers) {
  std::string text;
  Records expected;
  int64_t line = 1;
  for (int n = 0; n < 300; ++n) {
    std::string record = "r" + std::to_string(n);
    if (n % 3 == 0) record += ",\"a\r\nb\",\"c\nd\"";
    if (n % 5 == 0) record += ",\"x\"\"y\"";
    expected.push_back({record, line});
    line += 1 + (n % 3 == 0 ? 2 : 0);
    text += record + (n % 4 == 0 ? "\r\n" : n % 4 == 1 ? "\r" : "\n");
  }
  // A block of 5 is shorter than most records, so records span several blocks. Reads of 17 bytes
  // fall out of step with both the block and the records.
  for (size_t block : {size_t{5}, size_t{64}, size_t{1000}}) {
    SCOPED_TRACE("block " + std::to_string(block));
    StepSource source(text, 17);
    CsvRecordReader reader(source, {","}, {}, block);
    // Spans are kept across batches and compared only after all reading. Each TradeBuffer call
    // must therefore leave earlier batches' bytes intact in `traded` while the reader goes on in
    // new memory.
    std::vector<CsvRecordReader::Buffer> traded;
    std::vector<std::span<char>> records;
    std::vector<int64_t> lines;
    std::span<char> batch[7];
    int64_t first_lines[7];
    // ReadLines fills up to 7 spans and their first lines and returns how many; 0 ends the loop.
    while (const size_t count = reader.ReadLines(batch, first_lines)) {
      for (size_t i = 0; i < count; ++i) {
        records.push_back(batch[i]);
        lines.push_back(first_lines[i]);
      }
      reader.TradeBuffer(traded.emplace_back());
    }
    ASSERT_EQ(records.size(), expected.size());
    for (size_t i = 0; i < records.size(); ++i) {
      EXPECT_EQ((Record{std::string(records[i].data(), records[i].size()), lines[i]}),
                expected[i]);
    }
    // `line` is the start of the record after the last, so the lines read are one fewer.
    EXPECT_EQ(reader.LinesRead(), line - 1);
  }
}

TEST(CsvRecordReaderTest, RecordsMayBeChangedInPlace) {
  StepSource source("\"ab\"\r\ncd\n", 100);
  CsvRecordReader reader(source, {","});
  std::span<char> record;
  ASSERT_TRUE(reader.ReadLine(record));
  std::fill(record.begin(), record.end(), '\n');
  ASSERT_TRUE(reader.ReadLine(record));
  EXPECT_EQ(std::string(record.data(), record.size()), "cd");
  EXPECT_EQ(reader.RecordLine(), 2);
  EXPECT_FALSE(reader.ReadLine(record));
}

// The longest record is measured as read, without its line end, its
// quoted line breaks counted; the error names the line it began on. A
// record whose first byte past the limit is inside a quoted cell is a
// fault of that cell, on its opening quote's line.
TEST(CsvRecordReaderTest, TheLengthLimitCountsTheRecordWithoutItsEnd) {
  // quoted_longest is 1 + 9 + 1 + 8 + 1 = 20 bytes with a quoted LF, so a quoted line break counts
  // toward the limit. quoted_18 is also 20 bytes.
  const LineRules limits{.MaxLineBytes = 20};
  const std::string longest(20, 'n');
  const std::string quoted_longest = "\"" + std::string(9, 'n') + "\n" + std::string(8, 'n') + "\"";
  const std::string quoted_18 = "\"" + std::string(18, 'n') + "\"";  // 20 bytes
  struct Case {
    const char* name;
    std::string bytes;
    int64_t refused_line;     // 0: none is refused as too long
    int64_t quote_line = 0;   // the line of a quoted cell too long, or 0
  };
  // A 21st byte outside quotes throws ELineTooLong with the record's first line. A 21st byte
  // inside a quoted cell gives a QuotedCellTooLong fault on that cell's opening line: in "a
  // doubled quote at the limit" the quote at byte 21 is still inside the cell.
  const Case cases[] = {
      {"the longest record, LF", longest + "\nb\n", 0},
      {"the longest record, CR LF", longest + "\r\nb\r\n", 0},
      {"the longest record, lone CR", longest + "\rb\r", 0},
      {"the longest record, last, without a line end", "a\n" + longest, 0},
      {"the longest record with a quoted line break", "a\n" + quoted_longest + "\r\nb", 0},
      {"one byte more", longest + "n\n", 1},
      {"one byte more, CR LF", "a\r\nb\r\n" + longest + "n\r\n", 3},
      {"one byte more, last, without a line end", "a\n" + longest + "n", 2},
      {"behind a record of quoted line breaks", "\"a\nb\"\nc\n" + longest + "n\n", 4},
      {"text behind a quote, within the limit", "\"" + std::string(17, 'n') + "\"x\n", 0},
      {"a quoted cell that closes at the limit, then the line end", quoted_18 + "\r\nb", 0},
      {"a quoted cell that closes at the limit, the line goes on", quoted_18 + ",b\n", 1},
      {"text behind a quote that closes at the limit", quoted_18 + "x\n", 1},
      {"one byte more in quotes", "a\n\"" + longest + "\"\n", 0, 2},
      {"a quote left open early", "a\n\"b\nc\n" + longest + longest, 0, 2},
      {"a quote left open to the end, past the limit", "a\nb,\"c\n" + longest, 0, 2},
      {"a quote closed past the limit, text behind it", "\"" + longest + "\"x\n", 0, 1},
      {"a doubled quote at the limit", "\"" + std::string(18, 'n') + "\"\"\"\n", 0, 1},
      {"a quoted line break at the limit", "x,\"" + std::string(17, 'n') + "\n\"\n", 0, 1},
      {"behind a quoted line break, the quote's own line", "a\n\"b\n\",\"c" + longest, 0, 3},
  };
  for (const Case& c : cases) {
    for (size_t block : {size_t{4}, size_t{16}, size_t{64}}) {
      SCOPED_TRACE(std::string(c.name) + ", block " + std::to_string(block));
      int64_t refused_line = 0;
      int64_t quote_line = 0;
      try {
        // Reads of 5 bytes, with the given limits.
        const Reading reading = ReadAll(c.bytes, {","}, block, 5, limits);
        // Other faults, such as the text behind a quote in "text behind a quote, within the
        // limit", leave both results at 0.
        if (reading.fault && reading.fault->Problem == CsvQuoteProblem::QuotedCellTooLong) {
          quote_line = reading.fault->LineNumber;
        }
      } catch (const ELineTooLong& error) {
        refused_line = error.LineNumber();
        EXPECT_EQ(error.Path(), "ties.csv");
      }
      EXPECT_EQ(refused_line, c.refused_line);
      EXPECT_EQ(quote_line, c.quote_line);
    }
  }
}

// Hands out a quoted record of `length` bytes and a short one behind it
// without holding them.
class LongRecordSource : public ByteSource {
 public:
  explicit LongRecordSource(size_t length) : length_(length) {}
  // Position 0 is the opening quote, and positions 1 to length_ - 2 are 'x' with an LF at each
  // multiple of 1000. The tail then gives the closing quote at length_ - 1, its LF, 'b' and LF,
  // for length_ + 3 bytes in all. Bytes are made as they are read, so no record of this size is
  // held in memory.
  size_t Read(char* buffer, size_t size) override {
    const std::string tail = "\"\nb\n";
    const size_t total = length_ + 3;  // the record and its LF, then "b\n"
    size_t n = 0;
    for (; n < size && position_ < total; ++n, ++position_) {
      if (position_ == 0) {
        buffer[n] = '"';
      } else if (position_ < length_ - 1) {
        buffer[n] = position_ % 1000 == 0 ? '\n' : 'x';
      } else {
        buffer[n] = tail[position_ - (length_ - 1)];
      }
    }
    return n;
  }
  const std::string& Path() const override { return path_; }

 private:
  size_t length_;
  size_t position_ = 0;
  std::string path_ = "long.csv";
};

TEST(CsvRecordReaderTest, TheLongestRecordIsTheProgramsLimit) {
  // At kMaxLineBytes the record fits exactly; one byte more puts its closing quote past the limit.
  for (size_t length : {kMaxLineBytes, kMaxLineBytes + 1}) {
    SCOPED_TRACE(length);
    LongRecordSource source(length);
    CsvRecordReader reader(source, {","});
    std::span<char> record;
    if (length > kMaxLineBytes) {
      // Its closing quote is its byte past the limit.
      EXPECT_FALSE(reader.ReadLine(record));
      ASSERT_TRUE(reader.Fault().has_value());
      EXPECT_EQ(reader.Fault()->Problem, CsvQuoteProblem::QuotedCellTooLong);
      EXPECT_EQ(reader.Fault()->LineNumber, 1);
      continue;
    }
    ASSERT_TRUE(reader.ReadLine(record));
    EXPECT_EQ(record.size(), length);
    EXPECT_EQ(record.front(), '"');
    EXPECT_EQ(record.back(), '"');
    ASSERT_TRUE(reader.ReadLine(record));
    EXPECT_EQ(std::string(record.data(), record.size()), "b");
    EXPECT_EQ(reader.RecordLine(), 2 + static_cast<int64_t>((length - 2) / 1000));
  }
}

}  // namespace
}  // namespace rowlink
