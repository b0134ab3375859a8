#include "engine/registry/big_decimal.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "engine/reading/line_reader.h"

namespace rowlink {
namespace {

constexpr uint32_t kBase = 1000000000;
constexpr int kLimbDigits = 9;
constexpr uint32_t kPow10[kLimbDigits] = {1,      10,      100,      1000,    10000,
                                          100000, 1000000, 10000000, 100000000};

static_assert(BigDecimal::kMaxPlaces >= static_cast<int64_t>(kMaxLineBytes),
              "every number a line can spell without a power of ten is held");

// a / b rounded down, for a b above 0.
constexpr int64_t FloorDivide(int64_t a, int64_t b) {
  const int64_t q = a / b;
  return q * b > a ? q - 1 : q;
}

// Where the digits of a number's parts stand: the powers of ten of its
// first and its last digit that are not 0, and their indices in the
// digits of the whole part followed by those of the fraction.
struct DigitSpan {
  bool Zero = true;
  size_t First = 0, Last = 0;
  int64_t HighPower = 0, LowPower = 0;
};

char DigitAt(const NumberParts& parts, size_t i) {
  return i < parts.Whole.size() ? parts.Whole[i] : parts.Fraction[i - parts.Whole.size()];
}

DigitSpan SpanOf(const NumberParts& parts) {
  DigitSpan span;
  const size_t total = parts.Whole.size() + parts.Fraction.size();
  size_t first = 0;
  while (first < total && DigitAt(parts, first) == '0') ++first;
  if (first == total) return span;
  size_t last = total - 1;
  while (DigitAt(parts, last) == '0') --last;
  // The digit at index i stands for 10^(Power - fraction digits + total - 1 - i);
  // the power is at most 2^50 either way and a cell far shorter than 2^60.
  const int64_t ones = parts.Power - static_cast<int64_t>(parts.Fraction.size()) +
                       static_cast<int64_t>(total) - 1;
  span.Zero = false;
  span.First = first;
  span.Last = last;
  span.HighPower = ones - static_cast<int64_t>(first);
  span.LowPower = ones - static_cast<int64_t>(last);
  return span;
}

bool Within(const DigitSpan& span) {
  return span.Zero ||
         (span.HighPower < BigDecimal::kMaxPlaces && span.LowPower >= -BigDecimal::kMaxPlaces);
}

}  // namespace

bool BigDecimal::Holds(const NumberParts& parts) { return Within(SpanOf(parts)); }

std::optional<BigDecimal> BigDecimal::FromParts(const NumberParts& parts) {
  const DigitSpan span = SpanOf(parts);
  if (!Within(span)) return std::nullopt;
  BigDecimal number;
  if (span.Zero) return number;
  number.exponent_ = FloorDivide(span.LowPower, kLimbDigits);
  const int64_t top = FloorDivide(span.HighPower, kLimbDigits);
  number.limbs_.assign(static_cast<size_t>(top - number.exponent_ + 1), 0);
  // From the last digit up, each into its limb at its place there.
  size_t limb = 0;
  int place = static_cast<int>(span.LowPower - number.exponent_ * kLimbDigits);
  for (size_t i = span.Last + 1; i-- > span.First;) {
    number.limbs_[limb] += static_cast<uint32_t>(DigitAt(parts, i) - '0') * kPow10[place];
    if (++place == kLimbDigits) {
      place = 0;
      ++limb;
    }
  }
  number.negative_ = parts.Negative;
  return number;
}

BigDecimal BigDecimal::FromDecimal(const Decimal& number) {
  // Through its text, which a Decimal writes in at most 156 bytes: a tie
  // goes from a Decimal to a BigDecimal once.
  char text[Decimal::kMaxTextBytes];
  const ValueCell read = ReadValueCell(std::string_view(text, number.Format(text) - text),
                                       DecimalMarks::Point);
  return *FromParts(read.Number);
}

BigDecimal BigDecimal::FromWhole(int64_t value) {
  BigDecimal number;
  uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  for (; magnitude != 0; magnitude /= kBase) {
    number.limbs_.push_back(static_cast<uint32_t>(magnitude % kBase));
  }
  number.negative_ = value < 0;
  number.Trim();
  return number;
}

int BigDecimal::CompareMagnitudes(const BigDecimal& a, const BigDecimal& b) {
  // Neither has a highest limb of 0: the higher top is the larger number.
  if (a.Top() != b.Top()) return a.Top() < b.Top() ? -1 : 1;
  const int64_t low = std::min(a.exponent_, b.exponent_);
  for (int64_t k = a.Top(); k >= low; --k) {
    const uint32_t x = a.LimbAt(k), y = b.LimbAt(k);
    if (x != y) return x < y ? -1 : 1;
  }
  return 0;
}

int Compare(const BigDecimal& a, const BigDecimal& b) {
  if (a.negative_ != b.negative_) return a.negative_ ? -1 : 1;  // zero is never negative
  if (a.IsZero() || b.IsZero()) {
    // Both are zero, or one is and the other is above it.
    if (a.IsZero() && b.IsZero()) return 0;
    return a.IsZero() ? -1 : 1;
  }
  const int order = BigDecimal::CompareMagnitudes(a, b);
  return a.negative_ ? -order : order;
}

void BigDecimal::Add(const BigDecimal& other) {
  if (other.IsZero()) return;
  if (IsZero()) {
    BigDecimal copy = other;
    *this = std::move(copy);
    return;
  }
  if (negative_ == other.negative_) {
    AddMagnitude(other);
    return;
  }
  const int order = CompareMagnitudes(*this, other);
  if (order == 0) {
    *this = BigDecimal();
  } else if (order > 0) {
    SubtractSmallerMagnitude(other);
  } else {
    BigDecimal result = other;
    result.SubtractSmallerMagnitude(*this);
    *this = std::move(result);
  }
}

void BigDecimal::AddMagnitude(const BigDecimal& other) {
  const int64_t low = std::min(exponent_, other.exponent_);
  const int64_t high = std::max(Top(), other.Top());
  if (low == exponent_ && high == Top()) {
    // In place, the common case of a sum that grows slowly: the room for a
    // carry is made before any limb changes.
    limbs_.reserve(limbs_.size() + 1);
    uint32_t carry = 0;
    size_t i = static_cast<size_t>(other.exponent_ - exponent_);
    for (const uint32_t limb : other.limbs_) {
      uint32_t sum = limbs_[i] + limb + carry;  // below 2 * 10^9 + 1
      carry = sum >= kBase;
      if (carry != 0) sum -= kBase;
      limbs_[i++] = sum;
    }
    for (; carry != 0 && i < limbs_.size(); ++i) {
      carry = ++limbs_[i] == kBase;
      if (carry != 0) limbs_[i] = 0;
    }
    if (carry != 0) limbs_.push_back(1);
    Trim();
    return;
  }
  std::vector<uint32_t> sum(static_cast<size_t>(high - low + 2), 0);
  uint32_t carry = 0;
  for (int64_t k = low; k <= high + 1; ++k) {
    uint32_t limb = LimbAt(k) + other.LimbAt(k) + carry;
    carry = limb >= kBase;
    if (carry != 0) limb -= kBase;
    sum[static_cast<size_t>(k - low)] = limb;
  }
  limbs_.swap(sum);
  exponent_ = low;
  Trim();
}

void BigDecimal::SubtractSmallerMagnitude(const BigDecimal& other) {
  // The smaller number's top is at most this one's.
  if (other.exponent_ >= exponent_) {
    uint32_t borrow = 0;
    size_t i = static_cast<size_t>(other.exponent_ - exponent_);
    for (const uint32_t limb : other.limbs_) {
      const uint32_t take = limb + borrow;
      borrow = limbs_[i] < take;
      limbs_[i] = borrow != 0 ? limbs_[i] + kBase - take : limbs_[i] - take;
      ++i;
    }
    for (; borrow != 0; ++i) {
      borrow = limbs_[i] == 0;
      limbs_[i] = borrow != 0 ? kBase - 1 : limbs_[i] - 1;
    }
    Trim();
    return;
  }
  const int64_t low = other.exponent_;
  std::vector<uint32_t> difference(static_cast<size_t>(Top() - low + 1), 0);
  uint32_t borrow = 0;
  for (int64_t k = low; k <= Top(); ++k) {
    const uint32_t have = LimbAt(k), take = other.LimbAt(k) + borrow;
    borrow = have < take;
    difference[static_cast<size_t>(k - low)] = borrow != 0 ? have + kBase - take : have - take;
  }
  limbs_.swap(difference);
  exponent_ = low;
  Trim();
}

void BigDecimal::Trim() {
  while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
  size_t zeros = 0;
  while (zeros < limbs_.size() && limbs_[zeros] == 0) ++zeros;
  if (zeros > 0) {
    limbs_.erase(limbs_.begin(), limbs_.begin() + static_cast<std::ptrdiff_t>(zeros));
    exponent_ += static_cast<int64_t>(zeros);
  }
  if (limbs_.empty()) {
    exponent_ = 0;
    negative_ = false;
  }
}

void BigDecimal::AppendText(std::string& out) const {
  if (IsZero()) {
    out += '0';
    return;
  }
  // Room for the longest form at once: a value of many megabytes is not
  // copied again and again as its text grows.
  const int64_t power_places = exponent_ * kLimbDigits;
  out.reserve(out.size() + 3 + limbs_.size() * kLimbDigits +
              static_cast<size_t>(power_places < 0 ? -power_places : power_places));
  if (negative_) out += '-';
  const size_t start = out.size();
  // The digits, the highest limb without its leading zeros.
  char group[kLimbDigits];
  for (size_t i = limbs_.size(); i-- > 0;) {
    uint32_t limb = limbs_[i];
    for (int d = kLimbDigits; d-- > 0; limb /= 10) group[d] = static_cast<char>('0' + limb % 10);
    int from = 0;
    if (i + 1 == limbs_.size()) {
      while (group[from] == '0') ++from;
    }
    out.append(group + from, group + kLimbDigits);
  }
  // The zeros behind the last digit that is not 0 move into the power.
  int64_t power = power_places;
  while (out.back() == '0') {
    out.pop_back();
    ++power;
  }
  const auto count = static_cast<int64_t>(out.size() - start);
  if (power >= 0) {
    out.append(static_cast<size_t>(power), '0');
  } else if (count > -power) {
    out.insert(out.end() - static_cast<std::ptrdiff_t>(-power), '.');
  } else {
    std::string lead = "0.";
    lead.append(static_cast<size_t>(-power - count), '0');
    out.insert(start, lead);
  }
}

std::string BigDecimal::Text() const {
  std::string text;
  AppendText(text);
  return text;
}

}  // namespace rowlink
