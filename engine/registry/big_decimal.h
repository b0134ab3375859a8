// Tie values of any length, for the merged ties whose values a Decimal
// (engine/registry/decimal_value.h) cannot hold: read from a value cell, summed and
// compared exactly, and written back in plain decimal form.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/reading/value_cell.h"
#include "engine/registry/decimal_value.h"

namespace rowlink {

// A decimal number of any length, with a sign: its digits, nine to a limb
// of 32 bits, from the lowest limb that is not 0 to the highest, and the
// power of ten of the lowest limb, a multiple of 9. A number of n digits
// from its first that is not 0 to its last takes about 4n/9 bytes; sums and
// comparisons take time in proportion to the digits of their operands, and
// lining two numbers up is a matter of limbs, never of multiplication.
//
// What it reads: every number whose digits that are not 0 all stand within
// kMaxPlaces places of the point, on either side: below 10^kMaxPlaces in
// magnitude, and a whole multiple of 10^-kMaxPlaces. A cell written without
// a power of ten, in a line of at most 64 MB, always is one; "1e999999999",
// whose plain form would be a billion digits, is not. A sum of such numbers
// may reach a few places further up, and stays exact.
//
// Zero has no sign. Copies copy the digits.
class BigDecimal {
 public:
  // As many places as a line of the input has bytes at most.
  static constexpr int64_t kMaxPlaces = int64_t{1} << 26;

  // Zero.
  BigDecimal() = default;

  // Whether FromParts makes a number of `parts`; reads their digits once
  // and allocates nothing.
  static bool Holds(const NumberParts& parts);
  // The number that `parts` spell, or nothing when it reaches beyond
  // kMaxPlaces. May throw std::bad_alloc.
  static std::optional<BigDecimal> FromParts(const NumberParts& parts);
  static BigDecimal FromDecimal(const Decimal& number);
  static BigDecimal FromWhole(int64_t value);

  // Makes this the exact sum of this and `other`. When memory runs out it
  // throws std::bad_alloc, and this is as it was.
  void Add(const BigDecimal& other);

  // -1, 0 or 1 as `a` is smaller than, equal to or greater than `b`.
  friend int Compare(const BigDecimal& a, const BigDecimal& b);

  bool IsZero() const { return limbs_.empty(); }

  // Appends the number to `out` as Decimal::Format writes one: a "-" for a
  // negative number, no leading or trailing zeros, a point only before a
  // fraction's digits, never in exponent form.
  void AppendText(std::string& out) const;
  std::string Text() const;

  // The bytes its digits take.
  size_t AllocatedBytes() const { return limbs_.capacity() * sizeof(uint32_t); }

 private:
  // Each below 10^9, the lowest first; the first and the last are not 0.
  // None for zero.
  std::vector<uint32_t> limbs_;
  // limbs_[i] stands for limbs_[i] * 10^(9 * (exponent_ + i)).
  int64_t exponent_ = 0;
  bool negative_ = false;  // never for zero

  // The index of the highest limb, counted as exponent_ is.
  int64_t Top() const { return exponent_ + static_cast<int64_t>(limbs_.size()) - 1; }
  // The limb that stands for 10^(9 * k), 0 outside the number.
  uint32_t LimbAt(int64_t k) const {
    return k < exponent_ || k > Top() ? 0 : limbs_[static_cast<size_t>(k - exponent_)];
  }
  static int CompareMagnitudes(const BigDecimal& a, const BigDecimal& b);
  // |this| + |other|, and |this| - |other| for a smaller |other|; keep the sign.
  void AddMagnitude(const BigDecimal& other);
  void SubtractSmallerMagnitude(const BigDecimal& other);
  // Drops the limbs of 0 at either end.
  void Trim();
};

}  // namespace rowlink
