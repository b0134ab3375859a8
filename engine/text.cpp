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
  char digits[20];
  int count = 0;
  do {
    digits[count++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  while (count > 0) *out++ = digits[--count];
  return out;
}

std::string DecimalText(int64_t value) {
  char buffer[24];
  return std::string(buffer, FormatDecimal(value, buffer));
}

}  // namespace rowlink
