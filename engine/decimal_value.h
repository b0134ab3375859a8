// Tie values as numbers, for runs that merge duplicate ties: read from a
// value cell, summed and compared exactly, and written back in plain
// decimal form.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rowlink {

// Which characters a value cell may use between its whole part and its
// fraction. A spreadsheet's CSV file from a country that writes "2,5" holds
// decimal commas; a cell holds at most one mark either way.
enum class DecimalMarks {
  Point,         // "2.5"
  PointOrComma,  // "2.5" or "2,5"
};

// A decimal number: a whole coefficient of at most kDigits digits times a
// power of ten, with a sign. 16 bytes, alignment 4, trivially copyable: a
// run keeps one per distinct tie.
//
// Exact: 0.1 + 0.2 is 0.3, and 2.50 + 1 is 3.5. A result with more than
// kDigits significant digits is rounded to kDigits, to the nearer number and
// from a tie to the even one. No sum of fewer than 2^64 parsed values
// comes near the largest magnitude the type holds (below 10^155), so a
// merge never sees Add fail.
//
// Zero has no sign: "-0" and a sum that cancels are both written "0".
class Decimal {
 public:
  // The most significant digits a Decimal keeps: 28 digits fill 93 of the
  // coefficient's 96 bits.
  static constexpr int kDigits = 28;
  // The most bytes Format writes: a sign and 155 digits.
  static constexpr size_t kMaxTextBytes = 156;

  // Zero.
  constexpr Decimal() = default;

  // The number that the value cell `cell` spells, or nothing. Accepted:
  // blanks and tabs before and behind it; an optional "+" or "-"; digits
  // with at most one decimal mark among them, and at least one digit
  // ("5", "5.", ".5", "-0.25"); then optionally "e" or "E", an optional
  // sign and digits, the power of ten that statistics programs write for
  // small numbers ("1e-05", "2.5E3"). Nothing else: no blanks inside ("1 000",
  // "- 3"), no thousands separators, no "inf", "nan" or hexadecimal, and not
  // the empty cell. The number must be zero or have a magnitude of at least
  // 10^-100 and below 10^100 after rounding, so that the plain form that
  // Format writes stays short. Digits beyond the kDigits-th significant one
  // are rounded as Add rounds.
  static std::optional<Decimal> Parse(std::string_view cell,
                                      DecimalMarks marks = DecimalMarks::Point);

  // Makes this the sum of this and `other`, rounded to kDigits significant
  // digits when the exact sum has more. Returns false, and changes nothing,
  // when the sum's magnitude is 10^155 or more.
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
  // The power of ten, from -127 to 127.
  int16_t exponent_ = 0;
  bool negative_ = false;  // never for zero

  friend struct DecimalParts;
};

}  // namespace rowlink
