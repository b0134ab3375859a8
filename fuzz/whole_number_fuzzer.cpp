// The whole-number parser on arbitrary texts, against a reference reading
// of the same grammar.
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "engine/whole_number.h"

namespace {

// The grammar the parser is held to: leading blanks, then a hex prefix or a sign (never both),
// then digits only; nullopt where the text falls outside it.
std::optional<int32_t> Reference(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  int base = 10;
  bool negative = false;
  if (text.starts_with("0x") || text.starts_with("0X")) {
    base = 16;
    text.remove_prefix(2);
  } else if (text.starts_with('$') || text.starts_with('x') || text.starts_with('X')) {
    base = 16;
    text.remove_prefix(1);
  } else if (text.starts_with('+') || text.starts_with('-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  for (char c : text) {
    const bool digit = c >= '0' && c <= '9';
    const bool hex = (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    if (!digit && !(base == 16 && hex)) return std::nullopt;
  }
  // Leading zeros do not count towards the range.
  while (text.size() > 1 && text.front() == '0') text.remove_prefix(1);
  // Twelve digits at most keep from_chars within int64_t even in base 16 (below 2^48), so the
  // range test below sees the true value.
  if (text.size() > 12) return std::nullopt;
  int64_t value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value, base);
  if (negative) value = -value;
  // A sign comes only with decimal, so "-2147483648" is kept while "$80000000" (2147483648) is
  // refused.
  if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
  return static_cast<int32_t>(value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // Any difference, in value or in refusing, aborts so the fuzzer keeps that input.
  if (rowlink::ParseWholeNumber(text) != Reference(text)) std::abort();
  return 0;
}
