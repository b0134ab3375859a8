// The parsing step of the first pass: lines taken apart as the settings
// say, their names folded and hashed, ready for registration. Parsing
// changes nothing but the batch it fills, so it can run on a thread of its
// own while the calling thread registers an earlier batch.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <span>
#include <string_view>
#include <vector>

#include "engine/conversion_settings.h"
#include "engine/reading/csv_format.h"
#include "engine/reading/csv_splitter.h"
#include "engine/reading/line_reader.h"
#include "engine/reading/line_splitter.h"
#include "engine/reading/name_batch.h"

namespace rowlink {

// A stretch of the lines of a batch: where it starts behind the batch's
// first line, and how long it is. Lines are far shorter than 4 GB.
struct Piece {
  uint32_t Offset, Length;
};

// One line between its split and its registration: 56 bytes, as a batch
// passes between threads and memory.
struct ParsedLine {
  Piece First, Second;  // the name cells as read; an empty one stands for
                        // its column's unknown name
  Piece Value, Info1, Info2;
  uint32_t FirstName, SecondName;  // the names' places in the batch
  bool Blank;
  bool FirstEmpty, SecondEmpty;  // the cells as read were empty
  // The spreadsheet CSV reading: the value cell is no number (an empty one
  // included), and the name cells were changed to names the network file
  // can hold. Always false in the text reading.
  bool ValueIsNoNumber = false;
  bool FirstChanged = false, SecondChanged = false;
  // The value's cell is a number with a decimal comma that another role
  // reads too, and so shows as it stands: the value is written with a point.
  bool ValueDecimalComma = false;
  // The value's cell, which a name or info role reads too and changes, is
  // kept as it stands in the file in the batch's ValueCopies, where Value
  // lies.
  bool ValueCopied = false;
  // The text reading: the value's cell is a number with a decimal comma,
  // which this reading writes as it stands ("2,5"). Always false in the
  // spreadsheet CSV reading.
  bool ValueCommaNumber = false;
};

// Lines of the input taken apart, in input order. The lines view the
// reader's buffer on one thread, and `Bytes` on two.
struct ParsedBatch {
  const char* Base = nullptr;  // the first line's first byte
  std::vector<ParsedLine> Lines;
  NameBatch Names;
  LineReader::Buffer Bytes;
  // Value cells of the lines that have ValueCopied, one behind the other.
  std::string ValueCopies;

  // Empties the batch for lines that start at `first_line`.
  void Clear(const char* first_line) {
    Base = first_line;
    Lines.clear();
    Names.Clear();
    ValueCopies.clear();
  }
  std::string_view Text(Piece piece) const { return {Base + piece.Offset, piece.Length}; }
  // The value cell of `line`, one of the batch's.
  std::string_view ValueText(const ParsedLine& line) const {
    if (!line.ValueCopied) return Text(line.Value);
    return std::string_view(ValueCopies).substr(line.Value.Offset, line.Value.Length);
  }
};

// The names that stand for an empty cell of the first and the second column.
std::string_view UnknownFirst(const ConversionSettings& settings);
std::string_view UnknownSecond(const ConversionSettings& settings);

// Takes lines apart as the settings say, with a field table of its own.
class LineParser {
 public:
  explicit LineParser(const ConversionSettings& settings);

  // Adds `line` to `batch`, whose lines all lie behind its base. Quotes are
  // removed from the line in place unless `may_hold_quotes` says that it
  // holds none. A blank line is added as blank; its cells are not read.
  void Parse(std::span<char> line, bool may_hold_quotes, ParsedBatch& batch);

 private:
  const ConversionSettings& s_;
  const int32_t highest_column_;
  FieldTable fields_;
};

// Takes the records of the spreadsheet CSV reading apart (SplitCsvRecord)
// by `rules`, the separator of a sep= line included, and makes their cells
// ones the network file can hold, in place: a value cell with a decimal
// comma gets a point (one that is no number is marked so), and a name or
// info cell loses its double quotes, tabs and line breaks (MakeNameWritable).
// A record whose cells are all empty (HoldsOnlyEmptyCells), the blank row
// of a spreadsheet, is blank.
class CsvLineParser {
 public:
  CsvLineParser(const ConversionSettings& settings, CsvRules rules);

  // Adds `record` to `batch`, as LineParser::Parse adds a line. Returns
  // the fault of a cell that breaks the quoting rule, with nothing added;
  // the records of a CsvRecordReader have none.
  std::optional<CsvCellFault> Parse(std::span<char> record, ParsedBatch& batch);

 private:
  const ConversionSettings& s_;
  const CsvRules rules_;
  const int32_t highest_column_;
  FieldTable fields_;
};

// The cells of `record` as a run of `settings` sees them, `rules` for the
// spreadsheet CSV reading: for the preview and the column lists. The
// record's bytes are changed in place. Nothing at a fault of the quoting.
std::vector<std::string> RecordCells(std::span<char> record, const ConversionSettings& settings,
                                     const CsvRules& rules);
inline std::vector<std::string> RecordCells(std::string record,
                                            const ConversionSettings& settings,
                                            const CsvRules& rules) {
  return RecordCells(std::span<char>(record.data(), record.size()), settings, rules);
}

}  // namespace rowlink
