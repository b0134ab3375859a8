#include "engine/text.h"

#include <algorithm>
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

namespace {

// The length of the well-formed UTF-8 sequence of two to four bytes at the
// start of `text`, or 0.
size_t Utf8SequenceAt(std::string_view text) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // the second byte's range
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // not overlong
    if (lead == 0xED) high = 0x9F;  // no surrogate
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;  // up to U+10FFFF
  }
  if (length == 0 || text.size() < length || byte(1) < low || byte(1) > high) return 0;
  for (size_t i = 2; i < length; ++i) {
    if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
  }
  return length;
}

}  // namespace

std::string EchoedCell(std::string_view cell) {
  if (cell.empty()) return std::string(kEmptyCellShown);
  size_t end = 0;
  for (size_t characters = 0; end < cell.size() && characters < kEchoedCellCharacters;
       ++characters) {
    end += std::max<size_t>(1, Utf8SequenceAt(cell.substr(end)));
  }
  if (end == cell.size()) return std::string(cell);
  return std::string(cell.substr(0, end)) + "...";
}

}  // namespace rowlink
