// The spreadsheet CSV reading: what its record reader
// (engine/reading/csv_record_reader.h) and its splitter (engine/reading/csv_splitter.h)
// share, so that both find the same cells in the same bytes.
//
// A cell that starts with a double quote runs to its closing quote and may
// hold the separator, CR, LF and doubled quotes ("" is one "). Anywhere
// else a double quote is an ordinary letter, and so is an apostrophe
// everywhere. Outside quotes LF, CR LF and a lone CR each end a record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/conversion_settings.h"

namespace rowlink {

struct CsvRules {
  // What separates the cells of a record: one byte or several, found whole,
  // from left to right, without overlap, as SplitLine finds it. Empty makes
  // each record one cell. It must be UsableCsvSeparator.
  std::string Separator;
  // Blanks and tabs around each cell are not part of it: they are passed
  // over before an opening quote and after a closing one, and cut from both
  // ends of an unquoted cell. A quoted cell keeps what its quotes hold. A
  // blank or tab that begins a separator stays a separator.
  bool Trim = false;
};

// The rules of the spreadsheet CSV reading that `settings` give.
CsvRules CsvRulesOf(const ConversionSettings& settings);

// False for a separator that holds a double quote, a CR or an LF, which
// this reading gives meanings of their own; such a separator gives cells of
// no use, and the caller should refuse it.
bool UsableCsvSeparator(std::string_view separator);

// The ways a record can break the quoting rule.
enum class CsvQuoteProblem {
  TextAfterClosingQuote,  // `"a"b,c`: neither the separator nor the record's end
  UnclosedQuote,          // the text ends inside a quoted cell
  // The record grows past the longest one a reader takes (kMaxLineBytes)
  // inside a quoted cell: mostly a stray quote, which would make the rest
  // of the file one cell.
  QuotedCellTooLong,
};

// A record that breaks the quoting rule, as the record reader reports it.
struct CsvQuoteFault {
  CsvQuoteProblem Problem;
  // The line of the file, counted from 1 as a text editor counts them (a
  // sep= line and the line breaks inside quoted cells included), on which
  // the faulty cell's opening quote stands.
  int64_t LineNumber;
};

// The message that stops a run at a record that breaks the quoting rule.
std::string QuoteFaultMessage(const CsvQuoteFault& fault);

// The separator that `record`, the first record of a file, sets when it is
// a sep= line as spreadsheets write one: "sep=" (its letters in either
// case) and one character, which is one byte or one well-formed UTF-8
// sequence, and nothing behind it. Nothing for any other record, and for a
// character that is no usable separator (a double quote). The record is
// looked at without quoting rules, as the line holds no quote.
std::optional<std::string> SepLineSeparator(std::string_view record);

// The line breaks in `text`: each LF, and each CR that no LF follows, so
// that CR LF counts once.
int64_t CountLineBreaks(std::string_view text);

// True for the bytes that CsvRules::Trim passes over.
constexpr bool IsBlankOrTab(char c) { return c == ' ' || c == '\t'; }

}  // namespace rowlink
