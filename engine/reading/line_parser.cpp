#include "engine/reading/line_parser.h"

#include <algorithm>
#include <array>

#include "engine/reading/cell_rules.h"
#include "engine/reading/value_cell.h"
#include "engine/text.h"

namespace rowlink {
namespace {

std::string_view View(std::span<const char> bytes) { return {bytes.data(), bytes.size()}; }

int32_t HighestColumn(const ConversionSettings& s) {
  int32_t highest = std::max(s.FirstColumn, s.SecondColumn);
  if (s.ValueKind == ValueKind::FromColumn) highest = std::max(highest, s.ValueColumn);
  return std::max({highest, s.Info1Column, s.Info2Column});
}

}  // namespace

std::string_view UnknownFirst(const ConversionSettings& s) {
  return s.TwoMode ? "***UNKNOWN1***" : "***UNKNOWN***";
}
std::string_view UnknownSecond(const ConversionSettings& s) {
  return s.TwoMode ? "***UNKNOWN2***" : "***UNKNOWN***";
}

LineParser::LineParser(const ConversionSettings& settings)
    : s_(settings), highest_column_(HighestColumn(settings)) {}

namespace {

// Where `cell`, which views bytes of `batch`, lies behind the batch's base.
Piece PieceOf(const ParsedBatch& batch, std::string_view cell) {
  // An empty cell may view no bytes at all.
  if (cell.empty()) return Piece{0, 0};
  return Piece{static_cast<uint32_t>(cell.data() - batch.Base),
               static_cast<uint32_t>(cell.size())};
}

// The cells of one line, as both readings hand them to the batch.
struct LineCells {
  std::string_view First, Second, Value, Info1, Info2;
};

void AddCells(const ConversionSettings& s, const LineCells& cells, ParsedLine& out,
              ParsedBatch& batch) {
  out.First = PieceOf(batch, cells.First);
  out.Second = PieceOf(batch, cells.Second);
  out.FirstEmpty = cells.First.empty();
  out.SecondEmpty = cells.Second.empty();
  if (s.ValueKind == ValueKind::FromColumn) out.Value = PieceOf(batch, cells.Value);
  out.Info1 = PieceOf(batch, cells.Info1);
  out.Info2 = PieceOf(batch, cells.Info2);
  out.FirstName = batch.Names.Add(out.FirstEmpty ? UnknownFirst(s) : cells.First);
  out.SecondName = batch.Names.Add(out.SecondEmpty ? UnknownSecond(s) : cells.Second);
}

// The cells of the settings' columns in `fields`.
LineCells ChosenCells(const ConversionSettings& s, const FieldTable& fields) {
  LineCells cells{fields.Field(s.FirstColumn), fields.Field(s.SecondColumn), {},
                  fields.Field(s.Info1Column), fields.Field(s.Info2Column)};
  if (s.ValueKind == ValueKind::FromColumn) cells.Value = fields.Field(s.ValueColumn);
  return cells;
}

// Whether `cell` is a number written with a decimal comma: only such a
// cell holds a comma and reads as a number with a point in its place. A
// cell longer than any number a user writes is not looked at, so that a
// huge cell is never copied.
bool IsCommaNumber(std::string_view cell) {
  std::array<char, 128> copy;
  if (cell.size() > copy.size() || cell.find(',') == std::string_view::npos) return false;
  std::copy(cell.begin(), cell.end(), copy.begin());
  return NumberWithPoint(std::span<char>(copy.data(), cell.size())).has_value();
}

}  // namespace

void LineParser::Parse(std::span<char> line, bool may_hold_quotes, ParsedBatch& batch) {
  ParsedLine& out = batch.Lines.emplace_back();
  // A blank line writes nothing, but its row number stays counted. The
  // test comes before the quotes go: a line of quotes is not blank.
  out.Blank = IsBlank(View(line));
  if (out.Blank) return;
  if (may_hold_quotes) line = StripQuotes(line);
  SplitLine(View(line), s_.Separator, fields_, highest_column_);
  LineCells cells = ChosenCells(s_, fields_);
  if (s_.TrimCells) {
    for (std::string_view* cell : {&cells.First, &cells.Second, &cells.Value, &cells.Info1,
                                   &cells.Info2}) {
      *cell = TrimBlanksAndTabs(*cell);
    }
  } else if (!cells.Value.empty() && IsBlankOrTab(cells.Value.front()) &&
             IsEmptyValueCell(cells.Value)) {
    // A value cell of blanks only is an empty one, written as 0 and merged
    // so; another value is written as it stands.
    cells.Value = {};
  }
  out.ValueCommaNumber = s_.ValueKind == ValueKind::FromColumn && IsCommaNumber(cells.Value);
  AddCells(s_, cells, out, batch);
}

CsvLineParser::CsvLineParser(const ConversionSettings& settings, CsvRules rules)
    : s_(settings), rules_(std::move(rules)), highest_column_(HighestColumn(settings)) {}

std::optional<CsvCellFault> CsvLineParser::Parse(std::span<char> record, ParsedBatch& batch) {
  // As in the text reading, a record of blanks is blank; so is a row of
  // empty cells, which spreadsheets write for an empty row.
  if (IsBlank(View(record)) || HoldsOnlyEmptyCells(View(record), rules_)) {
    batch.Lines.emplace_back().Blank = true;
    return std::nullopt;
  }
  const CsvSplit split = SplitCsvRecord(record, rules_, fields_, highest_column_);
  if (split.Fault) return split.Fault;
  LineCells cells = ChosenCells(s_, fields_);
  // The cells view the record's bytes, which are the parser's to change.
  const auto bytes_of = [&record](std::string_view cell) {
    return std::span<char>(record.data() + (cell.data() - record.data()), cell.size());
  };
  const auto make_writable = [&](std::string_view& cell) {
    if (cell.empty() || split.NamesWritable) return false;
    std::span<char> bytes = bytes_of(cell);
    const bool changed = MakeNameWritable(bytes);
    cell = View(bytes);
    return changed;
  };
  ParsedLine& out = batch.Lines.emplace_back();
  out.Blank = false;
  // A column that two roles read is changed once, and each of them sees
  // it changed: the cell's bytes are changed in place, and a name can get
  // shorter, so a second change or the cell's old length would be wrong.
  const int32_t columns[] = {s_.FirstColumn, s_.SecondColumn, s_.Info1Column, s_.Info2Column};
  std::string_view* const views[] = {&cells.First, &cells.Second, &cells.Info1, &cells.Info2};
  bool changed[4] = {};
  const auto earlier_role = [&](int32_t column, int before) {
    for (int j = 0; j < before; ++j) {
      if (columns[j] == column) return j;
    }
    return -1;
  };
  // A value cell that another role changes is kept as it stands, so that a
  // message about the value shows what the file holds.
  const bool value_shared =
      s_.ValueKind == ValueKind::FromColumn && earlier_role(s_.ValueColumn, 4) >= 0;
  // An empty value cell (blanks and tabs alone are one) is 0, as in the
  // text reading: the network writes it so and merging adds it so.
  const bool value_empty = s_.ValueKind == ValueKind::FromColumn && IsEmptyValueCell(cells.Value);
  std::optional<Piece> value_copy;
  if (value_shared && !value_empty && !split.NamesWritable) {
    char* const begin = bytes_of(cells.Value).data();
    char* const end = begin + cells.Value.size();
    if (FindNameChange(begin, end) != end) {
      value_copy = Piece{static_cast<uint32_t>(batch.ValueCopies.size()),
                         static_cast<uint32_t>(cells.Value.size())};
      batch.ValueCopies.append(cells.Value);
    }
  }
  for (int i = 0; i < 4; ++i) {
    if (const int j = earlier_role(columns[i], i); j >= 0) {
      *views[i] = *views[j];
      changed[i] = changed[j];
    } else {
      changed[i] = make_writable(*views[i]);
    }
  }
  out.FirstChanged = changed[0];
  out.SecondChanged = changed[1];
  if (value_copy) {
    // A number is written without the blanks around it and with a point;
    // anything else stays as it stands, for the message.
    std::span<char> copy(batch.ValueCopies.data() + value_copy->Offset, value_copy->Length);
    const std::optional<std::span<char>> number = NumberWithPoint(copy);
    out.ValueIsNoNumber = !number.has_value();
    if (number) {
      value_copy->Offset += static_cast<uint32_t>(number->data() - copy.data());
      value_copy->Length = static_cast<uint32_t>(number->size());
    }
  } else if (value_empty) {
    cells.Value = {};
  } else if (s_.ValueKind == ValueKind::FromColumn) {
    const int shared = earlier_role(s_.ValueColumn, 4);
    if (shared >= 0) cells.Value = *views[shared];
    // A number is written without the blanks around it and with a point;
    // anything else is no number.
    const size_t comma = cells.Value.find(',');  // in a number, its mark
    const std::optional<std::span<char>> number = NumberWithPoint(bytes_of(cells.Value));
    out.ValueIsNoNumber = !number.has_value();
    if (number && shared >= 0 && comma != std::string_view::npos) {
      // The other role shows the cell as it stands; the value gets its
      // point where it is written.
      bytes_of(cells.Value)[comma] = ',';
      out.ValueDecimalComma = true;
    }
    if (number) cells.Value = View(*number);
  }
  AddCells(s_, cells, out, batch);
  if (value_copy) {
    out.Value = *value_copy;
    out.ValueCopied = true;
  }
  return std::nullopt;
}

std::vector<std::string> RecordCells(std::span<char> record, const ConversionSettings& settings,
                                     const CsvRules& rules) {
  FieldTable fields;
  int32_t count = 0;
  if (settings.InputReading == InputReading::SpreadsheetCsv) {
    const CsvSplit split = SplitCsvRecord(record, rules, fields);
    if (split.Fault) return {};
    count = split.Count;
  } else {
    record = StripQuotes(record);
    count = SplitLine(View(record), settings.Separator, fields);
  }
  std::vector<std::string> cells;
  cells.reserve(static_cast<size_t>(count));
  for (int32_t n = 1; n <= count; ++n) {
    std::string cell(fields.Field(n));
    if (settings.InputReading == InputReading::SpreadsheetCsv) {
      std::span<char> bytes(cell.data(), cell.size());
      MakeNameWritable(bytes);
      cell.resize(bytes.size());
    } else if (settings.TrimCells) {
      cell = std::string(TrimBlanksAndTabs(cell));
    }
    cells.push_back(std::move(cell));
  }
  return cells;
}

}  // namespace rowlink
