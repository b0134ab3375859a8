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

#include <cstdint>
#include <string_view>

#include "engine/conversion_settings.h"
#include "engine/output/buffered_writer.h"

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

// The tie lines of a run, as its settings make them; the one place a tie
// line is put together, whether it is written at once or from a record.
class TieLine {
 public:
  explicit TieLine(const ConversionSettings& settings);

  // The value that a tie of value cell `cell` shows: 1 for the constant
  // value, the cell's (ValueOfCell) for a value column; nothing when the
  // ties have no value.
  std::string_view ValueOf(std::string_view cell) const {
    switch (value_kind_) {
      case ValueKind::NoValue: break;
      case ValueKind::ConstantOne: return "1";
      case ValueKind::FromColumn: return ValueOfCell(cell);
    }
    return {};
  }

  // A whole tie line: the numbers, then `value` unless the ties have none,
  // then the info cells that the settings take (each read only then).
  void Write(BufferedWriter& to, int64_t from, int64_t to_number, std::string_view value,
             std::string_view info1, std::string_view info2) const {
    to.AppendDecimal(from);
    to.Append(' ');
    to.AppendDecimal(to_number);
    WriteParts(to, value, info1, info2);
    to.EndLine();
  }

  bool HasValue() const { return value_kind_ != ValueKind::NoValue; }
  bool HasInfo1() const { return info1_; }
  bool HasInfo2() const { return info2_; }

 private:
  // What follows the numbers.
  void WriteParts(BufferedWriter& to, std::string_view value, std::string_view info1,
                  std::string_view info2) const;

  const ValueKind value_kind_;
  const bool info1_, info2_;
  const std::string_view prefix1_, suffix1_, prefix2_, suffix2_;
};

// The partition file of a network of `first_mode` and `second_mode`
// vertices: the header, then "1" for each vertex of the first mode and
// "2" for each of the second, one line each, in vertex order.
void WritePartition(BufferedWriter& to, int32_t first_mode, int32_t second_mode);

}  // namespace rowlink::network_format
