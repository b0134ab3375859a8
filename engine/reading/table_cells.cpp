/*
 * Gives the cells of chosen columns in one row, by one of two readings: spreadsheet CSV records
 * are split with what their quotes hold kept, and text lines are stripped of quotes and cut at the
 * separator. TableCells holds the settings and reuses a copy buffer and a field table from row to
 * row. Its Read appends each chosen cell's bytes to a shared text and records each cell's offset
 * and length. TableRowCells opens the file, skips to the wanted row with the matching reader and
 * hands that row to a TableCells built for it.
 */
#include "engine/reading/table_cells.h"

#include <algorithm>

#include "engine/reading/byte_source.h"
#include "engine/reading/cell_rules.h"
#include "engine/reading/csv_record_reader.h"
#include "engine/reading/line_reader.h"
#include "engine/reading/text_source.h"
#include "engine/reading/csv_splitter.h"
#include "engine/text.h"

namespace rowlink {

TableCells::TableCells(const ConversionSettings& settings, CsvRules rules,
                       std::vector<int32_t> columns)
    : csv_(settings.InputReading == InputReading::SpreadsheetCsv),
      // The CSV splitter trims by its rules, and keeps what quotes hold.
      trim_(settings.TrimCells && settings.InputReading != InputReading::SpreadsheetCsv),
      separator_(settings.Separator),
      rules_(std::move(rules)),
      columns_(std::move(columns)) {
  // highest_ becomes the split's limit, so fields past the highest chosen column are never cut out
  // and a wide row costs no more than its first columns.
  for (const int32_t column : columns_) highest_ = std::max(highest_, column);
}

void TableCells::Read(std::span<const char> row, std::string& texts, std::vector<Place>& cells) {
  // The splitters change the bytes they split; the parser, which reads the
  // name from the same row, needs them as they are.
  copy_.assign(row.data(), row.size());
  std::span<char> bytes(copy_.data(), copy_.size());
  bool fault = false;
  if (csv_) {
    // A CSV record that fails to split gives an empty cell for every column, not the fields split
    // before the fault.
    fault = SplitCsvRecord(bytes, rules_, fields_, highest_).Fault.has_value();
  } else {
    bytes = StripQuotes(bytes);
    SplitLine(std::string_view(bytes.data(), bytes.size()), separator_, fields_, highest_);
  }
  for (const int32_t column : columns_) {
    std::string_view cell = fault ? std::string_view() : fields_.Field(column);
    if (trim_) cell = TrimBlanksAndTabs(cell);
    // Places are appended, so texts and cells grow with each call. Offsets stay right when texts
    // reallocates; views into it would not.
    cells.push_back({texts.size(), cell.size()});
    texts.append(cell);
  }
}

namespace {

// The row's cells from `reader`, once `rules()` are known.
template <class Reader, class Rules>
std::vector<std::string> RowCells(Reader& reader, const Rules& rules,
                                  const ConversionSettings& settings, int32_t row,
                                  const std::vector<int32_t>& columns) {
  std::span<char> line;
  bool found = true;
  // Rows count from 1, so row 3 reads three lines and keeps the last. A row of 0 or less reads
  // nothing and splits the empty line, and a file with fewer rows returns empty cells.
  for (int32_t n = 1; n <= row && found; ++n) found = reader.ReadLine(line);
  std::vector<std::string> cells(columns.size());
  if (!found) return cells;
  TableCells table(settings, rules(), columns);
  std::string texts;
  std::vector<TableCells::Place> places;
  table.Read(line, texts, places);
  for (size_t i = 0; i < columns.size(); ++i) {
    cells[i] = texts.substr(places[i].Offset, places[i].Length);
  }
  return cells;
}

}  // namespace

std::vector<std::string> TableRowCells(const ConversionSettings& settings, const std::string& path,
                                       int32_t row, const std::vector<int32_t>& columns) {
  InputFileSource input(path);
  if (settings.InputReading == InputReading::SpreadsheetCsv) {
    TextSource text(input);
    CsvRecordReader reader(text, CsvRulesOf(settings));
    return RowCells(reader, [&] { return reader.Rules(); }, settings, row, columns);
  }
  LineReader reader(input);
  // The text reading's CsvRules are only defaults, since Read splits such rows at the separator
  // and never uses them.
  return RowCells(reader, [] { return CsvRules{}; }, settings, row, columns);
}

}  // namespace rowlink
