#include "engine/first_pass.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <span>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/batch_ring.h"
#include "engine/file_io.h"
#include "engine/line_parser.h"
#include "engine/line_reader.h"
#include "engine/processors.h"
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

void SkipLines(LineReader& reader, int32_t count) {
  std::span<char> line;
  for (int32_t skipped = 0; skipped < count; ++skipped) {
    if (!reader.ReadLine(line)) break;
  }
}

}  // namespace

FirstPass::FirstPass(const ConversionSettings& settings, RunFeedback& feedback, int64_t line_total)
    : settings_(settings),
      feedback_(feedback),
      input_path_(Trimmed(settings.InputPath)),
      line_total_(line_total) {}

std::optional<std::string> FirstPass::Run(const WorkFiles& files) {
  // The registries go with the registrar, before the second pass begins.
  Registrar registrar(settings_, feedback_, line_total_, files);
  InputFileSource input(input_path_);
  std::optional<std::string> stop =
      UsesSecondThread() ? RunOnTwoThreads(input, registrar) : RunOnOneThread(input, registrar);
  if (stop) return stop;
  registrar.Flush();
  counts_.first_mode = registrar.FirstModeCount();
  counts_.second_mode = registrar.SecondModeCount();
  counts_.ties = registrar.TieCount();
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

std::optional<std::string> FirstPass::RunOnOneThread(ByteSource& input, Registrar& registrar) {
  LineReader reader(input);
  SkipLines(reader, settings_.SkipLines);
  LineParser parser(settings_);
  ParsedBatch batch;
  std::span<char> lines[kOneThreadBatchLines];
  while (const size_t count = reader.ReadLines(lines)) {
    batch.Clear(lines[0].data());
    for (size_t i = 0; i < count; ++i) parser.Parse(lines[i], reader.MayHoldQuotes(), batch);
    if (std::optional<std::string> stop = registrar.Register(batch)) return stop;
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
  using Ring = BatchRing<ParsedBatch, kRingSlots>;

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
      while (ParsedBatch* batch = ring_.NextFree()) {
        const size_t count = reader.ReadLines(lines);
        if (count == 0) break;
        batch->Clear(lines[0].data());
        for (size_t i = 0; i < count; ++i) parser.Parse(lines[i], reader.MayHoldQuotes(), *batch);
        const bool long_lines = reader.Capacity() > kTwoThreadBlockSize;
        reader.TradeBuffer(batch->Bytes);
        ring_.Publish();
        if (long_lines) {
          // A buffer that a long line made large is freed once the calling
          // thread is done with it, so that only one such buffer is ever
          // held: what a run on one thread holds.
          if (!ring_.WaitUntilDrained()) return;
          batch->Bytes = {};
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

std::optional<std::string> FirstPass::RunOnTwoThreads(ByteSource& input, Registrar& registrar) {
  ReadingThread::Ring ring;
  std::optional<ReadingThread> reading;
  try {
    reading.emplace(settings_, input, ring);
  } catch (const std::system_error&) {
    // The system would not start a thread: the run works on one, as it
    // does on a machine of one processor. Nothing has been read yet.
    return RunOnOneThread(input, registrar);
  }
  while (const ParsedBatch* batch = ring.NextFilled()) {
    if (std::optional<std::string> stop = registrar.Register(*batch)) return stop;
    ring.Release();
  }
  return std::nullopt;
}

}  // namespace rowlink
