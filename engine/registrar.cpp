#include "engine/registrar.h"

#include "engine/messages.h"
#include "engine/text.h"

namespace rowlink {
namespace {

// How many names ahead of its lookup a name's slot is fetched.
constexpr size_t kPrefetchAhead = 16;

}  // namespace

Registrar::Registrar(const ConversionSettings& settings, RunFeedback& feedback, int64_t line_total,
                     const WorkFiles& files)
    : settings_(settings),
      feedback_(feedback),
      line_total_(line_total),
      tail_(settings),
      nodes1_(files.Nodes1),
      edges_(files.Edges),
      // Very long names are kept where the work files are.
      first_mode_(files.Nodes1.Path()),
      second_mode_(files.Nodes1.Path()) {
  if (files.Nodes2) nodes2_.emplace(*files.Nodes2);
}

void Registrar::Flush() {
  nodes1_.Flush();
  if (nodes2_) nodes2_->Flush();
  edges_.Flush();
}

std::optional<std::string> Registrar::Register(const ParsedBatch& batch) {
  const bool interactive = settings_.Interactive;
  // Interactive runs check the cells; a batch run when it is asked to.
  const bool checks = interactive || settings_.BatchChecksCells;
  const bool two_mode = settings_.TwoMode;
  VertexHashTable& second_mode = two_mode ? second_mode_ : first_mode_;
  const size_t count = batch.Lines.size();
  const std::string_view unknown1 = UnknownFirst(settings_);
  const std::string_view unknown2 = UnknownSecond(settings_);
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
    ++rows_read_;
    if (!p.Blank) {
      // The names, empty cells replaced.
      const std::string_view first = p.FirstEmpty ? unknown1 : batch.Text(p.First);
      const std::string_view second = p.SecondEmpty ? unknown2 : batch.Text(p.Second);
      if (checks && (p.FirstEmpty || p.SecondEmpty)) {
        const std::string_view first_cell = p.FirstEmpty ? std::string_view() : first;
        const std::string_view second_cell = p.SecondEmpty ? std::string_view() : second;
        feedback_.Report(CellMessage(messages::kEmptyCellInfo, first_cell, second_cell));
        if (!settings_.AllowEmptyCells) {
          return CellMessage(messages::kEmptyCellError, first_cell, second_cell);
        }
      }
      // Equal texts are a loop even in a 2-mode network, where they name
      // two vertices: users rely on the check to find misaligned columns.
      if (checks && first == second) {
        feedback_.Report(CellMessage(messages::kLoopInfo, first, second));
        if (!settings_.AllowLoops) {
          return CellMessage(messages::kLoopError, first, second);
        }
      }
      network_format::TieCells cells{batch.Text(p.Value), batch.Text(p.Info1),
                                     batch.Text(p.Info2)};
      if (p.ValueIsNoNumber) {
        // Readers of the network refuse a tie line whose value is no number.
        if (interactive) {
          std::string stop = messages::Fill(messages::kValueNoNumberError,
                                            {DecimalText(rows_read_), cells.Value});
          feedback_.Report(stop);
          return stop;
        }
        if (no_numbers_.Count++ == 0) {
          no_numbers_.FirstRow = rows_read_;
          no_numbers_.FirstText = cells.Value;
        }
        cells.Value = "1";
      }
      const VertexHashTable::Entry from = first_mode_.FindOrAdd(batch.Names, p.FirstName);
      if (from.IsNew) network_format::WriteVertex(nodes1_, from.Number, first);
      const VertexHashTable::Entry to = second_mode.FindOrAdd(batch.Names, p.SecondName);
      names_changed_ += (from.IsNew && p.FirstChanged) + (to.IsNew && p.SecondChanged);
      ++ties_;
      if (!two_mode) {
        if (to.IsNew) network_format::WriteVertex(nodes1_, to.Number, second);
        tail_.WriteTie(edges_, from.Number, to.Number, cells);
      } else {
        // Numbers for the second pass, which knows the first mode's count.
        if (to.IsNew) {
          AppendWord(*nodes2_, static_cast<uint32_t>(second.size()));
          nodes2_->Append(second);
        }
        AppendWord(edges_, static_cast<uint32_t>(2 * sizeof(uint32_t) + tail_.Length(cells)));
        AppendWord(edges_, static_cast<uint32_t>(from.Number));
        AppendWord(edges_, static_cast<uint32_t>(to.Number));
        tail_.Write(edges_, cells);
      }
    }
    if (interactive) feedback_.Progress(ProgressShare(rows_read_, line_total_));
  }
  return std::nullopt;
}

std::string Registrar::CellMessage(std::string_view text, std::string_view first,
                                   std::string_view second) const {
  return messages::Fill(text, {DecimalText(rows_read_), first, second});
}

}  // namespace rowlink
