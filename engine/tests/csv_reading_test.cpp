// Whole files through the CSV reading's three steps, as a run takes them:
// the text (TextSource), its records (CsvRecordReader), their cells
// (SplitCsvRecord).
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/reading/csv_record_reader.h"
#include "engine/reading/csv_splitter.h"
#include "engine/reading/text_source.h"
#include "engine/tests/csv_string_source.h"

namespace rowlink {
namespace {

using Cells = std::vector<std::string>;
using Table = std::vector<Cells>;

// The records read before the reader stopped, each as its cells, and the reader's quote fault if
// it stopped at one; a file with a fault keeps only the records ahead of the faulty one.
struct FileReading {
  Table records;
  std::optional<CsvQuoteFault> fault;
};

// Chains the three steps over `bytes`. StepSource hands out at most `step` bytes per read, and
// TextSource gives the text the cases expect: UTF-8 with no byte-order mark, with UTF-16
// converted. The reader then cuts records out of `block`-sized pieces, and one FieldTable is
// reused for every record's split.
FileReading ReadFile(const std::string& bytes, const CsvRules& rules, size_t block,
                     size_t step) {
  StepSource file(bytes, step);
  TextSource text(file);
  CsvRecordReader reader(text, rules, {}, block);
  FieldTable table;
  FileReading reading;
  std::span<char> record;
  while (reader.ReadLine(record)) {
    // Splits with reader.Rules(), not `rules`, because a sep= line replaces the separator; the
    // "sep=;" case, given a comma, still yields {"a,b", "c"}.
    const CsvSplit split = SplitCsvRecord(record, reader.Rules(), table);
    // The reader refuses every record that the splitter would.
    EXPECT_FALSE(split.Fault.has_value()) << "record at line " << reader.RecordLine();
    Cells& cells = reading.records.emplace_back();
    // Fields are numbered from 1 to Count. An empty line gives a Count of 0 and so an empty cell
    // list, as the "empty lines" case expects.
    for (int32_t n = 1; n <= split.Count; ++n) cells.emplace_back(table.Field(n));
  }
  // ReadLine returns false both at the end and at a fault, and only Fault() tells the two apart,
  // so it is read after the loop.
  reading.fault = reader.Fault();
  return reading;
}

// `text` in UTF-16 with its byte-order mark; `text` is ASCII or Latin-1,
// each byte one character.
std::string Utf16(std::string_view text, bool low_first) {
  // The mark comes first: FF FE for low byte first, FE FF for high byte first.
  std::string bytes = low_first ? "\xFF\xFE" : "\xFE\xFF";
  // Each byte becomes one 16-bit unit with a zero high byte, in the chosen order. Each Latin-1
  // byte thus stands for the code point of the same value, which the cases expect back in its
  // two-byte UTF-8 form.
  for (char c : text) {
    const char zero = '\0';
    bytes += low_first ? c : zero;
    bytes += low_first ? zero : c;
  }
  return bytes;
}

// `records` lists only the records before a fault; `problem` and `fault_line` stay empty and 0 for
// files that read through.
struct FileCase {
  std::string name;
  std::string bytes;
  CsvRules rules;
  Table records;
  std::optional<CsvQuoteProblem> problem = std::nullopt;
  int64_t fault_line = 0;
};

TEST(CsvReadingTest, FilesGiveTheirCells) {
  const CsvRules comma{","};
  const CsvRules semicolon{";"};
  const FileCase cases[] = {
      {"plain", "ann,bob,3\nbob,cy,2\n", comma, {{"ann", "bob", "3"}, {"bob", "cy", "2"}}},
      {"quoted separators", "\"Smith, Ann\",\"Jones, Bob\",1\n", comma,
       {{"Smith, Ann", "Jones, Bob", "1"}}},
      {"doubled quotes", "\"the \"\"Dutch\"\" club\",x\n\"\"\"\",\"\"\n", comma,
       {{"the \"Dutch\" club", "x"}, {"\"", ""}}},
      {"quoted line breaks, LF", "\"ann\nsmith\",bob\nc,d\n", comma,
       {{"ann\nsmith", "bob"}, {"c", "d"}}},
      {"quoted line breaks, CR LF", "\"ann\r\nsmith\",bob\r\nc,d\r\n", comma,
       {{"ann\r\nsmith", "bob"}, {"c", "d"}}},
      {"quoted line breaks, CR", "\"ann\rsmith\",bob\rc,d\r", comma,
       {{"ann\rsmith", "bob"}, {"c", "d"}}},
      {"apostrophes", "O'Brien,'t Hooft\n'a,b'\n", comma,
       {{"O'Brien", "'t Hooft"}, {"'a", "b'"}}},
      {"a quote inside a cell", "ann \"the\" first,bob\n", comma, {{"ann \"the\" first", "bob"}}},
      {"a UTF-8 mark", "\xEF\xBB\xBF" "ann;b\xC3\xB6" "b\n", semicolon, {{"ann", "b\xC3\xB6" "b"}}},
      {"a UTF-8 mark before a quote", "\xEF\xBB\xBF\"a;b\";c\n", semicolon, {{"a;b", "c"}}},
      {"UTF-16 LE", Utf16("\"ann\r\nsmith\";b\xF6" "b\r\nc;d\r\n", true), semicolon,
       {{"ann\r\nsmith", "b\xC3\xB6" "b"}, {"c", "d"}}},
      {"UTF-16 BE", Utf16("\"ann;x\";b\xF6" "b\r\n", false), semicolon,
       {{"ann;x", "b\xC3\xB6" "b"}}},
      {"UTF-16 with a sep= line", Utf16("sep=,\r\na,b\r\n", true), semicolon, {{"a", "b"}}},
      {"bytes of a code page stay", "\xE9;\xFF\xFE\n", semicolon, {{"\xE9", "\xFF\xFE"}}},
      {"sep=;", "sep=;\r\n\"a,b\";c\r\n", comma, {{"a,b", "c"}}},
      {"sep= behind a UTF-8 mark", "\xEF\xBB\xBF" "sep=;\na;b\n", comma, {{"a", "b"}}},
      {"sep= of a tab", "sep=\t\na\tb\n", comma, {{"a", "b"}}},
      {"blanks around cells, trimmed", " ann , \"bob, jr\" \t,\t3 \n", {",", true},
       {{"ann", "bob, jr", "3"}}},
      {"blanks around cells, kept", " ann , bob \n", comma, {{" ann ", " bob "}}},
      {"a CR-only file", "a,b\rc,d\r\"e\rf\",g", comma, {{"a", "b"}, {"c", "d"}, {"e\rf", "g"}}},
      {"empty lines", "a,b\n\n\r\n\rc,d\n", comma, {{"a", "b"}, {}, {}, {}, {"c", "d"}}},
      {"no last line end", "a,b\nc,\"d\"", comma, {{"a", "b"}, {"c", "d"}}},
      {"Ctrl-Z is a byte of its cell", "a,b\r\n\x1a" "c,\"d\x1a\r\n\"\r\n", comma,
       {{"a", "b"}, {"\x1a" "c", "d\x1a\r\n"}}},
      {"Ctrl-Z in UTF-16", Utf16("a,b\r\n\x1a" "c,d\r\n", true), comma,
       {{"a", "b"}, {"\x1a" "c", "d"}}},
      {"a last Ctrl-Z is dropped", "a,b\r\nc,d\x1a", comma, {{"a", "b"}, {"c", "d"}}},
      {"a last Ctrl-Z is dropped, UTF-16", Utf16("a,b\r\nc,d\x1a", false), comma,
       {{"a", "b"}, {"c", "d"}}},
      {"broken UTF-16 is U+FFFD", Utf16("a,b", true).insert(4, "\x3D\xD8") + "c", comma,
       {{"a\xEF\xBF\xBD", "b\xEF\xBF\xBD"}}},
      {"a separator at the end", "a,b,\na,\"\"\n", comma, {{"a", "b"}, {"a", ""}}},
      {"a quote left open at the end", "a,b\nc,\"d\ne,f\n", comma, {{"a", "b"}},
       CsvQuoteProblem::UnclosedQuote, 2},
      {"a quote left open, UTF-16", Utf16("a;b\r\n\"c\r\n", false), semicolon, {{"a", "b"}},
       CsvQuoteProblem::UnclosedQuote, 2},
      {"a stray quote after a closing one", "a,b\n\"c\nd\"\"\"e,f\ng,h\n", comma, {{"a", "b"}},
       CsvQuoteProblem::TextAfterClosingQuote, 2},
      {"a stray quote behind a sep= line", "sep=;\na;b\nc;\"d\"e\n", comma, {{"a", "b"}},
       CsvQuoteProblem::TextAfterClosingQuote, 3},
      {"blanks behind a closing quote, not trimmed", "\"a\" ,b\n", comma, {},
       CsvQuoteProblem::TextAfterClosingQuote, 1},
  };
  for (const FileCase& c : cases) {
    // Blocks of 1 and 3 bytes and reads of 1 or 2 bytes split every mark, UTF-16 unit, CR LF pair,
    // quote and sep= line across boundaries. Each of the nine pairings must give the same records
    // and fault.
    for (size_t block : {size_t{1}, size_t{3}, LineReader::kDefaultBlockSize}) {
      for (size_t step : {size_t{1}, size_t{2}, size_t{1000}}) {
        SCOPED_TRACE(c.name + ", block " + std::to_string(block) + ", step " + std::to_string(step));
        const FileReading reading = ReadFile(c.bytes, c.rules, block, step);
        EXPECT_EQ(reading.records, c.records);
        // ASSERT, so that a pairing with a missing fault stops before fault-> is read.
        ASSERT_EQ(reading.fault.has_value(), c.problem.has_value());
        if (c.problem) {
          EXPECT_EQ(reading.fault->Problem, *c.problem);
          EXPECT_EQ(reading.fault->LineNumber, c.fault_line);
        }
      }
    }
  }
}

}  // namespace
}  // namespace rowlink
