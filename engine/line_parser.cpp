#include "engine/line_parser.h"

#include <algorithm>

#include "engine/text.h"

namespace rowlink {
namespace {

std::string_view View(std::span<const char> bytes) { return {bytes.data(), bytes.size()}; }

int32_t HighestColumn(const ConversionSettings& s) {
  int32_t highest = std::max(s.FirstColumn, s.SecondColumn);
  if (s.ValueKind == ValueKind::FromColumn) highest = std::max(highest, s.ValueColumn);
  return std::max({highest, s.Info1Column, s.Info2Column});
}

}  // namespace

std::string_view UnknownFirst(const ConversionSettings& s) {
  return s.TwoMode ? "***UNKNOWN1***" : "***UNKNOWN***";
}
std::string_view UnknownSecond(const ConversionSettings& s) {
  return s.TwoMode ? "***UNKNOWN2***" : "***UNKNOWN***";
}

LineParser::LineParser(const ConversionSettings& settings)
    : s_(settings), highest_column_(HighestColumn(settings)) {}

void LineParser::Parse(std::span<char> line, bool may_hold_quotes, ParsedBatch& batch) {
  ParsedLine& out = batch.Lines.emplace_back();
  // A blank line writes nothing, but its row number stays counted. The
  // test comes before the quotes go: a line of quotes is not blank.
  out.Blank = IsBlank(View(line));
  if (out.Blank) return;
  if (may_hold_quotes) line = StripQuotes(line);
  SplitLine(View(line), s_.Separator, fields_, highest_column_);
  auto piece = [&batch](std::string_view field) {
    // An empty field may view no bytes at all.
    if (field.empty()) return Piece{0, 0};
    return Piece{static_cast<uint32_t>(field.data() - batch.Base),
                 static_cast<uint32_t>(field.size())};
  };
  const std::string_view first = fields_.Field(s_.FirstColumn);
  const std::string_view second = fields_.Field(s_.SecondColumn);
  out.First = piece(first);
  out.Second = piece(second);
  out.FirstEmpty = first.empty();
  out.SecondEmpty = second.empty();
  if (s_.ValueKind == ValueKind::FromColumn) out.Value = piece(fields_.Field(s_.ValueColumn));
  out.Info1 = piece(fields_.Field(s_.Info1Column));
  out.Info2 = piece(fields_.Field(s_.Info2Column));
  out.FirstName = batch.Names.Add(out.FirstEmpty ? UnknownFirst(s_) : first);
  out.SecondName = batch.Names.Add(out.SecondEmpty ? UnknownSecond(s_) : second);
}

}  // namespace rowlink
