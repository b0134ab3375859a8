/*
 * Reads one value cell in a single forward scan. Blanks and tabs are cut from both ends, then come
 * a sign, whole digits, an optional mark with fraction digits, and an optional power of ten. The
 * cell is a Number only if the scan reaches its end. All views point into `cell`.
 */
#include "engine/reading/value_cell.h"

namespace rowlink {
namespace {

constexpr bool IsBlankOrTab(char c) { return c == ' ' || c == '\t'; }
constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

const char* SkipDigits(const char* p, const char* end) {
  while (p != end && IsDigit(*p)) ++p;
  return p;
}

}  // namespace

ValueCell ReadValueCell(std::string_view cell, DecimalMarks marks) {
  const char* p = cell.data();
  const char* end = p + cell.size();
  while (p != end && IsBlankOrTab(*p)) ++p;
  while (end != p && IsBlankOrTab(end[-1])) --end;
  ValueCell read;
  read.Text = std::string_view(p, static_cast<size_t>(end - p));
  if (p == end) return read;  // IsEmptyValueCell
  read.Kind = ValueCellKind::NoNumber;

  NumberParts parts;
  if (*p == '+' || *p == '-') {
    parts.Negative = *p == '-';
    ++p;
  }
  const char* const whole = p;
  p = SkipDigits(p, end);
  parts.Whole = std::string_view(whole, static_cast<size_t>(p - whole));
  // One mark at most is taken: in "1.2.3" the scan stops at the second point and the cell becomes
  // NoNumber.
  if (p != end && (*p == '.' || (*p == ',' && marks == DecimalMarks::PointOrComma))) {
    const char* const fraction = ++p;
    p = SkipDigits(p, end);
    parts.Fraction = std::string_view(fraction, static_cast<size_t>(p - fraction));
  }
  // "+", "-" and "." alone have no digit, so they are NoNumber.
  if (parts.Whole.empty() && parts.Fraction.empty()) return read;
  if (p != end && (*p == 'e' || *p == 'E')) {
    ++p;
    bool negative = false;
    if (p != end && (*p == '+' || *p == '-')) {
      negative = *p == '-';
      ++p;
    }
    const char* const digits = p;
    // A power of a million digits costs no more than one of two.
    for (; p != end && IsDigit(*p); ++p) {
      // Digits stop counting once past the limit, so the power cannot overflow; leading zeros, as
      // in "1e0005", add nothing.
      if (parts.Power < NumberParts::kLargestPower) parts.Power = parts.Power * 10 + (*p - '0');
    }
    // "2e" and "2e+" have no power digits, so they are NoNumber.
    if (p == digits) return read;
    if (parts.Power > NumberParts::kLargestPower) parts.Power = NumberParts::kLargestPower;
    if (negative) parts.Power = -parts.Power;
  }
  if (p != end) return read;
  read.Kind = ValueCellKind::Number;
  read.Number = parts;
  return read;
}

}  // namespace rowlink
