// The registering step of the first pass: every name of a parsed batch
// given its vertex number, the checks of an interactive run, and the
// vertices and ties handed to the network writer as records.
#pragma once

#include <cstdint>
#include <deque>
#include <utility>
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
  // writer gets every new vertex and every tie as a record, and Flush ends
  // its records. `line_total` is the number of lines of the input, for the
  // progress of an interactive run.
  // `merger`, null unless the settings merge duplicate ties, gets every
  // tie and must outlive the registrar; the writer then gets the distinct
  // ties.
  Registrar(const ConversionSettings& settings, RunFeedback& feedback, int64_t line_total,
            NetworkWriter& writer, TieMerger* merger = nullptr);

  // Registers the lines of `batch`, which follow those of the batch before,
  // and hands their vertices and ties to the writer. Returns the message of
  // a run that stopped at an empty cell or a loop (an interactive run, or a
  // batch run that checks its cells), which the run reports; an empty cell
  // or a loop that the run lets pass is reported here, as "Info:".
  std::optional<std::string> Register(const ParsedBatch& batch);
  // Registers the rows of a vertex table's `batch`, which follow those of
  // the batch before, as the vertices of the first mode (of a 1-mode
  // network) or, `second`, of the second: each name not yet listed is the
  // next vertex, handed to the writer; a name listed before keeps its
  // first row, and the row is counted. A row with an empty name cell lists
  // nothing. Before the first Register; EndListed ends each table.
  // `listed`, when given, gets a flag for each line of the batch: 1 when
  // it listed a new vertex.
  void RegisterListed(const ParsedBatch& batch, bool second, std::vector<char>* listed = nullptr);
  void EndListed(bool second);
  // Ends the writer's records (NetworkWriter::EndRecords).
  void Flush();

  // The vertices handed to the writer: a name that a dropped tie alone
  // named is registered (so that it is counted once) but no vertex.
  int32_t FirstModeCount() const { return ModeCount(0, first_mode_); }
  int32_t SecondModeCount() const {
    return settings_.TwoMode ? ModeCount(1, second_mode_) : 0;
  }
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

  // What the vertex tables gave and what the ties did with them, for the
  // run's account. Rows are counted behind the skipped ones, as the rows
  // of the ties' messages are.
  static constexpr size_t kNamesShown = 3;  // the first few that the account names
  struct TableAccount {
    bool Given = false;
    int64_t Rows = 0;       // rows behind the skipped ones, blank ones too
    int64_t Unnamed = 0;    // rows with an empty name cell
    int32_t Vertices = 0;   // the distinct names listed
    int32_t Isolates = 0;   // listed vertices that no kept tie names
    int64_t Repeated = 0;   // rows whose name an earlier row listed
    // The first few such rows, each with the row that listed its name.
    std::vector<std::pair<int64_t, int64_t>> RepeatedRows;
    int64_t Unlisted = 0;   // distinct names of the ties that the table lacks
    std::vector<std::string> UnlistedNames;  // the first few, as written
  };
  struct ListingAccount {
    TableAccount Tables[2];  // the first mode's (a 1-mode network's), the second's
    int64_t DroppedTies = 0;
  };
  // Valid once the ties are registered.
  ListingAccount Listing() const;

 private:
  // Hands the writer the tie of `from` and `to` with `cells` (a merging
  // run: to the merger first), whose value `value_with_point` holds when
  // its cell was written with a comma.
  void AddTie(const VertexHashTable::Entry& from, const VertexHashTable::Entry& to,
              TieCells& cells, std::string& value_with_point);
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

  int32_t ModeCount(int mode, const VertexHashTable& table) const {
    const TableAccount& listed = listing_.Tables[mode];
    return listed.Given && settings_.Unlisted == UnlistedNames::Drop ? listed.Vertices
                                                                      : table.Size();
  }
  // Whether vertex `number` of `mode` is one that the mode's table lacks;
  // notes a new one's name, and marks a listed one as named by a tie.
  bool Unlisted(int mode, const VertexHashTable::Entry& entry, std::string_view name);
  // The message of a stop at a tie that names `name`, which no table lists.
  std::string UnlistedStop(std::string_view name) const;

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
  // The vertex tables: whether any was given, the accounts, and for each
  // mode which listed vertex a kept tie names (and, while a table is
  // read, the row of each listed vertex).
  bool tables_given_ = false;
  ListingAccount listing_;
  std::vector<bool> named_[2];
  int32_t named_count_[2] = {0, 0};
  std::vector<int64_t> listed_rows_;
};

}  // namespace rowlink
