#include "engine/first_line.h"

#include "engine/csv_record_reader.h"
#include "engine/file_io.h"
#include "engine/first_pass.h"
#include "engine/line_parser.h"
#include "engine/line_reader.h"

namespace rowlink {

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
    first.Cells = RecordCells(record, settings, reader.Rules());
  }
  return first;
}

}  // namespace rowlink
