#include "engine/reading/line_splitter.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "engine/reading/byte_search.h"
#include "engine/reading/wide_scan.h"

namespace rowlink {

std::span<char> StripQuotes(std::span<char> line) {
  char* const begin = line.data();
  char* const end = begin + line.size();
  char* in = begin;
  while (in != end && *in != '"' && *in != '\'') ++in;
  char* out = in;
  for (; in != end; ++in) {
    if (*in != '"' && *in != '\'') *out++ = *in;
  }
  return {begin, out};
}

void StripQuotes(std::string& line) {
  line.resize(StripQuotes(std::span<char>(line.data(), line.size())).size());
}

int32_t SplitLinePortable(std::string_view line, std::string_view separator, FieldTable& table,
                          int32_t limit) {
  limit = std::clamp(limit, int32_t{0}, MaxFields);
  int32_t count = 0;
  const char* rest = line.data();
  const char* const end = rest + line.size();
  if (separator.empty()) {
    if (rest != end && limit > 0) table.fields_[++count] = line;
  } else if (separator.size() == 1) {
    const char byte = separator[0];
    while (rest != end && count < limit) {
      const char* hit = FindByte(rest, end, byte);
      table.fields_[++count] = std::string_view(rest, hit - rest);
      rest = hit == end ? end : hit + 1;
    }
  } else {
    while (rest != end && count < limit) {
      const std::string_view remaining(rest, end - rest);
      const size_t hit = remaining.find(separator);
      if (hit == std::string_view::npos) {
        table.fields_[++count] = remaining;
        rest = end;
      } else {
        table.fields_[++count] = remaining.substr(0, hit);
        rest += hit + separator.size();
      }
    }
  }
  table.count_ = count;
  return count;
}

#if ROWLINK_WIDE_SCAN
namespace {

// The windows of 16 bytes in which the separator's first byte is looked for
// run from the line's start on; the last one ends where the line ends and
// so overlaps the one before it. Each hit is a separator if the rest of the
// separator follows it, and if it does not lie in the separator before.
ROWLINK_SSE2 int32_t SplitWide(std::string_view line, std::string_view separator,
                               std::string_view* fields, int32_t limit) {
  const char* const begin = line.data();
  const size_t size = line.size();
  const size_t separator_size = separator.size();
  const __m128i first_byte = wide::Splat(separator[0]);
  int32_t count = 0;
  size_t start = 0;  // of the current field
  size_t at = 0;     // the next window's first byte
  for (;;) {
    at = std::max(at, start);
    if (at >= size || count >= limit) break;
    const size_t window = at;
    uint32_t hits;
    if (size - at >= 16) {
      hits = wide::Mask16(begin + at, first_byte);
      at += 16;
    } else {
      hits = wide::Mask16(begin + size - 16, first_byte) >> (16 - (size - at));
      at = size;
    }
    while (hits != 0 && count < limit) {
      const size_t hit = window + static_cast<size_t>(std::countr_zero(hits));
      hits &= hits - 1;
      if (hit < start) continue;
      if (separator_size > 1 &&
          (size - hit < separator_size ||
           std::memcmp(begin + hit + 1, separator.data() + 1, separator_size - 1) != 0)) {
        continue;
      }
      fields[++count] = std::string_view(begin + start, hit - start);
      start = hit + separator_size;
    }
  }
  if (start < size && count < limit) fields[++count] = std::string_view(begin + start, size - start);
  return count;
}

}  // namespace
#endif

int32_t SplitLineWide(std::string_view line, std::string_view separator, FieldTable& table,
                      int32_t limit) {
#if ROWLINK_WIDE_SCAN
  // A line shorter than a window is not worth one, and an empty separator
  // splits nothing.
  if (line.size() >= 16 && !separator.empty() && wide::HasWideScan()) {
    limit = std::clamp(limit, int32_t{0}, MaxFields);
    table.count_ = SplitWide(line, separator, table.fields_.data(), limit);
    return table.count_;
  }
#endif
  return SplitLinePortable(line, separator, table, limit);
}

int32_t SplitLine(std::string_view line, std::string_view separator, FieldTable& table,
                  int32_t limit) {
  if (!wide::UsesWideScan()) return SplitLinePortable(line, separator, table, limit);
  return SplitLineWide(line, separator, table, limit);
}

}  // namespace rowlink
