// What a value cell holds, by the one rule that both readings and merging
// follow: blanks and tabs around the cell are no part of it, and what is
// left is nothing (an empty cell), a number in plain decimal notation, or
// no number. The spreadsheet CSV reading asks it whether a value is a
// number; merging reads every value through it.
#pragma once

#include <cstdint>
#include <string_view>

namespace rowlink {

// Which characters a value cell may use between its whole part and its
// fraction. A spreadsheet's CSV file from a country that writes "2,5" holds
// decimal commas; a cell holds at most one mark either way.
enum class DecimalMarks {
  Point,         // "2.5"
  PointOrComma,  // "2.5" or "2,5"
};

// The parts of a number as its cell spells them. The views lie in the cell.
struct NumberParts {
  bool Negative = false;
  std::string_view Whole;     // the digits before the mark; may be empty
  std::string_view Fraction;  // the digits behind it; may be empty, but not
                              // both of them
  // The power of ten behind "e" or "E", 0 without one. A power beyond
  // kLargestPower either way is kept as kLargestPower, far beyond any
  // number that a run can write out.
  int64_t Power = 0;

  static constexpr int64_t kLargestPower = int64_t{1} << 50;
};

enum class ValueCellKind {
  Empty,     // nothing but blanks and tabs, or nothing at all
  Number,
  NoNumber,  // anything else
};

struct ValueCell {
  ValueCellKind Kind = ValueCellKind::Empty;
  // The cell without the blanks and tabs at its ends; views the cell.
  std::string_view Text;
  NumberParts Number;  // for a Number
};

// True for a value cell that is empty by that rule: nothing, or blanks and
// tabs alone. Inline: the text reading asks it of each value it writes as
// it stands.
inline bool IsEmptyValueCell(std::string_view cell) {
  for (const char c : cell) {
    if (c != ' ' && c != '\t') return false;
  }
  return true;
}

// Reads value cell `cell`. A number is, behind and before optional blanks
// and tabs: an optional "+" or "-"; digits with at most one decimal mark
// among them, and at least one digit ("5", "5.", ".5", "-0.25"); then
// optionally "e" or "E", an optional sign and digits, the power of ten that
// statistics programs write ("1e-05", "2.5E3"). Nothing else: no blanks
// inside ("1 000", "- 3"), no thousands separators, no "inf", "nan" or
// hexadecimal. Numbers of any length and any power are numbers here; what
// a merge can hold is the merger's matter.
ValueCell ReadValueCell(std::string_view cell, DecimalMarks marks);

}  // namespace rowlink
