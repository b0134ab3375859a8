/*
 * Removes quote bytes from a line in place, and cuts a line into fields at a separator. The fields
 * are stored as views into the caller's FieldTable.
 */
#include "engine/line_splitter.h"

#include <algorithm>
#include <cstring>

#include "engine/byte_search.h"

namespace rowlink {

std::span<char> StripQuotes(std::span<char> line) {
  char* const begin = line.data();
  char* const end = begin + line.size();
  // Bytes before the first quote are already where they belong, so compacting starts at that
  // quote.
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

int32_t SplitLine(std::string_view line, std::string_view separator, FieldTable& table,
                  int32_t limit) {
  // A limit of 0 or less stores no fields.
  limit = std::clamp(limit, int32_t{0}, MaxFields);
  int32_t count = 0;
  const char* rest = line.data();
  const char* const end = rest + line.size();
  if (separator.empty()) {
    // Fields are stored from index 1 on. An empty line gives 0 fields.
    if (rest != end && limit > 0) table.fields_[++count] = line;
  } else if (separator.size() == 1) {
    const char byte = separator[0];
    // A trailing separator adds no empty field: "a,b," gives 2 fields and "a,,b" gives 3. After
    // `limit` fields the rest of the line is not stored: limit 2 on "a,b,c" keeps "a" and "b".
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

}  // namespace rowlink
