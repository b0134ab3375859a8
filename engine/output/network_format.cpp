/*
 * Writes the network file's header, its tie section and tie lines, and the partition, class and
 * legend files, through a BufferedWriter. TieLine keeps the settings' value kind, info flags and
 * prefix and suffix views. Each of its Length methods counts exactly the bytes that the matching
 * Write method appends, so a record's length can be written before its tail.
 */
#include "engine/output/network_format.h"

#include <algorithm>

namespace rowlink::network_format {

void WriteHeader(BufferedWriter& to, int32_t vertices, bool with_first_mode, int32_t first_mode) {
  to.Append("*Vertices ");
  to.AppendDecimal(vertices);
  if (with_first_mode) {
    to.Append(' ');
    to.AppendDecimal(first_mode);
  }
  to.EndLine();
}

void WritePartition(BufferedWriter& to, int32_t first_mode, int32_t second_mode) {
  // A partition file's header never carries the first mode's count.
  WriteHeader(to, first_mode + second_mode, false, 0);
  for (int32_t n = 0; n < first_mode; ++n) {
    to.Append('1');
    to.EndLine();
  }
  for (int32_t n = 0; n < second_mode; ++n) {
    to.Append('2');
    to.EndLine();
  }
}

void WriteClasses(BufferedWriter& to, int32_t vertices, int32_t first,
                  std::span<const uint32_t> classes) {
  WriteHeader(to, vertices, false, 0);
  const int64_t end = std::min<int64_t>(int64_t{first} + static_cast<int64_t>(classes.size()),
                                        vertices);
  for (int64_t n = 0; n < vertices; ++n) {
    to.AppendDecimal(n >= first && n < end ? classes[static_cast<size_t>(n - first)] : 0);
    to.EndLine();
  }
}

void WriteLegend(BufferedWriter& to, std::span<const std::string> texts) {
  to.Append("code,text");
  to.EndLine();
  for (size_t c = 0; c < texts.size(); ++c) {
    to.AppendDecimal(static_cast<int64_t>(c + 1));
    to.Append(',');
    const std::string_view text = texts[c];
    // A text is quoted only when it holds a comma, a quote, a CR or an LF. The text a"b is written
    // as "a""b".
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
      to.Append(text);
    } else {
      to.Append('"');
      for (const char byte : text) {
        if (byte == '"') to.Append('"');
        to.Append(byte);
      }
      to.Append('"');
    }
    to.EndLine();
  }
}

void WriteTieSection(BufferedWriter& to, bool undirected) {
  to.Append(undirected ? "*Edges" : "*Arcs");
  to.EndLine();
}

TieLine::TieLine(const ConversionSettings& settings)
    : value_kind_(settings.ValueKind),
      info1_(settings.Info1Column > 0),
      info2_(settings.Info2Column > 0),
      prefix1_(settings.Info1Prefix),
      suffix1_(settings.Info1Suffix),
      prefix2_(settings.Info2Prefix),
      suffix2_(settings.Info2Suffix) {}

size_t TieLine::TailLength(const TieCells& cells) const {
  // The count includes the value's leading blank. An empty cell in a value column gives " 0",
  // which is 2 bytes.
  const size_t value = value_kind_ == ValueKind::NoValue ? 0 : 1 + ValueOf(cells.Value).size();
  return value + InfoLength(cells);
}

void TieLine::WriteTail(BufferedWriter& to, const TieCells& cells) const {
  if (value_kind_ != ValueKind::NoValue) {
    // Read before the first byte is stored, which might alias the settings.
    const std::string_view value = ValueOf(cells.Value);
    to.Append(' ');
    to.Append(value);
  }
  WriteInfo(to, cells);
}

size_t TieLine::InfoLength(const TieCells& cells) const {
  size_t length = 0;
  // Each part's count includes the blank that WriteInfo puts before it.
  if (info1_) length += 1 + prefix1_.size() + cells.Info1.size() + suffix1_.size();
  if (info2_) length += 1 + prefix2_.size() + cells.Info2.size() + suffix2_.size();
  return length;
}

void TieLine::WriteInfo(BufferedWriter& to, const TieCells& cells) const {
  if (info1_) {
    to.Append(' ');
    to.Append(prefix1_);
    to.Append(cells.Info1);
    to.Append(suffix1_);
  }
  if (info2_) {
    to.Append(' ');
    to.Append(prefix2_);
    to.Append(cells.Info2);
    to.Append(suffix2_);
  }
}

}  // namespace rowlink::network_format
