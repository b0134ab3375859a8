#include "engine/registry/decimal_value.h"

#include <bit>

namespace rowlink {
namespace {

// The working integer of the arithmetic: 128 bits, 32 at a time from the
// lowest, so that every product and quotient is one of 64 by 32 bits, the
// same on 32-bit processors and on 64-bit ones. It holds up to 38 digits.
struct Wide {
  uint32_t w[4] = {};

  constexpr bool IsZero() const { return (w[0] | w[1] | w[2] | w[3]) == 0; }
  constexpr bool operator==(const Wide&) const = default;
};

constexpr int kWideDigits = 38;

// x * m + add; returns what goes beyond 128 bits.
constexpr uint32_t MultiplyAdd(Wide& x, uint32_t m, uint32_t add = 0) {
  uint64_t carry = add;
  for (uint32_t& limb : x.w) {
    const uint64_t t = static_cast<uint64_t>(limb) * m + carry;
    limb = static_cast<uint32_t>(t);
    carry = t >> 32;
  }
  return static_cast<uint32_t>(carry);
}

// Divides x by d and returns the remainder.
uint32_t Divide(Wide& x, uint32_t d) {
  uint64_t remainder = 0;
  for (int i = 3; i >= 0; --i) {
    const uint64_t current = remainder << 32 | x.w[i];
    x.w[i] = static_cast<uint32_t>(current / d);
    remainder = current % d;
  }
  return static_cast<uint32_t>(remainder);
}

// The last digit of x, cheaper than a division: 2^32, 2^64 and 2^96 all end
// in 6.
uint32_t LastDigit(const Wide& x) {
  return static_cast<uint32_t>((x.w[0] + 6ull * (uint64_t{x.w[1]} + x.w[2] + x.w[3])) % 10);
}

constexpr uint32_t kPow10Small[10] = {1,      10,      100,      1000,      10000,
                                      100000, 1000000, 10000000, 100000000, 1000000000};

constexpr auto kPow10 = [] {
  struct {
    Wide p[kWideDigits + 1];
  } table{};
  table.p[0].w[0] = 1;
  for (int i = 1; i <= kWideDigits; ++i) {
    table.p[i] = table.p[i - 1];
    MultiplyAdd(table.p[i], 10);
  }
  return table;
}();

const Wide& Pow10(int k) { return kPow10.p[k]; }

int CompareWide(const Wide& a, const Wide& b) {
  for (int i = 3; i >= 0; --i) {
    if (a.w[i] != b.w[i]) return a.w[i] < b.w[i] ? -1 : 1;
  }
  return 0;
}

// x * 10^k, which must stay below 2^128.
void ScaleUp(Wide& x, int k) {
  for (; k >= 9; k -= 9) MultiplyAdd(x, kPow10Small[9]);
  if (k > 0) MultiplyAdd(x, kPow10Small[k]);
}

void AddTo(Wide& x, const Wide& y) {
  uint64_t carry = 0;
  for (int i = 0; i < 4; ++i) {
    const uint64_t t = static_cast<uint64_t>(x.w[i]) + y.w[i] + carry;
    x.w[i] = static_cast<uint32_t>(t);
    carry = t >> 32;
  }
}

// x - y, for x >= y.
void SubtractFrom(Wide& x, const Wide& y) {
  uint32_t borrow = 0;
  for (int i = 0; i < 4; ++i) {
    const uint64_t t = static_cast<uint64_t>(x.w[i]) - y.w[i] - borrow;
    x.w[i] = static_cast<uint32_t>(t);
    borrow = static_cast<uint32_t>(t >> 32) & 1;
  }
}

// How many digits x has; 0 for zero.
int Digits(const Wide& x) {
  int top = 3;
  while (top > 0 && x.w[top] == 0) --top;
  if (x.w[top] == 0) return 0;
  const int bits = 32 * top + 32 - std::countl_zero(x.w[top]);
  // From the bit count, one digit short at most: log10(2) is a little
  // above 1233 / 4096.
  int digits = ((bits - 1) * 1233 >> 12) + 1;
  while (digits <= kWideDigits && CompareWide(x, Pow10(digits)) >= 0) ++digits;
  return digits;
}

}  // namespace

// The representation, for the arithmetic above.
struct DecimalParts {
  static Wide Coefficient(const Decimal& d) {
    Wide c;
    c.w[0] = d.limbs_[0];
    c.w[1] = d.limbs_[1];
    c.w[2] = d.limbs_[2];
    return c;
  }

  // c * 10^power with the sign, when a Decimal holds it: as it is when it
  // can, else with the zeros at the end of `c` moved into the power or
  // some of them back, whichever fits. `c` has at most 38 digits.
  static std::optional<Decimal> Make(Wide c, int64_t power, bool negative) {
    if (c.IsZero()) return Decimal();
    if (CompareWide(c, Pow10(Decimal::kDigits)) >= 0 || power < Decimal::kLowestPower ||
        power > Decimal::kHighestPower) {
      // The highest power that makes the number, then as low as needed.
      while (LastDigit(c) == 0) {
        Divide(c, 10);
        ++power;
      }
      const int digits = Digits(c);
      if (digits > Decimal::kDigits || power < Decimal::kLowestPower) return std::nullopt;
      if (power > Decimal::kHighestPower) {
        if (digits + (power - Decimal::kHighestPower) > Decimal::kDigits) return std::nullopt;
        ScaleUp(c, static_cast<int>(power - Decimal::kHighestPower));
        power = Decimal::kHighestPower;
      }
    }
    return Unchecked(c, static_cast<int>(power), negative);
  }

  // c * 10^power, c below 10^kDigits, the power a little beyond the range
  // perhaps: for the arithmetic's own numbers.
  static Decimal Unchecked(const Wide& c, int power, bool negative) {
    Decimal d;
    d.limbs_[0] = c.w[0];
    d.limbs_[1] = c.w[1];
    d.limbs_[2] = c.w[2];
    d.exponent_ = static_cast<int16_t>(power);
    d.negative_ = negative && !c.IsZero();
    return d;
  }

  // `d` with the zeros at the end of its coefficient moved into its power;
  // whether there were any.
  static bool Strip(Decimal& d) {
    Wide c = Coefficient(d);
    if (c.IsZero() || LastDigit(c) != 0) return false;
    int power = d.exponent_;
    while (LastDigit(c) == 0) {
      Divide(c, 10);
      ++power;
    }
    d = Unchecked(c, power, d.negative_);
    return true;
  }
};

std::optional<Decimal> Decimal::FromParts(const NumberParts& parts) {
  const std::string_view whole = parts.Whole, fraction = parts.Fraction;
  const size_t total = whole.size() + fraction.size();
  const auto digit = [&](size_t i) {
    return static_cast<uint32_t>((i < whole.size() ? whole[i] : fraction[i - whole.size()]) - '0');
  };
  // Most cells: all their digits in 64 bits, at once.
  if (total <= 19) {
    uint64_t small = 0;
    for (const char c : whole) small = small * 10 + static_cast<uint32_t>(c - '0');
    for (const char c : fraction) small = small * 10 + static_cast<uint32_t>(c - '0');
    Wide c;
    c.w[0] = static_cast<uint32_t>(small);
    c.w[1] = static_cast<uint32_t>(small >> 32);
    return DecimalParts::Make(c, parts.Power - static_cast<int64_t>(fraction.size()),
                              parts.Negative);
  }
  size_t first = 0;
  while (first < total && digit(first) == 0) ++first;
  if (first == total) return Decimal();
  size_t last = total - 1;
  while (digit(last) == 0) --last;
  if (last - first >= static_cast<size_t>(kDigits)) return std::nullopt;
  // The power of the last digit that is not 0.
  const int64_t power =
      parts.Power - static_cast<int64_t>(fraction.size()) + static_cast<int64_t>(total - 1 - last);
  // Up to 19 digits in 64 bits, the rest in 128.
  uint64_t small = 0;
  size_t i = first;
  for (; i <= last && i < first + 19; ++i) small = small * 10 + digit(i);
  Wide c;
  c.w[0] = static_cast<uint32_t>(small);
  c.w[1] = static_cast<uint32_t>(small >> 32);
  for (; i <= last; ++i) MultiplyAdd(c, 10, digit(i));
  return DecimalParts::Make(c, power, parts.Negative);
}

std::optional<Decimal> Decimal::Parse(std::string_view cell, DecimalMarks marks) {
  const ValueCell read = ReadValueCell(cell, marks);
  if (read.Kind != ValueCellKind::Number) return std::nullopt;
  return FromParts(read.Number);
}

Decimal Decimal::FromWhole(int64_t value) {
  // The magnitude as unsigned, so that the most negative value has one.
  const uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  Wide c;
  c.w[0] = static_cast<uint32_t>(magnitude);
  c.w[1] = static_cast<uint32_t>(magnitude >> 32);
  // At most 19 digits, at the power 0: always held.
  return *DecimalParts::Make(c, 0, value < 0);
}

bool Decimal::Add(const Decimal& other) {
  if (other.IsZero()) return true;
  if (IsZero()) {
    *this = other;
    return true;
  }
  const bool this_is_high = exponent_ >= other.exponent_;
  const Decimal& high = this_is_high ? *this : other;
  const Decimal& low = this_is_high ? other : *this;
  Wide h = DecimalParts::Coefficient(high);
  const Wide l = DecimalParts::Coefficient(low);
  const int gap = high.exponent_ - low.exponent_;
  // Lined up at the lower power, the sum is exact in 128 bits while the
  // higher coefficient takes at most 38 digits there. Beyond, when neither
  // coefficient ends in 0, `high` has its first digit 38 places or more
  // above `low`'s last, which is not 0, and so has the sum, whose first
  // digit can only be one place lower and whose last stands where `low`'s
  // does: more than kDigits digits. Zeros at a coefficient's end may only
  // make the numbers look further apart than they are: without them, they
  // are added again.
  if (Digits(h) + gap > kWideDigits) {
    Decimal x = *this, y = other;
    const bool stripped_x = DecimalParts::Strip(x);
    const bool stripped_y = DecimalParts::Strip(y);
    if (!stripped_x && !stripped_y) return false;
    if (!x.Add(y)) return false;
    *this = x;
    return true;
  }
  ScaleUp(h, gap);
  Wide sum;
  bool negative;
  if (high.negative_ == low.negative_) {
    sum = h;
    AddTo(sum, l);
    negative = high.negative_;
  } else if (const int order = CompareWide(h, l); order == 0) {
    *this = Decimal();
    return true;
  } else if (order > 0) {
    sum = h;
    SubtractFrom(sum, l);
    negative = high.negative_;
  } else {
    sum = l;
    SubtractFrom(sum, h);
    negative = low.negative_;
  }
  const std::optional<Decimal> result = DecimalParts::Make(sum, low.exponent_, negative);
  if (!result) return false;
  *this = *result;
  return true;
}

int Compare(const Decimal& a, const Decimal& b) {
  // Zero is never negative.
  if (a.negative_ != b.negative_) return a.negative_ ? -1 : 1;
  const int sign = a.negative_ ? -1 : 1;
  if (a.IsZero() || b.IsZero()) {
    if (a.IsZero() && b.IsZero()) return 0;
    return a.IsZero() ? -sign : sign;
  }
  Wide ca = DecimalParts::Coefficient(a);
  Wide cb = DecimalParts::Coefficient(b);
  const int da = Digits(ca), db = Digits(cb);
  const int lead_a = da + a.exponent_, lead_b = db + b.exponent_;
  if (lead_a != lead_b) return lead_a < lead_b ? -sign : sign;
  // The same leading power: lined up at the same number of digits.
  if (da < db) {
    ScaleUp(ca, db - da);
  } else {
    ScaleUp(cb, da - db);
  }
  return sign * CompareWide(ca, cb);
}

char* Decimal::Format(char* out) const {
  if (IsZero()) {
    *out++ = '0';
    return out;
  }
  // The zeros at the coefficient's end are written as zeros of the whole
  // part, or not at all in a fraction.
  Wide c = DecimalParts::Coefficient(*this);
  int exponent = exponent_;
  while (LastDigit(c) == 0) {
    Divide(c, 10);
    ++exponent;
  }
  char digits[kDigits];
  char* const digits_end = digits + kDigits;
  char* first = digits_end;
  if ((c.w[1] | c.w[2]) == 0) {
    for (uint32_t v = c.w[0]; v != 0; v /= 10) *--first = static_cast<char>('0' + v % 10);
  } else {
    while (!c.IsZero()) {
      uint32_t group = Divide(c, kPow10Small[9]);
      const bool last = c.IsZero();
      for (int i = 0; i < 9 && (!last || group != 0); ++i, group /= 10) {
        *--first = static_cast<char>('0' + group % 10);
      }
    }
  }
  const int count = static_cast<int>(digits_end - first);

  if (negative_) *out++ = '-';
  if (exponent >= 0) {
    for (const char* d = first; d < digits_end; ++d) *out++ = *d;
    for (int i = 0; i < exponent; ++i) *out++ = '0';
  } else if (count > -exponent) {
    const char* point = digits_end + exponent;
    for (const char* d = first; d < point; ++d) *out++ = *d;
    *out++ = '.';
    for (const char* d = point; d < digits_end; ++d) *out++ = *d;
  } else {
    *out++ = '0';
    *out++ = '.';
    for (int i = count; i < -exponent; ++i) *out++ = '0';
    for (const char* d = first; d < digits_end; ++d) *out++ = *d;
  }
  return out;
}

std::string Decimal::Text() const {
  char buffer[kMaxTextBytes];
  return std::string(buffer, Format(buffer));
}

}  // namespace rowlink
