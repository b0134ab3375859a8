// The network file's syntax, every byte of it. Only the network writer
// (engine/output/network_writer.h) writes through it; everything else hands
// that writer records.
//
//   *Vertices <all vertices>[ <vertices of the first mode>]
//   <number> "<name>"                          one line per vertex, by number
//   *Edges                                     or *Arcs for directed ties
//   <from> <to>[ <value>][ <info 1>][ <info 2>]  one line per tie
//
// The first mode's count follows in a 2-mode network only. The value is 1
// for the constant value, or the value cell ("0" when it is empty), or a
// merged tie's value; an info part is the prefix, the cell and the suffix,
// written as they are. Names and cells are written as they stand: a name
// has been made writable before (engine/output/quoted_name.h). Every line
// ends with CR LF.
//
// A file of one line per vertex (the partition file) has the header
// without the first mode's count, then its lines in vertex order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "engine/conversion_settings.h"
#include "engine/output/buffered_writer.h"

namespace rowlink {

// The cells of one input line that its tie line shows behind the numbers,
// as the reading made them: the records that the network writer takes.
struct TieCells {
  std::string_view Value;         // read only when the settings take a value column
  std::string_view Info1, Info2;  // read only when the settings take them
};

}  // namespace rowlink

namespace rowlink::network_format {

// "*Vertices n", with the first mode's count behind it when `with_first_mode`.
void WriteHeader(BufferedWriter& to, int32_t vertices, bool with_first_mode, int32_t first_mode);

inline void WriteVertex(BufferedWriter& to, int64_t number, std::string_view name) {
  to.AppendDecimal(number);
  to.Append(" \"");
  to.Append(name);
  to.Append('"');
  to.EndLine();
}

void WriteTieSection(BufferedWriter& to, bool undirected);

// The value that a tie line shows for value cell `cell`: the cell as it
// stands, and 0 for an empty one. Merging merges the values so shown.
inline std::string_view ValueOfCell(std::string_view cell) {
  return cell.empty() ? std::string_view("0") : cell;
}

// The tie lines of a run, as its settings make them: the one place where a
// tie line's bytes are put together. A line is written whole, or its tail
// is written first (into a work file's record) and the line later around
// it, or, for a merged tie, the info parts first and the value later.
class TieLine {
 public:
  explicit TieLine(const ConversionSettings& settings);

  // The value that a tie of value cell `cell` shows: 1 for the constant
  // value, the cell's (ValueOfCell) for a value column; nothing when the
  // ties have no value.
  std::string_view ValueOf(std::string_view cell) const {
    if (value_kind_ == ValueKind::FromColumn) return ValueOfCell(cell);
    return value_kind_ == ValueKind::ConstantOne ? std::string_view("1") : std::string_view();
  }

  // A whole tie line.
  void Write(BufferedWriter& to, int64_t from, int64_t to_number, const TieCells& cells) const {
    WriteNumbers(to, from, to_number);
    WriteTail(to, cells);
    to.EndLine();
  }

  // The tie line of a tail written before by WriteTail.
  static void WriteAround(BufferedWriter& to, int64_t from, int64_t to_number,
                          std::string_view tail) {
    WriteNumbers(to, from, to_number);
    to.Append(tail);
    to.EndLine();
  }
  // The tie line of a merged tie: its merged value (as MergedValues gives
  // it) and its info parts written before by WriteInfo.
  void WriteMerged(BufferedWriter& to, int64_t from, int64_t to_number, std::string_view value,
                   std::string_view info) const {
    WriteNumbers(to, from, to_number);
    WriteValue(to, value);
    to.Append(info);
    to.EndLine();
  }

  // What follows the numbers: the value and the info parts that the
  // settings take (each cell read only then); and how many bytes that is.
  void WriteTail(BufferedWriter& to, const TieCells& cells) const;
  size_t TailLength(const TieCells& cells) const;
  // The info parts alone: a merged tie's tail before its value is known.
  void WriteInfo(BufferedWriter& to, const TieCells& cells) const;
  size_t InfoLength(const TieCells& cells) const;

 private:
  static void WriteNumbers(BufferedWriter& to, int64_t from, int64_t to_number) {
    to.AppendDecimal(from);
    to.Append(' ');
    to.AppendDecimal(to_number);
  }
  // A blank and `value`, unless the ties have no value.
  void WriteValue(BufferedWriter& to, std::string_view value) const {
    if (value_kind_ == ValueKind::NoValue) return;
    to.Append(' ');
    to.Append(value);
  }

  const ValueKind value_kind_;
  const bool info1_, info2_;
  const std::string_view prefix1_, suffix1_, prefix2_, suffix2_;
};

// The partition file of a network of `first_mode` and `second_mode`
// vertices: the header, then "1" for each vertex of the first mode and
// "2" for each of the second, one line each, in vertex order.
void WritePartition(BufferedWriter& to, int32_t first_mode, int32_t second_mode);

// The partition file of an attribute of `vertices` vertices: the header,
// then one class a line, in vertex order: `classes[k]` for the vertices
// from `first` + 1 on, as many as there are classes, and 0 for every
// other vertex.
void WriteClasses(BufferedWriter& to, int32_t vertices, int32_t first,
                  std::span<const uint32_t> classes);

// A vector file of `vertices` vertices: the header, then one value a line,
// in vertex order: value(k) for the vertices from `first` + 1 on, `count`
// of them, and 0 for every other vertex. The values are plain decimals.
template <class Values>
void WriteValues(BufferedWriter& to, int32_t vertices, int32_t first, size_t count,
                 const Values& value) {
  WriteHeader(to, vertices, false, 0);
  for (int64_t n = 0; n < vertices; ++n) {
    if (n >= first && n - first < static_cast<int64_t>(count)) {
      to.Append(value(static_cast<size_t>(n - first)));
    } else {
      to.Append('0');
    }
    to.EndLine();
  }
}

// A partition's legend, RFC 4180 CSV: the line "code,text", then one line
// for each class from 1, its number and `texts[c - 1]`, quoted (its quotes
// doubled) when it holds a comma, a double quote, a CR or an LF. Every line
// ends with CR LF.
void WriteLegend(BufferedWriter& to, std::span<const std::string> texts);

}  // namespace rowlink::network_format
