#include "engine/decimal_value.h"

#include <bit>

namespace rowlink {
namespace {

// Where the leading digit of a parsed number may stand: from 10^-100 to
// 10^99. With kDigits digits behind it, the last one stands at 10^-127 at
// the lowest, and no sum moves a number's last digit below its operands'.
constexpr int64_t kLowestLeadingPower = -100;
constexpr int64_t kHighestLeadingPower = 99;
constexpr int kMaxExponent = 127;

// A sum's operands are lined up within this many digits before it is
// rounded; beyond, the smaller one's lowest digits only say whether
// something is lost (below).
constexpr int kWorkingDigits = 32;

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

constexpr uint32_t kPow10Small[10] = {1,      10,      100,      1000,      10000,
                                      100000, 1000000, 10000000, 100000000, 1000000000};

constexpr auto kPow10Of64 = [] {
  struct {
    uint64_t p[20];
  } table{};
  table.p[0] = 1;
  for (int i = 1; i < 20; ++i) table.p[i] = table.p[i - 1] * 10;
  return table;
}();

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

// x / 10^k, cut; returns whether anything was cut off.
bool ScaleDown(Wide& x, int k) {
  if (k > kWideDigits) {
    const bool lost = !x.IsZero();
    x = Wide();
    return lost;
  }
  bool lost = false;
  for (; k >= 9; k -= 9) lost |= Divide(x, kPow10Small[9]) != 0;
  if (k > 0) lost |= Divide(x, kPow10Small[k]) != 0;
  return lost;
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

void AddOne(Wide& x) {
  for (uint32_t& limb : x.w) {
    if (++limb != 0) return;
  }
}

void SubtractOne(Wide& x) {
  for (uint32_t& limb : x.w) {
    if (limb-- != 0) return;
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

// Drops the lowest `k` digits of x (at least 1), rounding to the nearer
// result, and from a tie to the even one. `lost_below` says that the
// number x stands for lies a little above x itself.
void DropDigits(Wide& x, int k, bool lost_below) {
  const bool lost = ScaleDown(x, k - 1) || lost_below;
  const uint32_t digit = Divide(x, 10);
  if (digit > 5 || (digit == 5 && (lost || (x.w[0] & 1) != 0))) AddOne(x);
}

constexpr bool IsBlank(char c) { return c == ' ' || c == '\t'; }
constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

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
  static int Exponent(const Decimal& d) { return d.exponent_; }
  static bool Negative(const Decimal& d) { return d.negative_; }

  // `c` below 10^kDigits, `exponent` within the type's range.
  static Decimal Make(const Wide& c, int exponent, bool negative) {
    Decimal d;
    if (c.IsZero()) return d;
    d.limbs_[0] = c.w[0];
    d.limbs_[1] = c.w[1];
    d.limbs_[2] = c.w[2];
    d.exponent_ = static_cast<int16_t>(exponent);
    d.negative_ = negative;
    return d;
  }

  // `c` with at most kDigits + 6 digits, at `exponent`: rounded to kDigits
  // digits. Nothing when the result is out of the type's range.
  static std::optional<Decimal> Rounded(Wide c, int64_t exponent, bool negative) {
    if (const int digits = Digits(c); digits > Decimal::kDigits) {
      DropDigits(c, digits - Decimal::kDigits, false);
      exponent += digits - Decimal::kDigits;
      // 99...9 rounded up has a digit too many, all zeros but the first.
      if (c == Pow10(Decimal::kDigits)) {
        c = Pow10(Decimal::kDigits - 1);
        ++exponent;
      }
    }
    if (exponent > kMaxExponent) return std::nullopt;
    return Make(c, static_cast<int>(exponent), negative);
  }
};

std::optional<Decimal> Decimal::Parse(std::string_view cell, DecimalMarks marks) {
  const char* p = cell.data();
  const char* end = p + cell.size();
  while (p < end && IsBlank(*p)) ++p;
  while (end > p && IsBlank(end[-1])) --end;
  bool negative = false;
  if (p < end && (*p == '+' || *p == '-')) {
    negative = *p == '-';
    ++p;
  }

  // The significant digits, from the first that is not 0: the first kDigits
  // of them make the coefficient, without the zeros behind its last digit
  // that is not 0 (`zeros`), so that a long run of zeros costs nothing; the
  // ones behind are dropped, and only the first of them (`round_digit`) and
  // whether any other is not 0 (`lost`) decide the rounding. Up to 19
  // digits the coefficient is kept in 64 bits.
  uint64_t small = 0;
  Wide coefficient;
  bool wide = false;
  int64_t significant = 0;  // significant digits read
  int64_t zeros = 0;
  int64_t dropped = 0;
  uint32_t round_digit = 0;
  bool lost = false;
  int64_t fraction_digits = 0;
  bool any_digit = false;
  bool seen_mark = false;
  for (; p < end; ++p) {
    const char c = *p;
    if (IsDigit(c)) {
      any_digit = true;
      if (seen_mark) ++fraction_digits;
      const auto digit = static_cast<uint32_t>(c - '0');
      if (significant == 0 && digit == 0) continue;  // a leading zero
      if (significant >= kDigits) {
        if (dropped == 0) {
          round_digit = digit;
        } else if (digit != 0) {
          lost = true;
        }
        ++dropped;
      } else if (digit == 0) {
        ++zeros;
      } else if (significant < 19) {
        small = small * kPow10Of64.p[zeros + 1] + digit;
        zeros = 0;
      } else {
        if (!wide) {
          coefficient.w[0] = static_cast<uint32_t>(small);
          coefficient.w[1] = static_cast<uint32_t>(small >> 32);
          wide = true;
        }
        ScaleUp(coefficient, static_cast<int>(zeros) + 1);
        AddTo(coefficient, Wide{{digit}});
        zeros = 0;
      }
      ++significant;
    } else if (!seen_mark &&
               (c == '.' || (c == ',' && marks == DecimalMarks::PointOrComma))) {
      seen_mark = true;
    } else {
      break;
    }
  }
  if (!any_digit) return std::nullopt;
  if (!wide) {
    coefficient.w[0] = static_cast<uint32_t>(small);
    coefficient.w[1] = static_cast<uint32_t>(small >> 32);
  }

  int64_t power = 0;
  if (p < end && (*p == 'e' || *p == 'E')) {
    ++p;
    bool negative_power = false;
    if (p < end && (*p == '+' || *p == '-')) {
      negative_power = *p == '-';
      ++p;
    }
    if (p == end) return std::nullopt;
    // A power beyond a billion leaves the range all the same, unless the
    // number is 0.
    for (; p < end && IsDigit(*p); ++p) {
      if (power < 1000000000) power = power * 10 + (*p - '0');
    }
    if (negative_power) power = -power;
  }
  if (p != end) return std::nullopt;
  if (coefficient.IsZero()) return Decimal();

  int64_t exponent = zeros + dropped - fraction_digits + power;
  if (dropped > 0 &&
      (round_digit > 5 || (round_digit == 5 && (lost || (zeros == 0 && (coefficient.w[0] & 1)))))) {
    ScaleUp(coefficient, static_cast<int>(zeros));
    exponent -= zeros;
    AddOne(coefficient);
    if (coefficient == Pow10(kDigits)) {
      coefficient = Pow10(kDigits - 1);
      ++exponent;
    }
  }
  const int64_t leading = Digits(coefficient) - 1 + exponent;
  if (leading < kLowestLeadingPower || leading > kHighestLeadingPower) return std::nullopt;
  return DecimalParts::Make(coefficient, static_cast<int>(exponent), negative);
}

bool Decimal::Add(const Decimal& other) {
  if (other.IsZero()) return true;
  if (IsZero()) {
    *this = other;
    return true;
  }
  // `high` has the higher exponent. Lined up at the lower one, the sum is
  // exact, and is rounded once. When the exponents lie too far apart for
  // that, `high` is lined up at kWorkingDigits digits, `low` cut to the
  // same exponent, and both moved up one more digit, where a 1 stands for
  // what was cut off: the sum then lies strictly between two multiples of
  // 10, as the exact one does, and no rounding boundary of kDigits digits
  // lies between them, so both round alike.
  const bool this_is_high = exponent_ >= other.exponent_;
  const Decimal& high = this_is_high ? *this : other;
  const Decimal& low = this_is_high ? other : *this;
  Wide h = DecimalParts::Coefficient(high);
  Wide l = DecimalParts::Coefficient(low);
  const int gap = high.exponent_ - low.exponent_;
  const int room = kWorkingDigits - Digits(h);
  int exponent;
  bool cut = false;
  if (gap <= room) {
    ScaleUp(h, gap);
    exponent = low.exponent_;
  } else {
    ScaleUp(h, room);
    cut = ScaleDown(l, gap - room);
    MultiplyAdd(h, 10);
    MultiplyAdd(l, 10);
    exponent = high.exponent_ - room - 1;
  }

  Wide sum;
  bool negative;
  if (high.negative_ == low.negative_) {
    sum = h;
    AddTo(sum, l);
    if (cut) AddOne(sum);
    negative = high.negative_;
  } else {
    // When something was cut, `h` has more digits than `l`.
    const int order = CompareWide(h, l);
    if (order == 0) {
      *this = Decimal();
      return true;
    }
    if (order > 0) {
      sum = h;
      SubtractFrom(sum, l);
      if (cut) SubtractOne(sum);
      negative = high.negative_;
    } else {
      sum = l;
      SubtractFrom(sum, h);
      negative = low.negative_;
    }
  }
  const std::optional<Decimal> result = DecimalParts::Rounded(sum, exponent, negative);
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
  Wide c = DecimalParts::Coefficient(*this);
  int exponent = exponent_;
  // The zeros at the coefficient's end are written as zeros of the whole
  // part, or not at all in a fraction. Its last digit, as 2^32 and 2^64 end
  // in 6: cheaper than a division when it is not 0.
  while ((c.w[0] + 6ull * c.w[1] + 6ull * c.w[2]) % 10 == 0) {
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
