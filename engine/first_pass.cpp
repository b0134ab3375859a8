#include "engine/first_pass.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <span>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/batch_ring.h"
#include "engine/file_io.h"
#include "engine/line_reader.h"
#include "engine/line_splitter.h"
#include "engine/messages.h"
#include "engine/processors.h"
#include "engine/text.h"

namespace rowlink {
namespace {

std::string_view View(std::span<const char> bytes) { return {bytes.data(), bytes.size()}; }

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

// How many names ahead of its lookup a name's slot is fetched.
constexpr size_t kPrefetchAhead = 16;

// A stretch of the lines of a batch: where it starts behind the batch's
// first line, and how long it is. Lines are far shorter than 4 GB.
struct Piece {
  uint32_t offset, length;
};

// One line between its split and its registration: 52 bytes, as a batch
// passes between threads and memory.
struct ParsedLine {
  Piece first, second;  // the name cells as read; an empty one stands for
                        // its column's unknown name
  Piece value, info1, info2;
  uint32_t first_name, second_name;  // the names' places in the batch
  bool blank;
  bool first_empty, second_empty;  // the cells as read were empty
};

// The names that stand for an empty cell of the first and the second column.
std::string_view UnknownFirst(const ConversionSettings& s) {
  return s.TwoMode ? "***UNKNOWN1***" : "***UNKNOWN***";
}
std::string_view UnknownSecond(const ConversionSettings& s) {
  return s.TwoMode ? "***UNKNOWN2***" : "***UNKNOWN***";
}

int32_t HighestColumn(const ConversionSettings& s) {
  int32_t highest = std::max(s.FirstColumn, s.SecondColumn);
  if (s.ValueKind == ValueKind::FromColumn) highest = std::max(highest, s.ValueColumn);
  return std::max({highest, s.Info1Column, s.Info2Column});
}

}  // namespace

// Lines of the input taken apart, in input order, with their names folded
// and hashed. The lines view the reader's buffer on one thread, and `bytes`
// on two.
struct FirstPass::Batch {
  const char* base = nullptr;  // the first line's first byte
  std::vector<ParsedLine> lines;
  VertexHashTable::NameBatch names;
  LineReader::Buffer bytes;

  void Clear(const char* first_line) {
    base = first_line;
    lines.clear();
    names.Clear();
  }
  std::string_view Text(Piece piece) const { return {base + piece.offset, piece.length}; }
};

namespace {

// Takes lines apart as the settings say. Changes nothing but its own field
// table and the batch it fills, so that it can run on a thread of its own.
class LineParser {
 public:
  explicit LineParser(const ConversionSettings& settings)
      : s_(settings), highest_column_(HighestColumn(settings)) {}

  // Adds `line` to `batch`, whose lines all lie behind its base.
  template <class Batch>
  void Parse(std::span<char> line, bool may_hold_quotes, Batch& batch) {
    ParsedLine& out = batch.lines.emplace_back();
    // A blank line writes nothing, but its row number stays counted. The
    // test comes before the quotes go: a line of quotes is not blank.
    out.blank = IsBlank(View(line));
    if (out.blank) return;
    if (may_hold_quotes) line = StripQuotes(line);
    SplitLine(View(line), s_.Separator, fields_, highest_column_);
    auto piece = [&batch](std::string_view field) {
      // An empty field may view no bytes at all.
      if (field.empty()) return Piece{0, 0};
      return Piece{static_cast<uint32_t>(field.data() - batch.base),
                   static_cast<uint32_t>(field.size())};
    };
    const std::string_view first = fields_.Field(s_.FirstColumn);
    const std::string_view second = fields_.Field(s_.SecondColumn);
    out.first = piece(first);
    out.second = piece(second);
    out.first_empty = first.empty();
    out.second_empty = second.empty();
    if (s_.ValueKind == ValueKind::FromColumn) out.value = piece(fields_.Field(s_.ValueColumn));
    out.info1 = piece(fields_.Field(s_.Info1Column));
    out.info2 = piece(fields_.Field(s_.Info2Column));
    out.first_name = batch.names.Add(out.first_empty ? UnknownFirst(s_) : first);
    out.second_name = batch.names.Add(out.second_empty ? UnknownSecond(s_) : second);
  }

 private:
  const ConversionSettings& s_;
  const int32_t highest_column_;
  FieldTable fields_;
};

void SkipLines(LineReader& reader, int32_t count) {
  std::span<char> line;
  for (int32_t skipped = 0; skipped < count; ++skipped) {
    if (!reader.ReadLine(line)) break;
  }
}

}  // namespace

// The buffered writers of the three work files, for the calling thread.
class FirstPass::Writers {
 public:
  Writers(WorkFile* nodes2, WorkFile& nodes1, WorkFile& edges)
      : nodes1_(nodes1), edges_(edges) {
    if (nodes2) nodes2_.emplace(*nodes2);
  }

  BufferedWriter& Nodes1() { return nodes1_; }
  // The second mode's vertex lines: "nodes2" in a 2-mode network.
  BufferedWriter& Nodes2() { return nodes2_ ? *nodes2_ : nodes1_; }
  BufferedWriter& Edges() { return edges_; }

  void Flush() {
    nodes1_.Flush();
    if (nodes2_) nodes2_->Flush();
    edges_.Flush();
  }

 private:
  BufferedWriter nodes1_;
  std::optional<BufferedWriter> nodes2_;
  BufferedWriter edges_;
};

FirstPass::FirstPass(const ConversionSettings& settings, RunFeedback& feedback,
                     int64_t line_total)
    : settings_(settings),
      feedback_(feedback),
      input_path_(Trimmed(settings.InputPath)),
      line_total_(line_total) {}

std::optional<std::string> FirstPass::Run(WorkFile* nodes2, WorkFile& nodes1, WorkFile& edges) {
  Writers out(nodes2, nodes1, edges);
  InputFileSource input(input_path_);
  std::optional<std::string> stop =
      UsesSecondThread() ? RunOnTwoThreads(input, out) : RunOnOneThread(input, out);
  if (!stop) out.Flush();
  return stop;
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

std::optional<std::string> FirstPass::RunOnOneThread(ByteSource& input, Writers& out) {
  LineReader reader(input);
  SkipLines(reader, settings_.SkipLines);
  LineParser parser(settings_);
  Batch batch;
  std::span<char> lines[kOneThreadBatchLines];
  while (const size_t count = reader.ReadLines(lines)) {
    batch.Clear(lines[0].data());
    for (size_t i = 0; i < count; ++i) parser.Parse(lines[i], reader.MayHoldQuotes(), batch);
    if (std::optional<std::string> stop = Register(batch, out)) return stop;
  }
  return std::nullopt;
}

// The second thread of a two-thread first pass: reads the input, finds its
// lines, takes them apart and folds and hashes their names, a read block at
// a time, into the ring, until the input ends, the calling thread cancels or
// an error ends the reading; the error then goes to the calling thread
// through the ring. Joined when the object goes, after a cancel.
class FirstPass::ReadingThread {
 public:
  using Ring = BatchRing<Batch, kRingSlots>;

  ReadingThread(const ConversionSettings& settings, ByteSource& input, Ring& ring)
      : settings_(settings), input_(input), ring_(ring), thread_([this] { Work(); }) {}
  ~ReadingThread() {
    ring_.Cancel();
    thread_.join();
  }

 private:
  void Work() {
    try {
      LineReader reader(input_, LineRules{}, kTwoThreadBlockSize);
      SkipLines(reader, settings_.SkipLines);
      LineParser parser(settings_);
      std::vector<std::span<char>> lines(kTwoThreadBatchLines);
      while (Batch* batch = ring_.NextFree()) {
        const size_t count = reader.ReadLines(lines);
        if (count == 0) break;
        batch->Clear(lines[0].data());
        for (size_t i = 0; i < count; ++i) parser.Parse(lines[i], reader.MayHoldQuotes(), *batch);
        const bool long_lines = reader.Capacity() > kTwoThreadBlockSize;
        reader.TradeBuffer(batch->bytes);
        ring_.Publish();
        if (long_lines) {
          // A buffer that a long line made large is freed once the calling
          // thread is done with it, so that only one such buffer is ever
          // held: what a run on one thread holds.
          if (!ring_.WaitUntilDrained()) return;
          batch->bytes = {};
        }
      }
      ring_.Finish();
    } catch (...) {
      ring_.Finish(std::current_exception());
    }
  }

  const ConversionSettings& settings_;
  ByteSource& input_;
  Ring& ring_;
  std::thread thread_;  // last: it starts working at once
};

std::optional<std::string> FirstPass::RunOnTwoThreads(ByteSource& input, Writers& out) {
  ReadingThread::Ring ring;
  std::optional<ReadingThread> reading;
  try {
    reading.emplace(settings_, input, ring);
  } catch (const std::system_error&) {
    // The system would not start a thread: the run works on one, as it
    // does on a machine of one processor. Nothing has been read yet.
    return RunOnOneThread(input, out);
  }
  while (const Batch* batch = ring.NextFilled()) {
    if (std::optional<std::string> stop = Register(*batch, out)) return stop;
    ring.Release();
  }
  return std::nullopt;
}

std::optional<std::string> FirstPass::Register(const Batch& batch, Writers& out) {
  const bool interactive = settings_.Interactive;
  VertexHashTable& second_mode = settings_.TwoMode ? second_mode_ : first_mode_;
  const size_t count = batch.lines.size();
  const std::string_view unknown1 = UnknownFirst(settings_);
  const std::string_view unknown2 = UnknownSecond(settings_);
  // The registry's slots of a few lines ahead are fetched while this line's
  // are looked up, so that a registry larger than the caches waits for
  // memory once for many names rather than once per name. (Written out in
  // the loops: GCC takes a helper that only prefetches for one without
  // effect and drops its calls.)
  for (size_t i = 0; i < kPrefetchAhead && i < count; ++i) {
    if (batch.lines[i].blank) continue;
    first_mode_.Prefetch(batch.names, batch.lines[i].first_name);
    second_mode.Prefetch(batch.names, batch.lines[i].second_name);
  }
  auto write_vertex = [](BufferedWriter& to, int32_t number, std::string_view name) {
    to.AppendDecimal(number);
    to.Append(" \"");
    to.Append(name);
    to.Append('"');
    to.EndLine();
  };

  for (size_t i = 0; i < count; ++i) {
    if (const size_t ahead = i + kPrefetchAhead; ahead < count && !batch.lines[ahead].blank) {
      first_mode_.Prefetch(batch.names, batch.lines[ahead].first_name);
      second_mode.Prefetch(batch.names, batch.lines[ahead].second_name);
    }
    const ParsedLine& p = batch.lines[i];
    ++rows_read_;
    if (!p.blank) {
      // The names, empty cells replaced.
      const std::string_view first = p.first_empty ? unknown1 : batch.Text(p.first);
      const std::string_view second = p.second_empty ? unknown2 : batch.Text(p.second);
      if (interactive && (p.first_empty || p.second_empty)) {
        const std::string_view first_cell = p.first_empty ? std::string_view() : first;
        const std::string_view second_cell = p.second_empty ? std::string_view() : second;
        feedback_.Report(
            CellMessage(messages::kEmptyCellInfo, first_cell, second_cell));
        if (!settings_.AllowEmptyCells) {
          return CellMessage(messages::kEmptyCellError, first_cell, second_cell);
        }
      }
      // Equal texts are a loop even in a 2-mode network, where they name
      // two vertices: users rely on the check to find misaligned columns.
      if (interactive && first == second) {
        feedback_.Report(CellMessage(messages::kLoopInfo, first, second));
        if (!settings_.AllowLoops) {
          return CellMessage(messages::kLoopError, first, second);
        }
      }
      const VertexHashTable::Entry from = first_mode_.FindOrAdd(batch.names, p.first_name);
      if (from.IsNew) write_vertex(out.Nodes1(), from.Number, first);
      const VertexHashTable::Entry to = second_mode.FindOrAdd(batch.names, p.second_name);
      if (to.IsNew) write_vertex(out.Nodes2(), to.Number, second);
      ++ties_;
      BufferedWriter& edges = out.Edges();
      edges.AppendDecimal(from.Number);
      edges.Append(' ');
      edges.AppendDecimal(to.Number);
      switch (settings_.ValueKind) {
        case ValueKind::NoValue:
          break;
        case ValueKind::ConstantOne:
          edges.Append(" 1");
          break;
        case ValueKind::FromColumn:
          edges.Append(' ');
          edges.Append(p.value.length == 0 ? std::string_view("0") : batch.Text(p.value));
          break;
      }
      if (settings_.Info1Column > 0) {
        edges.Append(' ');
        edges.Append(settings_.Info1Prefix);
        edges.Append(batch.Text(p.info1));
        edges.Append(settings_.Info1Suffix);
      }
      if (settings_.Info2Column > 0) {
        edges.Append(' ');
        edges.Append(settings_.Info2Prefix);
        edges.Append(batch.Text(p.info2));
        edges.Append(settings_.Info2Suffix);
      }
      edges.EndLine();
    }
    if (interactive) feedback_.Progress(ProgressShare(rows_read_, line_total_));
  }
  return std::nullopt;
}

std::string FirstPass::CellMessage(std::string_view text, std::string_view first,
                                   std::string_view second) const {
  return messages::Fill(text, {DecimalText(rows_read_), first, second});
}

}  // namespace rowlink
