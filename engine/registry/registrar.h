// The registering step of the first pass: every name of a parsed batch
// given its vertex number, the checks of an interactive run, and what the
// second pass needs written into the work files.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>
#include <optional>
#include <string>
#include <string_view>

#include "engine/conversion_settings.h"
#include "engine/output/network_format.h"
#include "engine/output/work_file.h"
#include "engine/reading/line_parser.h"
#include "engine/registry/tie_merger.h"
#include "engine/registry/vertex_hash_table.h"
#include "engine/run_feedback.h"

namespace rowlink {

// The work files of a run, as the registrar fills them. In a 1-mode network
// every vertex and tie line is final, so `Nodes1` and `Edges` hold network
// text that the second pass copies as it is. In a 2-mode network the second
// mode's numbers follow the first mode's, whose count is known only at the
// end: `Nodes1` holds the first mode's final vertex lines, `Nodes2` one
// record per second-mode name in number order (the name's bytes), and
// `Edges` one record per tie (the first vertex's number and the second's
// within its mode, 32 bits each, then the tie line's tail as
// network_format::TieTail writes it). A run that merges duplicate ties
// writes such records in either mode, one per distinct tie, in the order of
// their first lines, and their tails hold the info parts only: the value
// comes from the TieMerger when the second pass renders them.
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
  // `merger`, null unless the settings merge duplicate ties, gets every
  // tie and must outlive the registrar.
  Registrar(const ConversionSettings& settings, RunFeedback& feedback, int64_t line_total,
            const WorkFiles& files, TieMerger* merger = nullptr);

  // Registers the lines of `batch`, which follow those of the batch before,
  // and writes their vertices and ties. Returns the message of a run that
  // stopped at an empty cell or a loop (an interactive run, or a batch run
  // that checks its cells), which the run reports; an empty cell or a loop
  // that the run lets pass is reported here, as "Info:".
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
    std::string FirstText;  // its text, as a message shows it (EchoedCell)
  };
  const NoNumbers& ValuesNoNumbers() const { return no_numbers_; }
  // The text reading: the value cells that are numbers with a decimal
  // comma, written as they stand, counted as above.
  const NoNumbers& ValuesWithCommas() const { return comma_values_; }
  // Distinct names that were made ones the network file can hold.
  int64_t NamesChanged() const { return names_changed_; }

  // What the lines registered held, for the run's account.
  struct Account {
    int64_t Rows = 0;          // lines behind the skipped ones, blank ones too
    int64_t BlankRows = 0;
    int64_t MergedTies = 0;    // lines merged into an earlier tie
    int64_t UnknownCells = 0;  // empty name cells, written as the unknown name
    int64_t Loops = 0;         // lines whose two names are the same text
  };
  const Account& Counts() const { return account_; }

 private:
  // Writes a tie's record: its numbers and its tail (see WorkFiles).
  void WriteTieRecord(int64_t from, int64_t to, const network_format::TieTail& tail,
                      const network_format::TieCells& cells);
  // The message of a stop at the value cell `text` of row `row`, which is
  // no number.
  std::string NoNumberStop(std::string_view text, int64_t row) const;
  // The same with `message`, one of the value messages.
  std::string ValueStop(std::string_view message, std::string_view text, int64_t row) const;
  // Merges the ties registered since the last call, in their order, and
  // writes the records of those that are first of their pair; the message
  // of a stop at a value that is no number, if one is.
  std::optional<std::string> MergePending();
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
  int64_t ties_ = 0;             // tie lines written
  NoNumbers no_numbers_;
  NoNumbers comma_values_;
  TieMerger* const merger_;
  // The tail of a merged tie's record: its info parts, without the value.
  const ConversionSettings info_only_;
  const network_format::TieTail info_tail_;
  Account account_;
  // A merging run's ties of the batch at hand, merged together at its end
  // (or before a line is reported), so that their slots in the merger can
  // be fetched ahead. Their views lie in the batch, or in pending_texts_.
  struct PendingTie {
    int64_t From, To;
    network_format::TieCells Cells;
    std::string_view MergedValue;  // the value cell as the merger reads it
    int64_t Row;
  };
  std::vector<PendingTie> pending_;
  std::deque<std::string> pending_texts_;
  int64_t names_changed_ = 0;
};

}  // namespace rowlink
