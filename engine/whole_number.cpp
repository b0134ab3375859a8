#include "engine/whole_number.h"

#include <algorithm>
#include <string>

#include "engine/messages.h"
#include "engine/system/errors.h"

namespace rowlink {
namespace {

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Accumulates the digits of `digits` in `base`; fails on an empty text, a
// non-digit or a magnitude above `limit`.
std::optional<int64_t> Magnitude(std::string_view digits, int base, int64_t limit) {
  if (digits.empty()) return std::nullopt;
  int64_t value = 0;
  for (char c : digits) {
    const int digit = HexDigitValue(c);
    if (digit < 0 || digit >= base) return std::nullopt;
    value = value * base + digit;
    if (value > limit) return std::nullopt;
  }
  return value;
}

}  // namespace

std::optional<int32_t> ParseWholeNumber(std::string_view text) {
  size_t start = 0;
  while (start < text.size() && text[start] == ' ') ++start;
  text.remove_prefix(start);

  constexpr int64_t kMax = INT32_MAX;
  if (!text.empty() && (text[0] == '$' || text[0] == 'x' || text[0] == 'X')) {
    auto value = Magnitude(text.substr(1), 16, kMax);
    if (!value) return std::nullopt;
    return static_cast<int32_t>(*value);
  }
  if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    auto value = Magnitude(text.substr(2), 16, kMax);
    if (!value) return std::nullopt;
    return static_cast<int32_t>(*value);
  }
  bool negative = false;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  auto value = Magnitude(text, 10, negative ? kMax + 1 : kMax);
  if (!value) return std::nullopt;
  return static_cast<int32_t>(negative ? -*value : *value);
}

bool HasWholeNumberForm(std::string_view text) {
  text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
  // The digits behind a prefix of `size` bytes, in `base`.
  const auto digits_behind = [&text](size_t size, int base) {
    const std::string_view digits = text.substr(size);
    return !digits.empty() && std::ranges::all_of(digits, [base](char c) {
      const int digit = HexDigitValue(c);
      return digit >= 0 && digit < base;
    });
  };
  if (text.starts_with('$') || text.starts_with('x') || text.starts_with('X')) {
    return digits_behind(1, 16);
  }
  if (text.starts_with("0x") || text.starts_with("0X")) return digits_behind(2, 16);
  return digits_behind(text.starts_with('+') || text.starts_with('-') ? 1 : 0, 10);
}

int32_t StrToInt(std::string_view text) {
  if (auto value = ParseWholeNumber(text)) return *value;
  throw EConvertError(messages::Fill(messages::kNotAWholeNumber, {text}));
}

}  // namespace rowlink
