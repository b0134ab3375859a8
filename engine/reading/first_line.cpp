#include "engine/reading/first_line.h"

#include "engine/reading/csv_record_reader.h"
#include "engine/reading/line_parser.h"
#include "engine/reading/line_reader.h"
#include "engine/system/file_io.h"

namespace rowlink {
namespace {

// Whether a quoted cell of `record`, a record that keeps the quoting rule,
// holds the rules' separator, a doubled quote, a CR or an LF. The cells
// are found as SplitCsvRecord finds them: a cell that starts with a quote
// (behind blanks and tabs, under Trim) runs to its closing quote, and the
// next cell begins behind the separator that follows.
bool QuotingMatters(std::string_view record, const CsvRules& rules) {
  const std::string_view separator = rules.Separator;
  for (size_t at = 0;;) {
    size_t start = at;
    while (rules.Trim && start < record.size() && IsBlankOrTab(record[start])) ++start;
    if (start < record.size() && record[start] == '"') {
      const size_t close = record.find('"', start + 1);
      if (close == std::string_view::npos) return false;  // the reader stops at such a cell
      const std::string_view inside = record.substr(start + 1, close - start - 1);
      if (!separator.empty() && inside.find(separator) != std::string_view::npos) return true;
      if (inside.find_first_of("\r\n") != std::string_view::npos) return true;
      if (close + 1 < record.size() && record[close + 1] == '"') return true;
      at = close + 1;
    }
    if (separator.empty()) return false;
    const size_t next = record.find(separator, at);
    if (next == std::string_view::npos) return false;
    at = next + separator.size();
  }
}

}  // namespace

FirstLine ReadFirstLine(const std::string& path) {
  FirstLine first;
  if (!FileExists(path)) return first;
  // Opening a pipe would wait for a writer, and reading it would take the
  // lines that the run needs.
  if (!IsRegularFile(path)) {
    first.Status = FirstLine::Special;
    return first;
  }
  InputFileSource input(path);
  // A small block: only the first line is wanted; the reader grows the
  // buffer for a longer one.
  LineReader reader(input, LineRules{}, 4096);
  std::span<char> line;
  if (!reader.ReadLine(line)) {
    first.Status = FirstLine::Empty;
    return first;
  }
  first.Status = FirstLine::Read;
  first.Text.assign(line.data(), line.size());
  return first;
}

FirstRecord ReadFirstRecord(const std::string& path, const ConversionSettings& settings) {
  FirstRecord first;
  if (settings.InputReading == InputReading::Text) {
    FirstLine line = ReadFirstLine(path);
    first.Status = line.Status;
    if (line.Status != FirstLine::Read) return first;
    first.Cells = RecordCells(line.Text, settings, CsvRules{});
  } else {
    if (!FileExists(path)) return first;
    if (!IsRegularFile(path)) {
      first.Status = FirstLine::Special;
      return first;
    }
    InputFileSource input(path);
    TextSource text(input);
    CsvRecordReader reader(text, CsvRulesOf(settings), LineRules{}, 4096);
    first.Encoding = text.Encoding();
    if (reader.Rules().Separator != settings.Separator) {
      first.SepLineSeparator = reader.Rules().Separator;
    }
    std::span<char> record;
    if (!reader.ReadLine(record)) {
      first.Fault = reader.Fault();
      first.Status = first.Fault ? FirstLine::Read : FirstLine::Empty;
      return first;
    }
    first.Status = FirstLine::Read;
    first.QuotingMatters =
        QuotingMatters(std::string_view(record.data(), record.size()), reader.Rules());
    first.Cells = RecordCells(record, settings, reader.Rules());
  }
  return first;
}

}  // namespace rowlink
