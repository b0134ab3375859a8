// Byte-level text helpers shared by the engine and its callers.
//
// Rowlink treats every file as a sequence of bytes and never decodes it: one
// byte is one character. This keeps 8-bit files and UTF-8 files intact, and a
// name is written to the network file exactly as it stood in the input.
#pragma once

#include <cstddef>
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

// The most bytes FormatDecimal writes: a sign and 19 digits, or 20 digits.
inline constexpr size_t kMaxDecimalBytes = 20;

// Writes `value` in decimal (with a leading "-" when negative) to `out`, which
// must have room for kMaxDecimalBytes, and returns the end of what it wrote.
// Inline, as it runs twice per tie.
inline char* FormatDecimal(int64_t value, char* out) {
  // Work on the magnitude as unsigned so that the most negative value has one.
  uint64_t magnitude = static_cast<uint64_t>(value);
  if (value < 0) {
    *out++ = '-';
    magnitude = 0 - magnitude;
  }
  // Two digits per division, written from the end.
  static constexpr char kPairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  static constexpr uint64_t kTens[] = {
      10ull, 100ull, 1000ull, 10000ull, 100000ull, 1000000ull, 10000000ull, 100000000ull,
      1000000000ull, 10000000000ull, 100000000000ull, 1000000000000ull, 10000000000000ull,
      100000000000000ull, 1000000000000000ull, 10000000000000000ull, 100000000000000000ull,
      1000000000000000000ull, 10000000000000000000ull};
  int length = 1;
  while (length < 20 && magnitude >= kTens[length - 1]) ++length;
  char* const end = out + length;
  char* p = end;
  while (magnitude > 0xffffffffu) {
    const size_t pair = static_cast<size_t>(magnitude % 100) * 2;
    magnitude /= 100;
    *--p = kPairs[pair + 1];
    *--p = kPairs[pair];
  }
  // Vertex numbers and most values fit in 32 bits, whose division a 32-bit
  // processor has an instruction for.
  auto small = static_cast<uint32_t>(magnitude);
  while (small >= 100) {
    const size_t pair = static_cast<size_t>(small % 100) * 2;
    small /= 100;
    *--p = kPairs[pair + 1];
    *--p = kPairs[pair];
  }
  magnitude = small;
  if (magnitude >= 10) {
    const size_t pair = static_cast<size_t>(magnitude) * 2;
    *--p = kPairs[pair + 1];
    *--p = kPairs[pair];
  } else {
    *--p = static_cast<char>('0' + magnitude);
  }
  return end;
}

// `value` in decimal, as a string.
std::string DecimalText(int64_t value);

// The most characters of a cell that a message shows.
inline constexpr size_t kEchoedCellCharacters = 40;

// How a message shows an empty cell, which would otherwise be nothing
// between the message's blanks.
inline constexpr std::string_view kEmptyCellShown = "(empty)";

// Cell `cell` as a message shows it: kEmptyCellShown when it is empty;
// whole when it has at most kEchoedCellCharacters characters, else its
// first ones and "...". A well-formed UTF-8 sequence is one character and is
// never cut; every other byte is one, as in an 8-bit code page.
std::string EchoedCell(std::string_view cell);

}  // namespace rowlink
