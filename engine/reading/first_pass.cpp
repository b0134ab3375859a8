#include "engine/reading/first_pass.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <span>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/messages.h"
#include "engine/reading/batch_ring.h"
#include "engine/reading/csv_record_reader.h"
#include "engine/reading/line_parser.h"
#include "engine/reading/line_reader.h"
#include "engine/reading/table_cells.h"
#include "engine/reading/text_source.h"
#include "engine/system/file_io.h"
#include "engine/system/processors.h"
#include "engine/text.h"

namespace rowlink {
namespace {

// Lines per batch on one thread: enough for the lookups of a batch to wait
// for memory together, few enough for the batch to stay in the caches.
constexpr size_t kOneThreadBatchLines = 32;

// On two threads a batch is what one read block holds, so that a block
// passes between the threads whole and unmoved. A quarter of the usual
// block: the threads meet once per 10,000 lines or so. Blocks of 64 KiB
// made them meet four times as often and took more processor time.
constexpr size_t kTwoThreadBlockSize = 256 << 10;
constexpr size_t kTwoThreadBatchLines = 16384;
constexpr size_t kRingSlots = 4;
// Below this input size a second thread costs more than it saves.
constexpr size_t kTwoThreadMinimumInput = 4 * kTwoThreadBlockSize;

// The two readings behind one shape, for the pass to be written once and
// compiled for each: Skip passes over the lines at the top, Read hands out
// raw lines or records, Parse adds them to a batch. Read returns 0 at the
// end of the input, and at a record that breaks the CSV quoting rule; the
// pass then asks Stop for the message. Reader gives the reader, for its
// buffer trades.
// Reads past up to `count` lines (records) of `reader`; returns how many.
template <class Reader>
int64_t SkipLines(Reader& reader, int32_t count) {
  std::span<char> line;
  int32_t skipped = 0;
  while (skipped < count && reader.ReadLine(line)) ++skipped;
  return skipped;
}

class TextLines {
 public:
  TextLines(ByteSource& input, const ConversionSettings& settings, size_t block_size)
      : reader_(input, LineRules{}, block_size), parser_(settings) {}

  int64_t Skip(int32_t count) { return SkipLines(reader_, count); }
  size_t Read(std::span<std::span<char>> lines) { return reader_.ReadLines(lines); }
  void Parse(std::span<const std::span<char>> lines, ParsedBatch& batch) {
    const bool may_hold_quotes = reader_.MayHoldQuotes();
    for (const std::span<char>& line : lines) parser_.Parse(line, may_hold_quotes, batch);
  }
  std::optional<std::string> Stop() const { return std::nullopt; }
  bool Utf16AsBytes() const { return reader_.StartsWithUtf16Mark(); }
  // The rules of the spreadsheet CSV reading, of no use in this one.
  CsvRules Rules() const { return {}; }
  LineReader& Reader() { return reader_; }

 private:
  LineReader reader_;
  LineParser parser_;
};

class CsvRecords {
 public:
  CsvRecords(ByteSource& input, const ConversionSettings& settings, size_t block_size)
      : text_(input),
        reader_(text_, CsvRulesOf(settings), LineRules{}, block_size),
        parser_(settings, reader_.Rules()) {}

  int64_t Skip(int32_t count) { return SkipLines(reader_, count); }
  size_t Read(std::span<std::span<char>> records) {
    // Each record's first line, for the message of a faulty cell.
    if (lines_.size() < records.size()) lines_.resize(records.size());
    return reader_.ReadLines(records, lines_);
  }
  void Parse(std::span<const std::span<char>> records, ParsedBatch& batch) {
    for (size_t i = 0; i < records.size() && !stop_; ++i) {
      if (std::optional<CsvCellFault> fault = parser_.Parse(records[i], batch)) {
        stop_ = QuoteFaultMessage({fault->Problem, lines_[i] + fault->LineBreaksBefore});
      }
    }
  }
  // A record that the reader or the parser found faulty ends the input.
  std::optional<std::string> Stop() const {
    if (stop_) return stop_;
    if (reader_.Fault()) return QuoteFaultMessage(*reader_.Fault());
    return std::nullopt;
  }
  // The text source decodes UTF-16.
  bool Utf16AsBytes() const { return false; }
  // Known once the first record is read: a sep= line may set the separator.
  CsvRules Rules() { return reader_.Rules(); }
  CsvRecordReader& Reader() { return reader_; }

 private:
  TextSource text_;
  CsvRecordReader reader_;
  CsvLineParser parser_;
  std::vector<int64_t> lines_;
  std::optional<std::string> stop_;
};

// Passes the stop of a reading from the reading thread to the calling one.
struct ReadingStop {
  std::string message;
};

}  // namespace

FirstPass::FirstPass(const ConversionSettings& settings, RunFeedback& feedback, int64_t line_total,
                     TieMerger* merger, std::vector<VertexPartition>* partitions,
                     std::vector<VertexVector>* vectors)
    : settings_(settings),
      feedback_(feedback),
      input_path_(Trimmed(settings.InputPath)),
      line_total_(line_total),
      merger_(merger),
      partitions_(partitions),
      vectors_(vectors) {}

std::optional<std::string> FirstPass::Run(NetworkWriter& writer) {
  // The registries go with the registrar, before the second pass begins.
  Registrar registrar(settings_, feedback_, line_total_, writer, merger_);
  std::optional<std::string> stop = settings_.InputReading == InputReading::SpreadsheetCsv
                                        ? ReadTables<CsvRecords>(registrar)
                                        : ReadTables<TextLines>(registrar);
  if (stop) return stop;
  InputFileSource input(input_path_);
  const bool two = UsesSecondThread();
  if (settings_.InputReading == InputReading::SpreadsheetCsv) {
    stop = two ? RunOnTwoThreads<CsvRecords>(input, registrar)
               : RunOnOneThread<CsvRecords>(input, registrar);
  } else {
    stop = two ? RunOnTwoThreads<TextLines>(input, registrar)
               : RunOnOneThread<TextLines>(input, registrar);
  }
  if (stop) return stop;
  registrar.Flush();
  counts_.first_mode = registrar.FirstModeCount();
  counts_.second_mode = registrar.SecondModeCount();
  counts_.ties = registrar.TieCount();
  counts_.no_numbers = registrar.ValuesNoNumbers();
  counts_.comma_values = registrar.ValuesWithCommas();
  counts_.names_changed = registrar.NamesChanged();
  counts_.account = registrar.Counts();
  counts_.listing = registrar.Listing();
  return std::nullopt;
}

bool FirstPass::UsesSecondThread() const {
  switch (settings_.Threading) {
    case Threading::OneThread:
      return false;
    case Threading::TwoThreads:
      return true;
    case Threading::Automatic:
      break;
  }
  // A pipe could keep the reading thread waiting after the run has ended
  // for other reasons; an ordinary file always answers. A small file is
  // read before a second thread would have got going.
  return AvailableProcessors() >= 2 &&
         RegularFileSize(input_path_) >= static_cast<int64_t>(kTwoThreadMinimumInput);
}

template <class Reading>
std::optional<std::string> FirstPass::ReadTables(Registrar& registrar) {
  const std::string first(Trimmed(settings_.VerticesPath));
  if (!first.empty()) {
    if (std::optional<std::string> stop = ReadTable<Reading>(
            first, settings_.VerticesSkip, settings_.VertexNameColumn, false, registrar)) {
      return stop;
    }
  }
  const std::string second(Trimmed(settings_.Vertices2Path));
  if (settings_.TwoMode && !second.empty()) {
    return ReadTable<Reading>(second, settings_.Vertices2Skip, settings_.VertexName2Column, true,
                              registrar);
  }
  return std::nullopt;
}

template <class Reading>
std::optional<std::string> FirstPass::ReadTable(const std::string& path, int32_t skip,
                                                int32_t column, bool second,
                                                Registrar& registrar) {
  // The table's rows are parsed as tie lines whose two ends are its name
  // cell, so that a name is read, changed and folded as a tie's is.
  ConversionSettings table = settings_;
  table.FirstColumn = table.SecondColumn = column;
  table.ValueKind = ValueKind::NoValue;
  table.Info1Column = table.Info2Column = 0;
  table.SkipLines = skip;
  InputFileSource input(path);
  Reading reading(input, table, LineReader::kDefaultBlockSize);
  reading.Skip(skip);
  // The partitions of this table's columns, and their cells.
  const int mode = second ? 1 : 0;
  std::vector<VertexPartition*> partitions;
  std::vector<int32_t> columns;
  if (partitions_ != nullptr) {
    for (VertexPartition& partition : *partitions_) {
      if (partition.Mode != mode) continue;
      partitions.push_back(&partition);
      columns.push_back(partition.Column);
    }
  }
  std::vector<VertexVector*> vectors;
  if (vectors_ != nullptr) {
    for (VertexVector& vector : *vectors_) {
      if (vector.Mode != mode) continue;
      vectors.push_back(&vector);
      columns.push_back(vector.Column);
    }
  }
  const bool commas = settings_.InputReading == InputReading::SpreadsheetCsv;
  int64_t rows = 0;  // behind the skipped ones, before the batch
  std::optional<TableCells> cells;
  std::string texts;
  std::vector<TableCells::Place> places;
  std::vector<char> listed;
  ParsedBatch batch;
  std::span<char> lines[kOneThreadBatchLines];
  while (const size_t count = reading.Read(lines)) {
    if (!columns.empty() && !cells) cells.emplace(table, reading.Rules(), columns);
    texts.clear();
    places.clear();
    // Before the parser changes the rows in place.
    if (cells) {
      for (size_t i = 0; i < count; ++i) cells->Read(lines[i], texts, places);
    }
    batch.Clear(lines[0].data());
    reading.Parse(std::span(lines, count), batch);
    registrar.RegisterListed(batch, second, cells ? &listed : nullptr);
    if (cells) {
      const size_t width = columns.size();
      for (size_t i = 0; i < listed.size(); ++i) {
        if (!listed[i]) continue;
        const auto cell = [&](size_t j) {
          const TableCells::Place& place = places[i * width + j];
          return std::string_view(texts).substr(place.Offset, place.Length);
        };
        for (size_t j = 0; j < partitions.size(); ++j) partitions[j]->AddVertex(cell(j));
        for (size_t j = 0; j < vectors.size(); ++j) {
          const std::string_view text = cell(partitions.size() + j);
          if (!vectors[j]->AddVertex(text, commas)) {
            return messages::Fill(messages::kVectorNoNumber,
                                  {DecimalText(rows + static_cast<int64_t>(i) + 1),
                                   DecimalText(vectors[j]->Column), EchoedCell(text)});
          }
        }
      }
    }
    rows += static_cast<int64_t>(batch.Lines.size());
    if (std::optional<std::string> stop = reading.Stop()) return stop;
  }
  registrar.EndListed(second);
  return reading.Stop();
}

template <class Reading>
std::optional<std::string> FirstPass::RunOnOneThread(ByteSource& input, Registrar& registrar) {
  Reading reading(input, settings_, LineReader::kDefaultBlockSize);
  skipped_ = reading.Skip(settings_.SkipLines);
  ParsedBatch batch;
  std::span<char> lines[kOneThreadBatchLines];
  while (const size_t count = reading.Read(lines)) {
    batch.Clear(lines[0].data());
    reading.Parse(std::span(lines, count), batch);
    if (std::optional<std::string> stop = registrar.Register(batch)) return stop;
    if (std::optional<std::string> stop = reading.Stop()) return stop;
  }
  utf16_as_bytes_ = reading.Utf16AsBytes();
  return reading.Stop();
}

// The second thread of a two-thread first pass: reads the input, finds its
// lines, takes them apart and folds and hashes their names, a read block at
// a time, into the ring, until the input ends, the calling thread cancels or
// an error ends the reading; the error then goes to the calling thread
// through the ring, as does the stop of a faulty CSV record (ReadingStop)
// once the records before it are registered. Joined when the object goes,
// after a cancel.
template <class Reading>
class FirstPass::ReadingThread {
 public:
  using Ring = BatchRing<ParsedBatch, kRingSlots>;

  // `skipped` gets the lines skipped, and `utf16_as_bytes` the reading's
  // Utf16AsBytes; read them once the ring has finished.
  ReadingThread(const ConversionSettings& settings, ByteSource& input, Ring& ring,
                int64_t& skipped, bool& utf16_as_bytes)
      : settings_(settings), input_(input), ring_(ring), skipped_(skipped),
        utf16_as_bytes_(utf16_as_bytes), thread_([this] { Work(); }) {}
  ~ReadingThread() {
    ring_.Cancel();
    thread_.join();
  }

 private:
  void Work() {
    try {
      Reading reading(input_, settings_, kTwoThreadBlockSize);
      skipped_ = reading.Skip(settings_.SkipLines);
      std::vector<std::span<char>> lines(kTwoThreadBatchLines);
      while (ParsedBatch* batch = ring_.NextFree()) {
        const size_t count = reading.Read(lines);
        if (count == 0) break;
        batch->Clear(lines[0].data());
        reading.Parse(std::span(lines.data(), count), *batch);
        const bool long_lines = reading.Reader().Capacity() > kTwoThreadBlockSize;
        reading.Reader().TradeBuffer(batch->Bytes);
        ring_.Publish();
        if (long_lines) {
          // A buffer that a long line made large is freed once the calling
          // thread is done with it, so that only one such buffer is ever
          // held: what a run on one thread holds.
          if (!ring_.WaitUntilDrained()) return;
          batch->Bytes = {};
        }
        if (reading.Stop()) break;
      }
      utf16_as_bytes_ = reading.Utf16AsBytes();
      if (std::optional<std::string> stop = reading.Stop()) {
        ring_.Finish(std::make_exception_ptr(ReadingStop{std::move(*stop)}));
      } else {
        ring_.Finish();
      }
    } catch (...) {
      ring_.Finish(std::current_exception());
    }
  }

  const ConversionSettings& settings_;
  ByteSource& input_;
  Ring& ring_;
  int64_t& skipped_;
  bool& utf16_as_bytes_;
  std::thread thread_;  // last: it starts working at once
};

template <class Reading>
std::optional<std::string> FirstPass::RunOnTwoThreads(ByteSource& input, Registrar& registrar) {
  typename ReadingThread<Reading>::Ring ring;
  std::optional<ReadingThread<Reading>> reading;
  try {
    reading.emplace(settings_, input, ring, skipped_, utf16_as_bytes_);
  } catch (const std::system_error&) {
    // The system would not start a thread: the run works on one, as it
    // does on a machine of one processor. Nothing has been read yet.
    return RunOnOneThread<Reading>(input, registrar);
  }
  try {
    while (const ParsedBatch* batch = ring.NextFilled()) {
      if (std::optional<std::string> stop = registrar.Register(*batch)) return stop;
      ring.Release();
    }
  } catch (ReadingStop& stop) {
    return std::move(stop.message);
  }
  return std::nullopt;
}

}  // namespace rowlink
