// The partitions that a vertex table's columns give its vertices: for each
// column asked for, the class of every vertex the table lists, numbered
// 1, 2, ... by the column's distinct texts in the order of the rows that
// list a vertex (texts equal but for the case of the letters a to z are
// one class), and each class's text for the legend. An empty cell is
// class 0. Memory: 4 bytes a listed vertex a column, and each distinct
// text once.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/conversion_settings.h"

namespace rowlink {

class VertexPartition {
 public:
  VertexPartition(int mode, int32_t column) : Mode(mode), Column(column) {}

  int Mode = 0;        // 0: the first mode's table (a 1-mode network's), 1: the second's
  int32_t Column = 0;  // in its table, from 1
  std::string Label;   // the header cell the run names the files by, as read
  std::vector<uint32_t> Classes;   // of listed vertex k at k - 1
  std::vector<std::string> Texts;  // of class c at c - 1, as its first row has it
  int64_t EmptyCells = 0;          // of the rows that list a vertex

  // Gives the next listed vertex of the mode the class of `cell`.
  void AddVertex(std::string_view cell);

 private:
  std::unordered_map<std::string, uint32_t> classes_;  // by the folded text
  std::string key_;  // the folded text at hand, kept for its memory
};

// A vector that a vertex table's column gives its vertices: the value of
// every vertex the table lists, in plain decimal notation (a point, no
// power of ten), 0 for an empty cell. Memory: 8 bytes a listed vertex and
// the value's digits.
class VertexVector {
 public:
  VertexVector(int mode, int32_t column) : Mode(mode), Column(column) {}

  int Mode = 0;        // as VertexPartition's
  int32_t Column = 0;
  std::string Label;
  int64_t EmptyCells = 0;

  // Gives the next listed vertex of the mode the value of `cell`, read by
  // the value cell rule (engine/reading/value_cell.h) with a point, or with
  // `commas` a point or a comma too. False, with nothing given, for a cell
  // that is no number, or one whose power of ten moves its point more than
  // kMaxShift places.
  bool AddVertex(std::string_view cell, bool commas);
  static constexpr int64_t kMaxShift = 4096;

  // How many listed vertices have a value, and the value of listed vertex
  // k at k - 1.
  size_t Size() const { return ends_.size(); }
  std::string_view Value(size_t index) const {
    const uint64_t begin = index == 0 ? 0 : ends_[index - 1];
    return std::string_view(values_).substr(begin, ends_[index] - begin);
  }

 private:
  std::string values_;         // one behind the other
  std::vector<uint64_t> ends_;  // where each ends in values_
};

// Every partition of a run, in the order of the settings' columns: the
// first mode's, then the second mode's.
std::vector<VertexPartition> PartitionsOf(const ConversionSettings& settings);
// Every vector of a run, in the same order.
std::vector<VertexVector> VectorsOf(const ConversionSettings& settings);

}  // namespace rowlink
