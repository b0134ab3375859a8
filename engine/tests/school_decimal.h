// Decimal numbers by school arithmetic on strings of digits: a slow and
// plain reference, written apart from the engine's Decimal and BigDecimal,
// against which their tests and the conversion fuzzer check every number,
// sum and comparison. Header only, so that the fuzzer builds it too.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rowlink::test {

struct SchoolDecimal {
  bool Negative = false;
  std::string Digits;  // no leading or trailing zeros; empty for zero
  int64_t Power = 0;   // of the last digit
};

// `number` with its zeros at both ends taken off; zero has no sign.
inline SchoolDecimal SchoolNormal(SchoolDecimal number) {
  const size_t first = number.Digits.find_first_not_of('0');
  if (first == std::string::npos) return SchoolDecimal();
  const size_t last = number.Digits.find_last_not_of('0');
  number.Power += static_cast<int64_t>(number.Digits.size() - 1 - last);
  number.Digits = number.Digits.substr(first, last - first + 1);
  return number;
}

// The number that a value cell spells: blanks and tabs around it dropped,
// then a sign, digits with at most one point, a power of ten behind e or E.
// Nothing for anything else. Powers beyond 10^15 either way count as 10^15.
inline std::optional<SchoolDecimal> SchoolRead(std::string_view cell) {
  while (!cell.empty() && (cell.front() == ' ' || cell.front() == '\t')) cell.remove_prefix(1);
  while (!cell.empty() && (cell.back() == ' ' || cell.back() == '\t')) cell.remove_suffix(1);
  // By hand rather than by a regular expression, which recurses on each
  // character of a long cell.
  size_t at = 0;
  const auto take_digits = [&] {
    const size_t from = at;
    while (at < cell.size() && cell[at] >= '0' && cell[at] <= '9') ++at;
    return std::string(cell.substr(from, at - from));
  };
  bool negative = false;
  if (at < cell.size() && (cell[at] == '+' || cell[at] == '-')) negative = cell[at++] == '-';
  const std::string whole = take_digits();
  std::string fraction;
  if (at < cell.size() && cell[at] == '.') {
    ++at;
    fraction = take_digits();
  }
  if (whole.empty() && fraction.empty()) return std::nullopt;
  int64_t power = 0;
  if (at < cell.size() && (cell[at] == 'e' || cell[at] == 'E')) {
    ++at;
    bool negative_power = false;
    if (at < cell.size() && (cell[at] == '+' || cell[at] == '-')) negative_power = cell[at++] == '-';
    const std::string digits = take_digits();
    if (digits.empty()) return std::nullopt;
    for (const char c : digits) power = std::min<int64_t>(power * 10 + (c - '0'), 1000000000000000);
    if (negative_power) power = -power;
  }
  if (at != cell.size()) return std::nullopt;
  SchoolDecimal number;
  number.Negative = negative;
  number.Digits = whole + fraction;
  number.Power = power - static_cast<int64_t>(fraction.size());
  return SchoolNormal(number);
}

// The power of ten of the first digit (Power is the last one's).
inline int64_t SchoolHighPower(const SchoolDecimal& n) {
  return n.Power + static_cast<int64_t>(n.Digits.size()) - 1;
}

inline int SchoolCompareMagnitudes(const SchoolDecimal& a, const SchoolDecimal& b) {
  if (a.Digits.empty() || b.Digits.empty()) {
    return a.Digits.empty() == b.Digits.empty() ? 0 : a.Digits.empty() ? -1 : 1;
  }
  if (SchoolHighPower(a) != SchoolHighPower(b)) return SchoolHighPower(a) < SchoolHighPower(b) ? -1 : 1;
  // The same first power: digit by digit, as strings of one length.
  const size_t length = std::max(a.Digits.size(), b.Digits.size());
  const std::string x = a.Digits + std::string(length - a.Digits.size(), '0');
  const std::string y = b.Digits + std::string(length - b.Digits.size(), '0');
  return x == y ? 0 : x < y ? -1 : 1;
}

inline int SchoolCompare(const SchoolDecimal& a, const SchoolDecimal& b) {
  const int sign_a = a.Digits.empty() ? 0 : a.Negative ? -1 : 1;
  const int sign_b = b.Digits.empty() ? 0 : b.Negative ? -1 : 1;
  if (sign_a != sign_b) return sign_a < sign_b ? -1 : 1;
  return sign_a * SchoolCompareMagnitudes(a, b);
}

inline SchoolDecimal SchoolSum(const SchoolDecimal& x, const SchoolDecimal& y) {
  if (x.Digits.empty()) return y;
  if (y.Digits.empty()) return x;
  const int64_t power = std::min(x.Power, y.Power);
  std::string a = x.Digits + std::string(static_cast<size_t>(x.Power - power), '0');
  std::string b = y.Digits + std::string(static_cast<size_t>(y.Power - power), '0');
  const size_t width = std::max(a.size(), b.size()) + 1;
  a.insert(0, width - a.size(), '0');
  b.insert(0, width - b.size(), '0');
  SchoolDecimal sum;
  sum.Power = power;
  sum.Digits.assign(width, '0');
  if (x.Negative == y.Negative) {
    sum.Negative = x.Negative;
    int carry = 0;
    for (size_t i = width; i-- > 0;) {
      const int d = (a[i] - '0') + (b[i] - '0') + carry;
      sum.Digits[i] = static_cast<char>('0' + d % 10);
      carry = d / 10;
    }
  } else {
    // The larger magnitude gives the sign.
    sum.Negative = a >= b ? x.Negative : y.Negative;
    if (a < b) std::swap(a, b);
    int borrow = 0;
    for (size_t i = width; i-- > 0;) {
      int d = (a[i] - '0') - (b[i] - '0') - borrow;
      borrow = d < 0;
      if (d < 0) d += 10;
      sum.Digits[i] = static_cast<char>('0' + d);
    }
  }
  return SchoolNormal(sum);
}

// The plain form: no leading or trailing zeros, a point only before a
// fraction's digits, never a power of ten.
inline std::string SchoolText(const SchoolDecimal& n) {
  if (n.Digits.empty()) return "0";
  std::string text = n.Negative ? "-" : "";
  const auto count = static_cast<int64_t>(n.Digits.size());
  if (n.Power >= 0) return text + n.Digits + std::string(static_cast<size_t>(n.Power), '0');
  if (count > -n.Power) {
    const auto point = static_cast<size_t>(count + n.Power);
    return text + n.Digits.substr(0, point) + "." + n.Digits.substr(point);
  }
  return text + "0." + std::string(static_cast<size_t>(-n.Power - count), '0') + n.Digits;
}

}  // namespace rowlink::test
