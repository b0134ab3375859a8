// The network writer: every file that a run writes, written from the
// records that the first pass hands over. The registrar gives it, in input
// order, each new vertex (its number and name) and each tie (its vertices'
// numbers and the cells its line shows); the writer keeps them in work
// files beside the output, and the second pass then has it write the
// partition file and the network file from them. Nothing else in the
// program writes a byte of these files' syntax, which network_format.h
// holds.
//
// A 1-mode network that keeps every tie is final as it is handed over: the
// writer then writes the vertex and tie lines themselves into the work
// files, and the network file gets them whole (copy_file_range, where the
// system has it). Otherwise the second mode's numbers wait for the first
// mode's count, or a merged tie's value for its last line, and the work
// files hold records that the writer turns into lines in the second pass
// (network_writer.cpp says what they hold).
//
// The files of a vertex table's columns (an attribute's partition with its
// legend, an attribute's vector) are written from what the run keeps of
// them in memory, a class number or a value per listed vertex
// (engine/registry/vertex_partitions.h): WriteClasses, WriteLegend and
// WriteValues give them their syntax.
//
// What the next outputs add, without the first pass or the merger
// learning any syntax:
// - Several relations (`*Arcs :k "label"` sections): AddTie takes the
//   relation's number; the writer keeps a tie work file per relation, and
//   WriteNetwork writes each relation's section line (network_format,
//   beside WriteTieSection) before its ties.
// - Several networks per run on one numbering: the vertices are handed
//   over once and AddTie takes the network's number; each network gets its
//   own tie work file, and WriteNetwork is called once per network file,
//   each getting the same header and vertex lines.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/conversion_settings.h"
#include "engine/output/buffered_writer.h"
#include "engine/output/network_format.h"
#include "engine/output/work_file.h"

namespace rowlink {

class OutputFile;

// The values of a merging run's distinct ties (TieMerger::Value gives them).
class MergedValues {
 public:
  // The value of distinct tie `index`, from 0 in the order of AddMergedTie,
  // as its tie line shows it; of no meaning when the ties have no value.
  // The view lasts until the next call.
  virtual std::string_view Value(uint32_t index) = 0;

 protected:
  ~MergedValues() = default;
};

class NetworkWriter {
 public:
  // Makes the work files in `work_folder`. `settings` must outlive the
  // writer. Throws the file layer's errors.
  NetworkWriter(const ConversionSettings& settings, const std::string& work_folder);
  NetworkWriter(const NetworkWriter&) = delete;
  NetworkWriter& operator=(const NetworkWriter&) = delete;

  // Where the work files are, for the registry's own (of very long names).
  const std::string& WorkFolder() const { return work_folder_; }

  // The first pass's records, in input order; the views need not outlive
  // the calls. Each mode's vertices are numbered from 1 in the order of
  // their first lines and handed over in that order, each name writable
  // (MakeNameWritable).
  //
  // A vertex of the first mode, or of a 1-mode network.
  void AddVertex(int64_t number, std::string_view name) {
    ++first_mode_;
    network_format::WriteVertex(*nodes1_writer_, number, name);
  }
  // A vertex of a 2-mode network's second mode, numbered within it.
  void AddSecondModeVertex(int64_t number, std::string_view name);
  // A tie of the first mode's vertex `from` and vertex `to` (in a 2-mode
  // network numbered within the second mode), kept as it is.
  void AddTie(int64_t from, int64_t to, const TieCells& cells) {
    if (final_ties_) {
      line_.Write(*edges_writer_, from, to, cells);
    } else {
      AddTieRecord(from, to, cells, true);
    }
  }
  // A merging run's distinct tie, in the order of their first lines: its
  // value is the merger's (MergedValues), so `cells.Value` is not read.
  void AddMergedTie(int64_t from, int64_t to, const TieCells& cells) {
    AddTieRecord(from, to, cells, false);
  }
  // The value that a tie of value cell `cell` shows, and so the one that
  // merging merges.
  std::string_view ValueOf(std::string_view cell) const { return line_.ValueOf(cell); }
  // After the last record: all are in the work files, whose buffers are
  // freed. Nothing may be added after it.
  void EndRecords();

  // The second pass, after EndRecords.
  //
  // The partition file: the mode of each vertex.
  void WritePartition(const OutputFile& out) const;
  // An attribute's partition file and its legend (network_format's
  // WriteClasses and WriteLegend): `classes` are those of the listed
  // vertices of the first mode, or (`second_mode`) of the second.
  void WriteClasses(const OutputFile& out, bool second_mode,
                    std::span<const uint32_t> classes) const;
  void WriteLegend(const OutputFile& out, std::span<const std::string> texts) const;
  // An attribute's vector file (network_format's WriteValues): `value(k)`
  // for the `count` listed vertices of the mode, from k = 0, each a plain
  // decimal.
  void WriteValues(const OutputFile& out, bool second_mode, size_t count,
                   const std::function<std::string_view(size_t)>& value) const;
  // The network file, flushed (not committed). `merged` gives the values of
  // a merging run's ties, and is null otherwise. `line_written`, when not
  // empty, is called after each vertex and tie line, for an interactive
  // run's progress; without it the final lines are copied by the system.
  void WriteNetwork(const OutputFile& out, MergedValues* merged,
                    const std::function<void()>& line_written);

 private:
  // A tie's record, with the value part of its tail or without.
  void AddTieRecord(int64_t from, int64_t to, const TieCells& cells, bool with_value);
  // Copies the final lines of a work file into the network as they are.
  void CopyLines(WorkFile& from, BufferedWriter& to, const OutputFile& out,
                 const std::function<void()>& line_written);
  void WriteSecondModeVertices(BufferedWriter& to, const std::function<void()>& line_written);
  void WriteTies(BufferedWriter& to, MergedValues* merged,
                 const std::function<void()>& line_written);

  const ConversionSettings& settings_;
  const std::string work_folder_;
  const network_format::TieLine line_;
  // The tie work file holds final lines: a 1-mode network that keeps all.
  const bool final_ties_;
  // The work files, and their writers until EndRecords.
  std::optional<WorkFile> nodes2_;  // a 2-mode network's second mode
  WorkFile nodes1_;
  WorkFile edges_;
  std::optional<BufferedWriter> nodes1_writer_, nodes2_writer_, edges_writer_;
  int32_t first_mode_ = 0, second_mode_ = 0;  // the vertices handed over
};

}  // namespace rowlink
