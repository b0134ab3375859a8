// Taking a spreadsheet CSV record apart into its cells, by the rules of
// engine/reading/csv_format.h: the counterpart of SplitLine (engine/reading/line_splitter.h)
// for the CSV reading. The records come from a CsvRecordReader.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "engine/reading/csv_format.h"
#include "engine/reading/line_splitter.h"

namespace rowlink {

// A cell that breaks the quoting rule.
struct CsvCellFault {
  CsvQuoteProblem Problem;
  size_t Offset;  // where the cell's opening quote stands in the record
  // The line breaks in the record before that quote: the cell stands on
  // the record's first line plus these.
  int64_t LineBreaksBefore;
};

struct CsvSplit {
  int32_t Count = 0;  // the cells stored, as FieldTable::Count() gives them
  std::optional<CsvCellFault> Fault;
  // True when the record was found to hold no double quote, tab, CR or LF,
  // so that MakeNameWritable (engine/reading/cell_rules.h) would change none of its
  // cells; false when it may.
  bool NamesWritable = false;
};

// Cuts `record` into cells at every occurrence of the whole separator of
// `rules`, outside quotes, and stores them in `table` as fields 1 to
// count, replacing what the table held, by SplitLine's rules of counting:
// - an empty record gives 0 cells;
// - each separator ends one cell, so two adjacent separators enclose an
//   empty cell and a leading separator gives an empty cell 1;
// - a separator at the end gives no empty last cell ("a,b," is a and b),
//   but a quoted empty cell is a cell ("a,b,\"\"" is a, b and an empty one);
// - an empty separator, or one that does not occur, gives the whole record.
// A record without any double quote, split without Trim, gives exactly
// SplitLine's fields.
//
// A quoted cell is unquoted in place: its quotes go and each doubled quote
// becomes one, so the record's bytes change, and its cells view them; they
// stay valid while those bytes stay unchanged. Under the rules' Trim the
// cells lose the blanks and tabs around them.
//
// At most `limit` cells are stored (and counted); the rest of the record is
// not looked at, its quoting not either. `limit` is clamped to 0..MaxFields.
// At a cell that breaks the quoting rule the split stops: Fault tells which
// and where, and the table holds the cells before it.
CsvSplit SplitCsvRecord(std::span<char> record, const CsvRules& rules, FieldTable& table,
                        int32_t limit = MaxFields);

// True when every cell that SplitCsvRecord would find in `record` is empty:
// the record holds nothing but separators, quoted empty cells ("") and,
// under the rules' Trim, blanks and tabs around them, as the blank rows of
// a spreadsheet are written (",,"). An empty record is such a record. The
// record is only looked at; it should be one that a CsvRecordReader hands
// out.
bool HoldsOnlyEmptyCells(std::string_view record, const CsvRules& rules);

}  // namespace rowlink
