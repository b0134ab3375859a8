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

std::string DecimalText(int64_t value) {
  char buffer[24];
  return std::string(buffer, FormatDecimal(value, buffer));
}

}  // namespace rowlink
