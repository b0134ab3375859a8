/*
 * Trims cells, checks and normalizes numbers, and rewrites names in place so that the network file
 * can hold them; each function works only on the bytes it is given.
 */
#include "engine/cell_rules.h"

#include "engine/csv_format.h"

namespace rowlink {
namespace {

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

const char* SkipDigits(const char* p, const char* end) {
  while (p != end && IsDigit(*p)) ++p;
  return p;
}

}  // namespace

std::string_view TrimBlanksAndTabs(std::string_view cell) {
  size_t begin = 0;
  size_t end = cell.size();
  while (begin < end && IsBlankOrTab(cell[begin])) ++begin;
  while (end > begin && IsBlankOrTab(cell[end - 1])) --end;
  return cell.substr(begin, end - begin);
}

// The parse walks once from left to right: sign, whole digits, one optional mark and fraction,
// then an optional exponent.
bool MakeNumberWithPoint(std::span<char> cell) {
  const char* p = cell.data();
  const char* const end = p + cell.size();
  if (p != end && (*p == '+' || *p == '-')) ++p;
  const char* const whole = p;
  p = SkipDigits(p, end);
  bool digits = p != whole;
  char* mark = nullptr;
  // The mark's position is kept but only written once the whole cell has parsed, so a refused cell
  // such as "1,000.5" stays unchanged.
  if (p != end && (*p == '.' || *p == ',')) {
    mark = cell.data() + (p - cell.data());
    const char* const fraction = ++p;
    p = SkipDigits(p, end);
    digits = digits || p != fraction;
  }
  // There must be a digit on at least one side of the mark: "+" and "." alone are refused.
  if (!digits) return false;
  if (p != end && (*p == 'e' || *p == 'E')) {
    ++p;
    if (p != end && (*p == '+' || *p == '-')) ++p;
    const char* const exponent = p;
    p = SkipDigits(p, end);
    // An exponent letter needs at least one digit: "1e" and "1e+" are refused.
    if (p == exponent) return false;
  }
  if (p != end) return false;
  if (mark != nullptr) *mark = '.';
  return true;
}

bool MakeNameWritable(std::span<char>& name) {
  char* const begin = name.data();
  char* const end = begin + name.size();
  // Most names have nothing to change: they are not written over.
  char* const first = FindNameChange(begin, end);
  if (first == end) return false;
  bool changed = false;
  // `out` never gets ahead of `in`, so the name is compacted in place: "a\r\nb" (4 bytes) becomes
  // "a b" (3 bytes).
  char* out = first;
  for (const char* in = first; in != end; ++in) {
    char c = *in;
    switch (c) {
      case '"':
        c = '\'';
        break;
      case '\r':
        if (in + 1 != end && in[1] == '\n') ++in;  // CR LF is one line break
        c = ' ';
        break;
      case '\n':
      case '\t':
        c = ' ';
        break;
      default:
        *out++ = c;
        continue;
    }
    changed = true;
    *out++ = c;
  }
  name = name.first(static_cast<size_t>(out - begin));
  return changed;
}

}  // namespace rowlink
