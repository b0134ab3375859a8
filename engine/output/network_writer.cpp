#include "engine/output/network_writer.h"

#include "engine/output/output_file.h"
#include "engine/reading/byte_search.h"
#include "engine/system/file_io.h"

namespace rowlink {

// What the work files hold. Records are framed as work_file.h says: a
// length word, then that many bytes.
// - Nodes1: the final lines of the first mode's vertices (of all, in a
//   1-mode network), in number order.
// - Nodes2 (2-mode only): a record per vertex of the second mode, in number
//   order: its name.
// - Edges: in a 1-mode network that keeps every tie, the final tie lines.
//   Otherwise a record per tie (per distinct tie, in the order of their
//   first lines, when merging): the first vertex's number and the second's
//   within its mode, a word each, then the cells of the line that the
//   settings take, in the order value (only when the ties are kept and
//   their values come from a column), info 1, info 2; each cell but the
//   last has a length word before it, and the last runs to the record's end.

namespace {

bool MergesTies(const ConversionSettings& settings) {
  return settings.DuplicateTies != DuplicateTies::KeepAll;
}

std::optional<WorkFile> SecondModeFile(const ConversionSettings& settings,
                                       const std::string& folder) {
  if (!settings.TwoMode) return std::nullopt;
  return WorkFile::Create(folder);
}

}  // namespace

NetworkWriter::NetworkWriter(const ConversionSettings& settings, const std::string& work_folder)
    : settings_(settings),
      work_folder_(work_folder),
      line_(settings),
      final_ties_(!settings.TwoMode && !MergesTies(settings)),
      records_hold_value_(!MergesTies(settings) && settings.ValueKind == ValueKind::FromColumn),
      nodes2_(SecondModeFile(settings, work_folder)),
      nodes1_(WorkFile::Create(work_folder)),
      edges_(WorkFile::Create(work_folder)) {
  nodes1_writer_.emplace(nodes1_);
  if (nodes2_) nodes2_writer_.emplace(*nodes2_);
  edges_writer_.emplace(edges_);
}

void NetworkWriter::AddSecondModeVertex(int64_t /*number*/, std::string_view name) {
  // The number is the record's place, which the second pass counts.
  ++second_mode_;
  AppendWord(*nodes2_writer_, static_cast<uint32_t>(name.size()));
  nodes2_writer_->Append(name);
}

void NetworkWriter::AddTieRecord(int64_t from, int64_t to, const TieCells& cells) {
  const std::string_view kept[] = {cells.Value, cells.Info1, cells.Info2};
  const bool keeps[] = {records_hold_value_, line_.HasInfo1(), line_.HasInfo2()};
  int last = -1;
  size_t length = 2 * sizeof(uint32_t);
  for (int i = 0; i < 3; ++i) {
    if (!keeps[i]) continue;
    if (last >= 0) length += sizeof(uint32_t);
    length += kept[i].size();
    last = i;
  }
  BufferedWriter& out = *edges_writer_;
  AppendWord(out, static_cast<uint32_t>(length));
  AppendWord(out, static_cast<uint32_t>(from));
  AppendWord(out, static_cast<uint32_t>(to));
  for (int i = 0; i <= last; ++i) {
    if (!keeps[i]) continue;
    if (i != last) AppendWord(out, static_cast<uint32_t>(kept[i].size()));
    out.Append(kept[i]);
  }
}

void NetworkWriter::EndRecords() {
  nodes1_writer_->Flush();
  if (nodes2_writer_) nodes2_writer_->Flush();
  edges_writer_->Flush();
  nodes1_writer_.reset();
  nodes2_writer_.reset();
  edges_writer_.reset();
}

void NetworkWriter::WritePartition(const OutputFile& out) const {
  BufferedWriter to(out);
  network_format::WritePartition(to, first_mode_, second_mode_);
  to.Flush();
}

void NetworkWriter::WriteNetwork(const OutputFile& out, MergedValues* merged,
                                 const std::function<void()>& line_written) {
  BufferedWriter to(out);
  network_format::WriteHeader(to, first_mode_ + second_mode_,
                              settings_.TwoMode && !settings_.PlainHeader, first_mode_);
  CopyLines(nodes1_, to, out, line_written);
  if (nodes2_) WriteSecondModeVertices(to, line_written);
  network_format::WriteTieSection(to, settings_.Undirected);
  if (final_ties_) {
    CopyLines(edges_, to, out, line_written);
  } else {
    WriteTies(to, merged, line_written);
  }
  to.Flush();
}

void NetworkWriter::CopyLines(WorkFile& from, BufferedWriter& to, const OutputFile& out,
                              const std::function<void()>& line_written) {
  from.Rewind();
  // Whole blocks at a time; without lines to count the kernel does it.
  to.Flush();
  if (!line_written) {
    out.CopyIn(from.Handle(), from.Path());
    return;
  }
  CopyBlocks(from.Handle(), from.Path(), out.Handle(), out.Path(), [&](std::string_view block) {
    const char* const end = block.data() + block.size();
    for (const char* p = block.data(); (p = FindByte(p, end, '\n')) != end; ++p) line_written();
  });
}

void NetworkWriter::WriteSecondModeVertices(BufferedWriter& to,
                                            const std::function<void()>& line_written) {
  RecordReader records(*nodes2_);
  int64_t number = first_mode_;
  for (std::string_view name; records.Next(name);) {
    network_format::WriteVertex(to, ++number, name);
    if (line_written) line_written();
  }
}

void NetworkWriter::WriteTies(BufferedWriter& to, MergedValues* merged,
                              const std::function<void()>& line_written) {
  RecordReader records(edges_);
  const int64_t offset = settings_.TwoMode ? first_mode_ : 0;
  const bool keeps[] = {records_hold_value_, line_.HasInfo1(), line_.HasInfo2()};
  int last = -1;
  for (int i = 0; i < 3; ++i) {
    if (keeps[i]) last = i;
  }
  uint32_t index = 0;
  for (std::string_view tie; records.Next(tie);) {
    const int64_t from = WordAt(tie.data());
    const int64_t second = WordAt(tie.data() + sizeof(uint32_t));
    std::string_view rest = tie.substr(2 * sizeof(uint32_t));
    std::string_view cells[3];
    for (int i = 0; i <= last; ++i) {
      if (!keeps[i]) continue;
      if (i == last) {
        cells[i] = rest;
        break;
      }
      const size_t length = WordAt(rest.data());
      cells[i] = rest.substr(sizeof(uint32_t), length);
      rest = rest.substr(sizeof(uint32_t) + length);
    }
    const std::string_view value = merged ? merged->Value(index++) : line_.ValueOf(cells[0]);
    line_.Write(to, from, second + offset, value, cells[1], cells[2]);
    if (line_written) line_written();
  }
}

}  // namespace rowlink
