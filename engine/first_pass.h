// The first pass of a run: the input read once, every name given its vertex
// number, the vertex and tie lines written into the work files.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/conversion_settings.h"
#include "engine/line_reader.h"
#include "engine/run_feedback.h"
#include "engine/vertex_hash_table.h"
#include "engine/work_file.h"

namespace rowlink {

// One pass over one input. It owns the registries of the vertices, which
// live as long as the pass object does.
class FirstPass {
 public:
  // `settings` and `feedback` must outlive the pass. `line_total` is the
  // number of lines of the input, for the progress of an interactive run.
  FirstPass(const ConversionSettings& settings, RunFeedback& feedback, int64_t line_total);

  // Reads the input from its start and writes, each line as it comes, the
  // vertex lines of the first mode (in a 1-mode network of all vertices) to
  // `nodes1`, those of the second mode to `nodes2` (2-mode networks only;
  // null else), and the tie lines to `edges`, with the second mode's
  // numbers counted within that mode. Everything written is flushed on
  // return. Returns the message of an interactive run that stopped at an
  // empty cell or a loop, after reporting it. Throws the errors of the
  // file layer and ELineTooLong. Call once.
  std::optional<std::string> Run(WorkFile* nodes2, WorkFile& nodes1, WorkFile& edges);

  int32_t FirstModeCount() const { return first_mode_.Size(); }
  int32_t SecondModeCount() const { return settings_.TwoMode ? second_mode_.Size() : 0; }
  int64_t TieCount() const { return ties_; }

 private:
  class Writers;
  struct Batch;
  class ReadingThread;
  std::optional<std::string> RunOnOneThread(ByteSource& input, Writers& out);
  std::optional<std::string> RunOnTwoThreads(ByteSource& input, Writers& out);
  bool UsesSecondThread() const;
  // Registers the lines of `batch` in input order; returns a stop message.
  std::optional<std::string> Register(const Batch& batch, Writers& out);
  // `text` (one of the cell messages) for the line at hand and its two cells.
  std::string CellMessage(std::string_view text, std::string_view first,
                          std::string_view second) const;

  const ConversionSettings& settings_;
  RunFeedback& feedback_;
  const std::string input_path_;
  const int64_t line_total_;
  VertexHashTable first_mode_;
  VertexHashTable second_mode_;  // unused in a 1-mode network
  int64_t rows_read_ = 0;  // lines read behind the skipped ones, blank ones too
  int64_t ties_ = 0;       // tie lines written
};

}  // namespace rowlink
