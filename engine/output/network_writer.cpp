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
//   within its mode, a word each, then the tie line's tail as
//   TieLine::WriteTail writes it, or when merging without its value, as
//   TieLine::WriteInfo writes it. Tails as bytes rather than cells spare
//   the second pass, which works alone, putting them together.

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

void NetworkWriter::AddTieRecord(int64_t from, int64_t to, const TieCells& cells,
                                 bool with_value) {
  BufferedWriter& out = *edges_writer_;
  const size_t tail = with_value ? line_.TailLength(cells) : line_.InfoLength(cells);
  AppendWord(out, static_cast<uint32_t>(2 * sizeof(uint32_t) + tail));
  AppendWord(out, static_cast<uint32_t>(from));
  AppendWord(out, static_cast<uint32_t>(to));
  if (with_value) {
    line_.WriteTail(out, cells);
  } else {
    line_.WriteInfo(out, cells);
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

void NetworkWriter::WriteClasses(const OutputFile& out, bool second_mode,
                                 std::span<const uint32_t> classes) const {
  BufferedWriter to(out);
  network_format::WriteClasses(to, first_mode_ + second_mode_, second_mode ? first_mode_ : 0,
                               classes);
  to.Flush();
}

void NetworkWriter::WriteValues(const OutputFile& out, bool second_mode, size_t count,
                                const std::function<std::string_view(size_t)>& value) const {
  BufferedWriter to(out);
  network_format::WriteValues(to, first_mode_ + second_mode_, second_mode ? first_mode_ : 0,
                              count, value);
  to.Flush();
}

void NetworkWriter::WriteLegend(const OutputFile& out, std::span<const std::string> texts) const {
  BufferedWriter to(out);
  network_format::WriteLegend(to, texts);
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
  uint32_t index = 0;
  for (std::string_view tie; records.Next(tie);) {
    const int64_t from = WordAt(tie.data());
    const int64_t second = WordAt(tie.data() + sizeof(uint32_t));
    const std::string_view tail = tie.substr(2 * sizeof(uint32_t));
    if (merged) {
      line_.WriteMerged(to, from, second + offset, merged->Value(index++), tail);
    } else {
      network_format::TieLine::WriteAround(to, from, second + offset, tail);
    }
    if (line_written) line_written();
  }
}

}  // namespace rowlink
