// The attribute cells of a vertex table's rows: the cells of chosen columns
// of a line or record, read as the run reads the table's names (the text
// reading's quotes removed, the spreadsheet CSV reading's quoting, --trim),
// but not changed for the network file, so that a legend can show them as
// they stand.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/conversion_settings.h"
#include "engine/reading/csv_format.h"
#include "engine/reading/line_splitter.h"

namespace rowlink {

class TableCells {
 public:
  // `rules`, for the spreadsheet CSV reading, are those of the table's
  // reader (its sep= line included). `columns` are counted from 1.
  TableCells(const ConversionSettings& settings, CsvRules rules, std::vector<int32_t> columns);

  // Where a cell's text lies in the texts that Read appends to.
  struct Place {
    size_t Offset, Length;
  };
  // Appends the cells of the columns of `row`, which is left as it is, to
  // `texts`, and their places there to `cells`, one per column. A record
  // that breaks the quoting rule gives empty cells (the run stops at it).
  // The memory of its copy of the row is kept for the next one.
  void Read(std::span<const char> row, std::string& texts, std::vector<Place>& cells);

 private:
  const bool csv_;
  const bool trim_;
  const std::string separator_;
  const CsvRules rules_;
  const std::vector<int32_t> columns_;
  int32_t highest_ = 0;
  std::string copy_;
  FieldTable fields_;
};

// The cells of `columns` in row `row` (from 1) of the table at `path`,
// read as the settings read it, as TableCells gives them; empty cells
// where the table has fewer rows. Throws the file layer's errors.
std::vector<std::string> TableRowCells(const ConversionSettings& settings, const std::string& path,
                                       int32_t row, const std::vector<int32_t>& columns);

}  // namespace rowlink
