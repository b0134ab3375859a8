// The network file's syntax, every byte of it, for both passes of a run:
//
//   *Vertices <all vertices>[ <vertices of the first mode>]
//   <number> "<name>"                          one line per vertex, by number
//   *Edges                                     or *Arcs for directed ties
//   <from> <to>[<value part>][<info 1>][<info 2>]  one line per tie
//
// The first mode's count follows in a 2-mode network only. The value part
// is " 1" for the constant value, or a blank and the value cell ("0" when
// it is empty); an info part is a blank, the prefix, the cell and the
// suffix, written as they are. Every line ends with CR LF. Names and cells
// are written as they stand in the input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/conversion_settings.h"
#include "engine/output/work_file.h"

namespace rowlink::network_format {

void WriteHeader(BufferedWriter& to, int32_t vertices, bool two_mode, int32_t first_mode);

inline void WriteVertex(BufferedWriter& to, int64_t number, std::string_view name) {
  to.AppendDecimal(number);
  to.Append(" \"");
  to.Append(name);
  to.Append('"');
  to.EndLine();
}

void WriteTieSection(BufferedWriter& to, bool undirected);

// The cells of one input line that a tie line shows behind its numbers.
struct TieCells {
  std::string_view Value;         // read only when the settings take a value column
  std::string_view Info1, Info2;  // read only when the settings take them
};

// What follows the two numbers of each tie line, as the settings of a run
// make it.
class TieTail {
 public:
  explicit TieTail(const ConversionSettings& settings);

  // How many bytes Write writes for `cells`.
  size_t Length(const TieCells& cells) const;
  void Write(BufferedWriter& to, const TieCells& cells) const;

  // A whole tie line.
  void WriteTie(BufferedWriter& to, int64_t from, int64_t to_number, const TieCells& cells) const {
    WriteTieNumbers(to, from, to_number);
    Write(to, cells);
    to.EndLine();
  }

  static void WriteTieNumbers(BufferedWriter& to, int64_t from, int64_t to_number) {
    to.AppendDecimal(from);
    to.Append(' ');
    to.AppendDecimal(to_number);
  }

 private:
  std::string_view Value(const TieCells& cells) const {
    return cells.Value.empty() ? std::string_view("0") : cells.Value;
  }

  const ValueKind value_kind_;
  const bool info1_, info2_;
  const std::string_view prefix1_, suffix1_, prefix2_, suffix2_;
};

// A merged tie's line: its numbers, a blank and the merged value unless it
// is empty, then the info parts written earlier (by a TieTail of no value).
inline void WriteMergedTie(BufferedWriter& to, int64_t from, int64_t to_number,
                           std::string_view value, std::string_view info_tail) {
  TieTail::WriteTieNumbers(to, from, to_number);
  if (!value.empty()) {
    to.Append(' ');
    to.Append(value);
  }
  to.Append(info_tail);
  to.EndLine();
}

// The partition file of a network of `first_mode` and `second_mode`
// vertices: "*Vertices n", then "1" for each vertex of the first mode and
// "2" for each of the second, one line each, in vertex order.
void WritePartition(BufferedWriter& to, int32_t first_mode, int32_t second_mode);

// A tie line whose tail was written earlier (by TieTail::Write).
inline void WriteTie(BufferedWriter& to, int64_t from, int64_t to_number, std::string_view tail) {
  TieTail::WriteTieNumbers(to, from, to_number);
  to.Append(tail);
  to.EndLine();
}

}  // namespace rowlink::network_format
