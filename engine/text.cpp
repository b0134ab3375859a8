#include "engine/text.h"

#include <cstring>

namespace rowlink {

std::string_view Trimmed(std::string_view text) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && IsTrimmedByte(static_cast<unsigned char>(text[begin]))) ++begin;
  while (end > begin && IsTrimmedByte(static_cast<unsigned char>(text[end - 1]))) --end;
  return text.substr(begin, end - begin);
}

bool IsBlank(std::string_view text) {
  for (char c : text) {
    if (!IsTrimmedByte(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

char* FormatDecimal(int64_t value, char* out) {
  // Work on the magnitude as unsigned so that the most negative value has one.
  uint64_t magnitude = static_cast<uint64_t>(value);
  if (value < 0) {
    *out++ = '-';
    magnitude = 0 - magnitude;
  }
  // Two digits per division, written from the end: vertex numbers are
  // written twice per tie.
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
  while (magnitude >= 100) {
    const size_t pair = static_cast<size_t>(magnitude % 100) * 2;
    magnitude /= 100;
    *--p = kPairs[pair + 1];
    *--p = kPairs[pair];
  }
  if (magnitude >= 10) {
    const size_t pair = static_cast<size_t>(magnitude) * 2;
    *--p = kPairs[pair + 1];
    *--p = kPairs[pair];
  } else {
    *--p = static_cast<char>('0' + magnitude);
  }
  return end;
}

std::string DecimalText(int64_t value) {
  char buffer[24];
  return std::string(buffer, FormatDecimal(value, buffer));
}

}  // namespace rowlink
