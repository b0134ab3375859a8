// The registering step of the first pass: every name of a parsed batch
// given its vertex number, the checks of an interactive run, and what the
// second pass needs written into the work files.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/conversion_settings.h"
#include "engine/line_parser.h"
#include "engine/network_format.h"
#include "engine/run_feedback.h"
#include "engine/vertex_hash_table.h"
#include "engine/work_file.h"

namespace rowlink {

// The work files of a run, as the registrar fills them. In a 1-mode network
// every vertex and tie line is final, so `Nodes1` and `Edges` hold network
// text that the second pass copies as it is. In a 2-mode network the second
// mode's numbers follow the first mode's, whose count is known only at the
// end: `Nodes1` holds the first mode's final vertex lines, `Nodes2` one
// record per second-mode name in number order (the name's bytes), and
// `Edges` one record per tie (the first vertex's number and the second's
// within its mode, 32 bits each, then the tie line's tail as
// network_format::TieTail writes it).
struct WorkFiles {
  WorkFile* Nodes2;  // 2-mode networks only; null else
  WorkFile& Nodes1;
  WorkFile& Edges;
};

// Owns the registries of the vertices, one per mode (one for both in a
// 1-mode network), which live as long as the registrar does.
class Registrar {
 public:
  // `settings` and `feedback` must outlive the registrar, and `files` their
  // writers' use: everything written is flushed by Flush. `line_total` is
  // the number of lines of the input, for the progress of an interactive
  // run.
  Registrar(const ConversionSettings& settings, RunFeedback& feedback, int64_t line_total,
            const WorkFiles& files);

  // Registers the lines of `batch`, which follow those of the batch before,
  // and writes their vertices and ties. Returns the message of a run that
  // stopped at an empty cell or a loop (an interactive run, or a batch run
  // that checks its cells), after reporting it.
  std::optional<std::string> Register(const ParsedBatch& batch);
  void Flush();

  int32_t FirstModeCount() const { return first_mode_.Size(); }
  int32_t SecondModeCount() const { return settings_.TwoMode ? second_mode_.Size() : 0; }
  int64_t TieCount() const { return ties_; }

  // The spreadsheet CSV reading. A batch run writes 1 for a value cell
  // that is no number; an interactive run stops at it.
  struct NoNumbers {
    int64_t Count = 0;
    int64_t FirstRow = 0;   // of the first such cell
    std::string FirstText;  // its text
  };
  const NoNumbers& ValuesNoNumbers() const { return no_numbers_; }
  // Distinct names that were made ones the network file can hold.
  int64_t NamesChanged() const { return names_changed_; }

 private:
  // `text` (one of the cell messages) for the line at hand and its two cells.
  std::string CellMessage(std::string_view text, std::string_view first,
                          std::string_view second) const;

  const ConversionSettings& settings_;
  RunFeedback& feedback_;
  const int64_t line_total_;
  const network_format::TieTail tail_;
  BufferedWriter nodes1_;
  std::optional<BufferedWriter> nodes2_;  // 2-mode networks only
  BufferedWriter edges_;
  VertexHashTable first_mode_;
  VertexHashTable second_mode_;  // unused in a 1-mode network
  int64_t rows_read_ = 0;        // lines read behind the skipped ones, blank ones too
  int64_t ties_ = 0;             // tie lines written
  NoNumbers no_numbers_;
  int64_t names_changed_ = 0;
};

}  // namespace rowlink
