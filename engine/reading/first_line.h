// The first line of an input file, for choosing its columns.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/conversion_settings.h"
#include "engine/reading/csv_format.h"
#include "engine/reading/text_source.h"

namespace rowlink {

struct FirstLine {
  enum Kind {
    Missing,  // no file of that name (a folder does not count)
    Empty,    // the file holds no data at all
    Special,  // a device or a pipe: its data could only be read once
    Read,     // Text holds the first line
  };
  Kind Status = Missing;
  std::string Text;  // without its line end, by the same rules as a run
};

// Reads only the first line of the file at `path`, however large the file.
// A file that exists but cannot be read throws EInOutError.
FirstLine ReadFirstLine(const std::string& path);

// The first record of an input file as a run of `settings` reads it, for
// the preview and the column lists.
struct FirstRecord {
  FirstLine::Kind Status = FirstLine::Missing;
  // Its cells as the run sees them (unquoted, trimmed, names made ones the
  // network file can hold), by the settings' reading, separator and trim.
  std::vector<std::string> Cells;
  // The spreadsheet CSV reading only: the separator that a sep= first line
  // sets, which the run uses in place of the settings' one; the file's
  // encoding; and the fault of a first record that breaks the quoting rule
  // (Cells is then empty).
  std::optional<std::string> SepLineSeparator;
  TextEncoding Encoding = TextEncoding::Bytes;
  std::optional<CsvQuoteFault> Fault;
  // The spreadsheet CSV reading only: a quoted cell of the record holds the
  // separator, a doubled quote or a line break, which the text reading
  // would take apart (it removes the quotes and splits at every separator,
  // and a line break ends its line).
  bool QuotingMatters = false;
};

// Reads only as much of the file at `path` as its first record takes
// (after a sep= line in the CSV reading). The settings' lines to skip are
// not skipped: the first record is the file's. Throws as ReadFirstLine.
FirstRecord ReadFirstRecord(const std::string& path, const ConversionSettings& settings);

}  // namespace rowlink
