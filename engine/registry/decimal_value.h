// Tie values as numbers, for runs that merge duplicate ties: read from a
// value cell, summed and compared exactly, and written back in plain
// decimal form; the small form of most values.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/reading/value_cell.h"

namespace rowlink {

// A decimal number: a whole coefficient below 10^kDigits times a power of
// ten from 10^-127 to 10^127, with a sign. 16 bytes, alignment 4, trivially
// copyable: a run keeps one per distinct tie whose values are not all
// whole numbers.
//
// Exact, or nothing: 0.1 + 0.2 is 0.3, and 2.50 + 1 is 3.5; a number or a
// sum that no such coefficient and power make is not made, nor changes a
// Decimal, and the caller takes it to a BigDecimal (engine/registry/big_decimal.h),
// which holds every number that a merge takes. 10^100, 1.5 * 10^-100 and
// 10^154 are Decimals; 10^27 + 0.5 and 10^155 are not.
//
// Zero has no sign: "-0" and a sum that cancels are both written "0".
class Decimal {
 public:
  // The most significant digits a Decimal holds: 28 digits fill 93 of the
  // coefficient's 96 bits.
  static constexpr int kDigits = 28;
  // The powers of ten that the coefficient stands at.
  static constexpr int kLowestPower = -127;
  static constexpr int kHighestPower = 127;
  // The most bytes Format writes: a sign and 155 digits.
  static constexpr size_t kMaxTextBytes = 156;

  // Zero.
  constexpr Decimal() = default;

  // The number that `parts` spell, or nothing when no Decimal is that
  // number: it has more than kDigits digits from its first that is not 0
  // to its last that is not 0, or a digit below 10^-127, or is 10^155 or more.
  static std::optional<Decimal> FromParts(const NumberParts& parts);
  // The number in value cell `cell` (ReadValueCell, engine/reading/value_cell.h),
  // or nothing: for an empty cell, one that is no number, and a number
  // that FromParts does not make.
  static std::optional<Decimal> Parse(std::string_view cell,
                                      DecimalMarks marks = DecimalMarks::Point);
  // Every whole number of 64 bits.
  static Decimal FromWhole(int64_t value);

  // Makes this the exact sum of this and `other`. Returns false, and
  // changes nothing, when a Decimal cannot hold that sum.
  [[nodiscard]] bool Add(const Decimal& other);

  // -1, 0 or 1 as `a` is smaller than, equal to or greater than `b`, by
  // value: 2.5 equals 2.50.
  friend int Compare(const Decimal& a, const Decimal& b);

  bool IsZero() const { return limbs_[0] == 0 && limbs_[1] == 0 && limbs_[2] == 0; }

  // Writes the number to `out`, which must have room for kMaxTextBytes, and
  // returns the end of what it wrote: a "-" for a negative number, the
  // digits without leading zeros, and a point before the fraction's digits
  // only when it has some, without trailing zeros, never in exponent form:
  // "3.5", "3", "-0.001", "120000", "0".
  char* Format(char* out) const;
  // The same, as a string.
  std::string Text() const;

 private:
  // The coefficient, 32 bits at a time from the lowest; below 10^kDigits.
  uint32_t limbs_[3] = {};
  // The power of ten it stands at, from kLowestPower to kHighestPower.
  int16_t exponent_ = 0;
  bool negative_ = false;  // never for zero

  friend struct DecimalParts;
};

}  // namespace rowlink
