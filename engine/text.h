// Byte-level text helpers shared by the engine and its callers.
//
// Rowlink treats every file as a sequence of bytes and never decodes it: one
// byte is one character. This keeps 8-bit files and UTF-8 files intact, and a
// name is written to the network file exactly as it stood in the input.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace rowlink {

// True for the bytes 0 to 32: control characters and the blank.
constexpr bool IsTrimmedByte(unsigned char c) { return c <= 32; }

// `text` without its leading and trailing bytes of code 0 to 32. The result
// views `text`'s storage.
std::string_view Trimmed(std::string_view text);

// True when `text` holds nothing but bytes of code 0 to 32.
bool IsBlank(std::string_view text);

// Folds the letters a to z to A to Z and leaves every other byte as it is.
constexpr unsigned char FoldByte(unsigned char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 32) : c;
}

// Writes `value` in decimal (with a leading "-" when negative) to `out`, which
// must have room for 20 bytes, and returns the end of what it wrote.
char* FormatDecimal(int64_t value, char* out);

// `value` in decimal, as a string.
std::string DecimalText(int64_t value);

}  // namespace rowlink
