#include "engine/reading/csv_splitter.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "engine/reading/byte_search.h"
#include "engine/reading/cell_rules.h"

namespace rowlink {

// Fills a FieldTable cell by cell, as SplitCsvRecord finds the cells.
class CsvFieldWriter {
 public:
  explicit CsvFieldWriter(FieldTable& table) : table_(table) { table_.count_ = 0; }
  void Add(std::string_view cell) { table_.fields_[++table_.count_] = cell; }
  int32_t Count() const { return table_.count_; }
  // The line breaks in the cells stored so far. Unquoting removes quotes
  // only, and no separator holds a CR or an LF, so these are the line breaks
  // of the record's bytes that the cells came from.
  int64_t LineBreaks() const {
    int64_t breaks = 0;
    for (int32_t n = 1; n <= table_.count_; ++n) breaks += CountLineBreaks(table_.fields_[n]);
    return breaks;
  }

 private:
  FieldTable& table_;
};

namespace {

std::string_view WithoutTrailingBlanks(const char* begin, const char* end) {
  while (end != begin && IsBlankOrTab(end[-1])) --end;
  return {begin, static_cast<size_t>(end - begin)};
}

}  // namespace

CsvSplit SplitCsvRecord(std::span<char> record, const CsvRules& rules, FieldTable& table,
                        int32_t limit) {
  limit = std::clamp(limit, int32_t{0}, MaxFields);
  CsvSplit split;
  char* p = record.data();
  char* const end = p + record.size();
  // Most records hold no quote, and then their cells are SplitLine's. The
  // search for one tells, too, whether MakeNameWritable has anything to do.
  if (!rules.Trim) {
    char* const change = FindNameChange(p, end);
    if (change == end || FindByte(change, end, '"') == end) {
      split.Count = SplitLine({p, record.size()}, rules.Separator, table, limit);
      split.NamesWritable = change == end;
      return split;
    }
  }
  CsvFieldWriter cells(table);
  const std::string_view separator = rules.Separator;
  const auto separator_at = [&](const char* at) {
    return !separator.empty() && static_cast<size_t>(end - at) >= separator.size() &&
           std::memcmp(at, separator.data(), separator.size()) == 0;
  };
  const auto next_separator = [&](char* from) -> char* {
    if (separator.empty()) return end;
    if (separator.size() == 1) return FindByte(from, end, separator[0]);
    const size_t hit = std::string_view(from, end - from).find(separator);
    return hit == std::string_view::npos ? end : from + hit;
  };
  const auto skip_blanks = [&](char* from) {
    while (from != end && IsBlankOrTab(*from) && !separator_at(from)) ++from;
    return from;
  };
  const auto fail = [&](CsvQuoteProblem problem, const char* quote) {
    split.Fault = CsvCellFault{problem, static_cast<size_t>(quote - record.data()),
                               cells.LineBreaks()};
    split.Count = cells.Count();
    return split;
  };
  while (p != end && cells.Count() < limit) {
    if (rules.Trim) p = skip_blanks(p);
    if (p == end || *p != '"') {
      char* const hit = next_separator(p);
      cells.Add(rules.Trim ? WithoutTrailingBlanks(p, hit) : std::string_view(p, hit - p));
      p = hit == end ? end : hit + separator.size();
      continue;
    }
    // A quoted cell: its text moves up over the quotes that go, so that it
    // starts right behind the opening quote.
    char* const quote = p;
    char* out = quote + 1;
    char* in = quote + 1;
    for (;;) {
      char* const closing = static_cast<char*>(std::memchr(in, '"', end - in));
      if (closing == nullptr) return fail(CsvQuoteProblem::UnclosedQuote, quote);
      if (out != in) std::memmove(out, in, closing - in);
      out += closing - in;
      in = closing + 1;
      if (in == end || *in != '"') break;
      *out++ = '"';  // a doubled quote
      ++in;
    }
    p = rules.Trim ? skip_blanks(in) : in;
    if (p != end && !separator_at(p)) return fail(CsvQuoteProblem::TextAfterClosingQuote, quote);
    cells.Add(std::string_view(quote + 1, out - (quote + 1)));
    if (p != end) p += separator.size();
  }
  split.Count = cells.Count();
  return split;
}

bool HoldsOnlyEmptyCells(std::string_view record, const CsvRules& rules) {
  const std::string_view separator = rules.Separator;
  const auto separator_at = [&](size_t at) {
    return !separator.empty() && record.substr(at, separator.size()) == separator;
  };
  size_t at = 0;
  const auto skip_blanks = [&] {
    while (rules.Trim && at < record.size() && IsBlankOrTab(record[at]) && !separator_at(at)) ++at;
  };
  for (;;) {
    // A cell: nothing, or "" and not the start of a doubled quote.
    skip_blanks();
    if (record.substr(at, 2) == "\"\"" && record.substr(at + 2, 1) != "\"") {
      at += 2;
      skip_blanks();
    }
    if (at == record.size()) return true;
    if (!separator_at(at)) return false;
    at += separator.size();
  }
}

}  // namespace rowlink
