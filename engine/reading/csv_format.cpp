/*
 * Gives the pieces the CSV reading shares: the separator check, recognising a spreadsheet's sep=
 * line, counting line breaks, the rules taken from the settings and the text of a quoting fault. A
 * sep= line is taken only when its character passes both a local UTF-8 check and
 * UsableCsvSeparator.
 */
#include "engine/reading/csv_format.h"

#include "engine/messages.h"
#include "engine/text.h"

namespace rowlink {

bool UsableCsvSeparator(std::string_view separator) {
  // An empty separator holds none of the three bytes and passes.
  return separator.find_first_of("\"\r\n") == std::string_view::npos;
}

namespace {

// The length of the well-formed UTF-8 sequence that `text` starts with, or
// 0 when it starts with none.
size_t Utf8SequenceLength(std::string_view text) {
  const auto byte = [&text](size_t i) { return static_cast<unsigned char>(text[i]); };
  size_t length;
  unsigned char low = 0x80, high = 0xBF;  // the second byte's range
  const unsigned char lead = byte(0);
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // overlong
    if (lead == 0xED) high = 0x9F;  // a surrogate
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;   // overlong
    if (lead == 0xF4) high = 0x8F;  // above U+10FFFF
  } else {
    return 0;
  }
  // A sequence cut short by the end of `text` counts as none.
  if (text.size() < length) return 0;
  if (byte(1) < low || byte(1) > high) return 0;
  for (size_t i = 2; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
  }
  return length;
}

}  // namespace

std::optional<std::string> SepLineSeparator(std::string_view record) {
  constexpr std::string_view kKey = "sep=";
  // A record of exactly "sep=" has no character behind the key, so it sets nothing.
  if (record.size() <= kKey.size()) return std::nullopt;
  for (size_t i = 0; i < kKey.size(); ++i) {
    if (FoldByte(record[i]) != FoldByte(kKey[i])) return std::nullopt;
  }
  const std::string_view character = record.substr(kKey.size());
  // One byte is one character in every 8-bit code page; several bytes are
  // one character only as one UTF-8 sequence.
  const bool one_character =
      character.size() == 1 || Utf8SequenceLength(character) == character.size();
  if (!one_character || !UsableCsvSeparator(character)) return std::nullopt;
  return std::string(character);
}

int64_t CountLineBreaks(std::string_view text) {
  int64_t breaks = 0;
  const char* p = text.data();
  const char* const end = p + text.size();
  for (; p != end; ++p) {
    // In "a\r\nb\rc\n" the CR before the LF is passed over, leaving LF, CR and LF: three breaks.
    if (*p == '\n' || (*p == '\r' && (p + 1 == end || p[1] != '\n'))) ++breaks;
  }
  return breaks;
}

CsvRules CsvRulesOf(const ConversionSettings& settings) {
  return CsvRules{settings.Separator, settings.TrimCells};
}

std::string QuoteFaultMessage(const CsvQuoteFault& fault) {
  std::string_view text;
  switch (fault.Problem) {
    case CsvQuoteProblem::UnclosedQuote:
      text = messages::kUnclosedQuote;
      break;
    case CsvQuoteProblem::TextAfterClosingQuote:
      text = messages::kTextAfterClosingQuote;
      break;
    case CsvQuoteProblem::QuotedCellTooLong:
      text = messages::kQuotedCellTooLong;
      break;
  }
  // The fault's line number, written as decimal text, fills the message's placeholder.
  return messages::Fill(text, {DecimalText(fault.LineNumber)});
}

}  // namespace rowlink
