// The registering step of the first pass: every name of a parsed batch
// given its vertex number, the checks of an interactive run, and the
// vertices and ties handed to the network writer as records.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>
#include <optional>
#include <string>
#include <string_view>

#include "engine/conversion_settings.h"
#include "engine/output/network_writer.h"
#include "engine/reading/line_parser.h"
#include "engine/registry/tie_merger.h"
#include "engine/registry/vertex_hash_table.h"
#include "engine/run_feedback.h"

namespace rowlink {

// Owns the registries of the vertices, one per mode (one for both in a
// 1-mode network), which live as long as the registrar does.
class Registrar {
 public:
  // `settings`, `feedback` and `writer` must outlive the registrar; the
  // writer gets every new vertex and every tie line's record, the last by
  // Flush. `line_total` is the number of lines of the input, for the
  // progress of an interactive run.
  // `merger`, null unless the settings merge duplicate ties, gets every
  // tie and must outlive the registrar; the writer then gets the distinct
  // ties.
  Registrar(const ConversionSettings& settings, RunFeedback& feedback, int64_t line_total,
            NetworkWriter& writer, TieMerger* merger = nullptr);

  // Registers the lines of `batch`, which follow those of the batch before,
  // and hands their vertices and ties to the writer. Returns the message of a run that
  // stopped at an empty cell or a loop (an interactive run, or a batch run
  // that checks its cells), which the run reports; an empty cell or a loop
  // that the run lets pass is reported here, as "Info:".
  std::optional<std::string> Register(const ParsedBatch& batch);
  // Ends the writer's records (NetworkWriter::EndRecords).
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
    int64_t Loops = 0;         // lines whose two names are the same text, kept as ties
    int64_t DroppedLoops = 0;  // such lines left out (DropLoops)
  };
  const Account& Counts() const { return account_; }

 private:
  // The message of a stop at the value cell `text` of row `row`, which is
  // no number.
  std::string NoNumberStop(std::string_view text, int64_t row) const;
  // The same with `message`, one of the value messages.
  std::string ValueStop(std::string_view message, std::string_view text, int64_t row) const;
  // Merges the ties registered since the last call, in their order, and
  // hands the writer those that are first of their pair; the message
  // of a stop at a value that is no number, if one is.
  std::optional<std::string> MergePending();
  // `text` (one of the cell messages) for the line at hand and its two cells.
  std::string CellMessage(std::string_view text, std::string_view first,
                          std::string_view second) const;

  const ConversionSettings& settings_;
  RunFeedback& feedback_;
  const int64_t line_total_;
  NetworkWriter& writer_;
  VertexHashTable first_mode_;
  VertexHashTable second_mode_;  // unused in a 1-mode network
  int64_t ties_ = 0;             // tie lines handed to the writer
  NoNumbers no_numbers_;
  NoNumbers comma_values_;
  TieMerger* const merger_;
  Account account_;
  // A merging run's ties of the batch at hand, merged together at its end
  // (or before a line is reported), so that their slots in the merger can
  // be fetched ahead. Their views lie in the batch, or in pending_texts_.
  struct PendingTie {
    int64_t From, To;
    TieCells Cells;
    std::string_view MergedValue;  // the value cell as the merger reads it
    int64_t Row;
  };
  std::vector<PendingTie> pending_;
  std::deque<std::string> pending_texts_;
  int64_t names_changed_ = 0;
};

}  // namespace rowlink
