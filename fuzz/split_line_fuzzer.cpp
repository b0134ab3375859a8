// StripQuotes and SplitLine on arbitrary lines and separators, against a
// plain reference splitter; the line split both ways SplitLine has (16
// bytes at a time and the portable eight) must give the very same fields,
// the same bytes of the line.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reading/line_splitter.h"

namespace {

std::vector<std::string> ReferenceSplit(const std::string& line, const std::string& separator) {
  std::vector<std::string> fields;
  size_t start = 0;
  while (start < line.size()) {
    const size_t hit = separator.empty() ? std::string::npos : line.find(separator, start);
    if (hit == std::string::npos) {
      fields.push_back(line.substr(start));
      break;
    }
    fields.push_back(line.substr(start, hit - start));
    start = hit + separator.size();
  }
  return fields;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  // The first byte: the separator's length (0 to 3); the second: the limit.
  const size_t separator_length = data[0] % 4;
  const int32_t limit = data[1] % 8 == 0 ? rowlink::MaxFields : data[1] % 8;
  if (size < 2 + separator_length) return 0;
  const std::string separator(reinterpret_cast<const char*>(data) + 2, separator_length);
  std::string line(reinterpret_cast<const char*>(data) + 2 + separator_length,
                   size - 2 - separator_length);

  std::string stripped;
  for (char c : line) {
    if (c != '"' && c != '\'') stripped += c;
  }
  rowlink::StripQuotes(line);
  if (line != stripped) std::abort();

  rowlink::FieldTable table;
  const int32_t count = rowlink::SplitLine(line, separator, table, limit);
  std::vector<std::string> expected = ReferenceSplit(line, separator);
  if (expected.size() > static_cast<size_t>(limit)) expected.resize(static_cast<size_t>(limit));
  if (count != static_cast<int32_t>(expected.size()) || table.Count() != count) std::abort();
  for (int32_t n = 1; n <= count; ++n) {
    if (table.Field(n) != expected[static_cast<size_t>(n - 1)]) std::abort();
  }
  if (!table.Field(0).empty() || !table.Field(count + 1).empty()) std::abort();

  rowlink::FieldTable portable, wide;
  const int32_t portable_count = rowlink::SplitLinePortable(line, separator, portable, limit);
  if (rowlink::SplitLineWide(line, separator, wide, limit) != portable_count) std::abort();
  if (portable_count != count || wide.Count() != count) std::abort();
  for (int32_t n = 1; n <= count; ++n) {
    if (wide.Field(n).data() != portable.Field(n).data() ||
        wide.Field(n).size() != portable.Field(n).size()) {
      std::abort();
    }
  }
  return 0;
}
