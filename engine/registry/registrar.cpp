#include "engine/registry/registrar.h"

#include <utility>

#include "engine/messages.h"
#include "engine/text.h"

namespace rowlink {
namespace {

// How many names ahead of its lookup a name's slot is fetched.
constexpr size_t kPrefetchAhead = 16;

}  // namespace

Registrar::Registrar(const ConversionSettings& settings, RunFeedback& feedback, int64_t line_total,
                     NetworkWriter& writer, TieMerger* merger)
    : settings_(settings),
      feedback_(feedback),
      line_total_(line_total),
      writer_(writer),
      // Very long names are kept where the work files are.
      first_mode_(writer.WorkFolder()),
      second_mode_(writer.WorkFolder()),
      merger_(merger) {}

void Registrar::Flush() { writer_.EndRecords(); }

std::optional<std::string> Registrar::Register(const ParsedBatch& batch) {
  const bool interactive = settings_.Interactive;
  // Interactive runs check the cells; a batch run when it is asked to.
  const bool checks = interactive || settings_.BatchChecksCells;
  const bool two_mode = settings_.TwoMode;
  VertexHashTable& second_mode = two_mode ? second_mode_ : first_mode_;
  const size_t count = batch.Lines.size();
  const std::string_view unknown1 = UnknownFirst(settings_);
  const std::string_view unknown2 = UnknownSecond(settings_);
  // Held in a local: a member reference would be read again after every
  // byte stored into the writer's buffer, which may alias it.
  NetworkWriter& writer = writer_;
  // The registry's slots of a few lines ahead are fetched while this line's
  // are looked up, so that a registry larger than the caches waits for
  // memory once for many names rather than once per name. (Written out in
  // the loops: GCC takes a helper that only prefetches for one without
  // effect and drops its calls.)
  for (size_t i = 0; i < kPrefetchAhead && i < count; ++i) {
    if (batch.Lines[i].Blank) continue;
    first_mode_.Prefetch(batch.Names, batch.Lines[i].FirstName);
    second_mode.Prefetch(batch.Names, batch.Lines[i].SecondName);
  }


  for (size_t i = 0; i < count; ++i) {
    if (const size_t ahead = i + kPrefetchAhead; ahead < count && !batch.Lines[ahead].Blank) {
      first_mode_.Prefetch(batch.Names, batch.Lines[ahead].FirstName);
      second_mode.Prefetch(batch.Names, batch.Lines[ahead].SecondName);
    }
    const ParsedLine& p = batch.Lines[i];
    ++account_.Rows;
    if (p.Blank) {
      ++account_.BlankRows;
    } else {
      // The names, empty cells replaced.
      const std::string_view first = p.FirstEmpty ? unknown1 : batch.Text(p.First);
      const std::string_view second = p.SecondEmpty ? unknown2 : batch.Text(p.Second);
      if (checks && (p.FirstEmpty || p.SecondEmpty || first == second)) {
        // What the lines before would have stopped at comes first.
        if (std::optional<std::string> stop = MergePending()) return stop;
      }
      if (checks && (p.FirstEmpty || p.SecondEmpty)) {
        // In the text reading an empty cell shows as nothing between the
        // message's blanks, the form its window messages keep; the
        // spreadsheet CSV reading shows "(empty)".
        const std::string_view empty_cell =
            settings_.InputReading == InputReading::Text ? std::string_view() : kEmptyCellShown;
        const std::string_view first_cell = p.FirstEmpty ? empty_cell : first;
        const std::string_view second_cell = p.SecondEmpty ? empty_cell : second;
        // A stop is reported as the error it is, by the run.
        if (!settings_.AllowEmptyCells) {
          return CellMessage(messages::kEmptyCellError, first_cell, second_cell);
        }
        feedback_.Report(CellMessage(messages::kEmptyCellInfo, first_cell, second_cell));
      }
      account_.UnknownCells += p.FirstEmpty + p.SecondEmpty;
      // Equal texts are a loop even in a 2-mode network, where they name
      // two vertices: users rely on the check to find misaligned columns.
      const bool dropped = first == second && settings_.DropLoops;
      if (first == second) {
        if (checks && !dropped) {
          if (!settings_.AllowLoops) return CellMessage(messages::kLoopError, first, second);
          feedback_.Report(CellMessage(messages::kLoopInfo, first, second));
        }
        if (checks && dropped) {
          feedback_.Report(CellMessage(messages::kLoopDroppedInfo, first, second));
        }
        ++(dropped ? account_.DroppedLoops : account_.Loops);
      }
      // A dropped loop's names are vertices all the same (numbered below,
      // as a tie's are); its value cell is no tie's, so nothing is read
      // from it.
      TieCells cells{batch.ValueText(p), batch.Text(p.Info1), batch.Text(p.Info2)};
      std::string value_with_point;  // a value whose cell another role shows with its comma
      if (p.ValueDecimalComma) {
        value_with_point = cells.Value;
        value_with_point[value_with_point.find(',')] = '.';
        cells.Value = value_with_point;
      }
      if (dropped) {
        // No tie: its value is neither checked nor written.
      } else if (p.ValueIsNoNumber && merger_ != nullptr) {
        // Merging needs every value as a number, in a batch run too; a
        // count reads none.
        if (settings_.DuplicateTies != DuplicateTies::Count) {
          // A tie before it may stop the merge first.
          if (std::optional<std::string> stop = MergePending()) return stop;
          return NoNumberStop(cells.Value, account_.Rows);
        }
      } else if (p.ValueCommaNumber) {
        // Readers of the network refuse such a value too; the run warns.
        if (comma_values_.Count++ == 0) {
          comma_values_.FirstRow = account_.Rows;
          comma_values_.FirstText = cells.Value;
        }
      } else if (p.ValueIsNoNumber) {
        // Readers of the network refuse a tie line whose value is no number.
        if (interactive) return NoNumberStop(cells.Value, account_.Rows);
        if (no_numbers_.Count++ == 0) {
          no_numbers_.FirstRow = account_.Rows;
          no_numbers_.FirstText = EchoedCell(cells.Value);
        }
        cells.Value = "1";
      }
      // Both ends are looked up before either is handed over, so that a
      // tie that a vertex table drops hands over neither.
      const VertexHashTable::Entry from = first_mode_.FindOrAdd(batch.Names, p.FirstName);
      const VertexHashTable::Entry to = second_mode.FindOrAdd(batch.Names, p.SecondName);
      if (tables_given_) {
        const bool from_unlisted = Unlisted(0, from, first);
        const bool to_unlisted = Unlisted(two_mode ? 1 : 0, to, second);
        if (from_unlisted || to_unlisted) {
          if (settings_.Unlisted == UnlistedNames::Stop) {
            if (std::optional<std::string> stop = MergePending()) return stop;
            return UnlistedStop(from_unlisted ? first : second);
          }
          if (settings_.Unlisted == UnlistedNames::Drop) {
            // A mode without a table takes every name of its ties, those
            // of dropped ties too, so that its numbers stay in order.
            if (two_mode && !listing_.Tables[0].Given && from.IsNew) {
              writer.AddVertex(from.Number, first);
              names_changed_ += p.FirstChanged;
            }
            if (two_mode && !listing_.Tables[1].Given && to.IsNew) {
              writer.AddSecondModeVertex(to.Number, second);
              names_changed_ += p.SecondChanged;
            }
            ++listing_.DroppedTies;
            if (interactive) feedback_.Progress(ProgressShare(account_.Rows, line_total_));
            continue;
          }
        }
      }
      if (from.IsNew) writer.AddVertex(from.Number, first);
      names_changed_ += (from.IsNew && p.FirstChanged) + (to.IsNew && p.SecondChanged);
      if (!two_mode && to.IsNew) writer.AddVertex(to.Number, second);
      if (two_mode && to.IsNew) writer.AddSecondModeVertex(to.Number, second);
      if (!dropped) AddTie(from, to, cells, value_with_point);
    }
    if (interactive) feedback_.Progress(ProgressShare(account_.Rows, line_total_));
  }
  return MergePending();
}

void Registrar::AddTie(const VertexHashTable::Entry& from, const VertexHashTable::Entry& to,
                       TieCells& cells, std::string& value_with_point) {
  if (merger_ != nullptr) {
    if (!value_with_point.empty()) {
      // The views of a pending tie must last until it is merged.
      pending_texts_.push_back(std::move(value_with_point));
      cells.Value = pending_texts_.back();
    }
    // A tie merges the value that its line would show.
    const std::string_view value = writer_.ValueOf(cells.Value);
    pending_.push_back({from.Number, to.Number, cells, value, account_.Rows});
  } else {
    ++ties_;
    writer_.AddTie(from.Number, to.Number, cells);
  }
}

void Registrar::RegisterListed(const ParsedBatch& batch, bool second, std::vector<char>* listed_new) {
  if (listed_new) listed_new->assign(batch.Lines.size(), 0);
  size_t line = 0;
  const int mode = second && settings_.TwoMode ? 1 : 0;
  VertexHashTable& table = mode == 1 ? second_mode_ : first_mode_;
  TableAccount& listed = listing_.Tables[mode];
  tables_given_ = listed.Given = true;
  for (const ParsedLine& p : batch.Lines) {
    const size_t at = line++;
    ++listed.Rows;
    if (p.Blank) continue;
    if (p.FirstEmpty) {
      ++listed.Unnamed;
      continue;
    }
    const VertexHashTable::Entry entry = table.FindOrAdd(batch.Names, p.FirstName);
    if (entry.IsNew) {
      const std::string_view name = batch.Text(p.First);
      if (mode == 1) {
        writer_.AddSecondModeVertex(entry.Number, name);
      } else {
        writer_.AddVertex(entry.Number, name);
      }
      names_changed_ += p.FirstChanged;
      listed_rows_.push_back(listed.Rows);
      if (listed_new) (*listed_new)[at] = 1;
    } else {
      if (listed.RepeatedRows.size() < kNamesShown) {
        listed.RepeatedRows.emplace_back(listed.Rows, listed_rows_[entry.Number - 1]);
      }
      ++listed.Repeated;
    }
  }
}

void Registrar::EndListed(bool second) {
  const int mode = second && settings_.TwoMode ? 1 : 0;
  TableAccount& listed = listing_.Tables[mode];
  listed.Given = tables_given_ = true;
  listed.Vertices = (mode == 1 ? second_mode_ : first_mode_).Size();
  named_[mode].assign(static_cast<size_t>(listed.Vertices), false);
  // The rows were only for the repeated rows' account.
  std::vector<int64_t>().swap(listed_rows_);
}

bool Registrar::Unlisted(int mode, const VertexHashTable::Entry& entry, std::string_view name) {
  TableAccount& listed = listing_.Tables[mode];
  if (!listed.Given) return false;
  if (entry.Number > listed.Vertices) {
    if (entry.IsNew && listed.Unlisted++ < static_cast<int64_t>(kNamesShown)) {
      listed.UnlistedNames.emplace_back(name);
    }
    return true;
  }
  std::vector<bool>::reference named = named_[mode][static_cast<size_t>(entry.Number - 1)];
  if (!named) {
    named = true;
    ++named_count_[mode];
  }
  return false;
}

Registrar::ListingAccount Registrar::Listing() const {
  ListingAccount account = listing_;
  for (int mode = 0; mode < 2; ++mode) {
    account.Tables[mode].Isolates = account.Tables[mode].Vertices - named_count_[mode];
  }
  return account;
}

std::string Registrar::UnlistedStop(std::string_view name) const {
  return messages::Fill(messages::kUnlistedNameError, {DecimalText(account_.Rows), name});
}

std::optional<std::string> Registrar::MergePending() {
  // Each tie's slot in the merger is fetched kSlotAhead ties before its
  // merge, and its pair and value, found through that slot, kEntryAhead
  // ties before, so that a merger larger than the caches waits for memory
  // once for many ties rather than twice per tie.
  constexpr size_t kSlotAhead = 16, kEntryAhead = 8;
  const size_t count = pending_.size();
  const auto fetch_slot = [&](size_t i) {
    merger_->Prefetch(static_cast<int32_t>(pending_[i].From), static_cast<int32_t>(pending_[i].To));
  };
  const auto fetch_entry = [&](size_t i) {
    merger_->PrefetchEntry(static_cast<int32_t>(pending_[i].From),
                           static_cast<int32_t>(pending_[i].To));
  };
  for (size_t i = 0; i < kSlotAhead && i < count; ++i) fetch_slot(i);
  for (size_t i = 0; i < kEntryAhead && i < count; ++i) fetch_entry(i);
  std::optional<std::string> stop;
  for (size_t i = 0; i < count && !stop; ++i) {
    if (i + kSlotAhead < count) fetch_slot(i + kSlotAhead);
    if (i + kEntryAhead < count) fetch_entry(i + kEntryAhead);
    const PendingTie& tie = pending_[i];
    const TieMerger::Tie merged = merger_->Add(static_cast<int32_t>(tie.From),
                                               static_cast<int32_t>(tie.To), tie.MergedValue);
    if (merged.Kind == TieMerger::TieKind::Duplicate) {
      ++account_.MergedTies;
    } else if (merged.Kind == TieMerger::TieKind::First) {
      ++ties_;
      writer_.AddMergedTie(tie.From, tie.To, tie.Cells);
    } else if (merged.Kind == TieMerger::TieKind::NotNumber) {
      stop = NoNumberStop(tie.Cells.Value, tie.Row);
    } else {
      stop = ValueStop(messages::kMergeValueTooLong, tie.Cells.Value, tie.Row);
    }
  }
  pending_.clear();
  pending_texts_.clear();
  return stop;
}

std::string Registrar::NoNumberStop(std::string_view text, int64_t row) const {
  return ValueStop(merger_ != nullptr ? messages::kMergeValueNoNumber
                                      : messages::kValueNoNumberError,
                   text, row);
}

// The run reports a stop's message in its Report where it ends.
std::string Registrar::ValueStop(std::string_view message, std::string_view text,
                                 int64_t row) const {
  return messages::Fill(message, {DecimalText(row), EchoedCell(text)});
}

std::string Registrar::CellMessage(std::string_view text, std::string_view first,
                                   std::string_view second) const {
  return messages::Fill(text, {DecimalText(account_.Rows), first, second});
}

}  // namespace rowlink
