#include "engine/output/network_format.h"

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

void TieLine::WriteParts(BufferedWriter& to, std::string_view value, std::string_view info1,
                         std::string_view info2) const {
  if (value_kind_ != ValueKind::NoValue) {
    to.Append(' ');
    to.Append(value);
  }
  if (info1_) {
    to.Append(' ');
    to.Append(prefix1_);
    to.Append(info1);
    to.Append(suffix1_);
  }
  if (info2_) {
    to.Append(' ');
    to.Append(prefix2_);
    to.Append(info2);
    to.Append(suffix2_);
  }
}

}  // namespace rowlink::network_format
