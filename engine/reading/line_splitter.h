// Taking a line apart into its fields.
//
// Quote characters are no quoting mechanism here: StripQuotes deletes them
// before the split, so a separator between quotes still separates and a name
// with an apostrophe loses it. Both callers, the conversion run and the
// column chooser, call StripQuotes first and then SplitLine.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rowlink {

// The most fields a line can give; column numbers run from 0 to MaxFields.
constexpr int32_t MaxFields = 10000;

// The fields of one line, numbered from 1. Field 0, every field above Count()
// and every number outside 1 to MaxFields read as the empty text, so column 0
// always gives an empty cell. The fields view the bytes of the line that was
// split: they stay valid while those bytes stay unchanged.
class FieldTable {
 public:
  FieldTable() : fields_(MaxFields + 1) {}

  std::string_view Field(int32_t number) const {
    return number >= 1 && number <= count_ ? fields_[number] : std::string_view();
  }
  int32_t Count() const { return count_; }

 private:
  friend int32_t SplitLinePortable(std::string_view, std::string_view, FieldTable&, int32_t);
  friend int32_t SplitLineWide(std::string_view, std::string_view, FieldTable&, int32_t);
  friend class CsvFieldWriter;  // SplitCsvRecord's way in (engine/reading/csv_splitter.cpp)
  std::vector<std::string_view> fields_;  // index 0 stays empty
  int32_t count_ = 0;
};

// Removes every double quote (byte 34) and every single quote (byte 39) from
// `line` in place; the other bytes keep their order. Returns the shortened
// line, which starts where `line` starts.
std::span<char> StripQuotes(std::span<char> line);
void StripQuotes(std::string& line);

// Cuts `line` into fields at every occurrence of the whole `separator`,
// searched from left to right without overlap, and stores them in `table` as
// fields 1 to count, replacing what the table held. Returns count:
// - an empty line gives 0 fields;
// - each separator ends one field, so two adjacent separators enclose an
//   empty field and a leading separator gives an empty field 1;
// - a separator at the end gives no empty last field ("a,b," is a and b);
// - an empty separator, or one that does not occur, gives the whole line.
// Fields keep their blanks. At most `limit` fields are stored (and counted);
// the rest of the line is not looked at. `limit` is clamped to 0..MaxFields.
int32_t SplitLine(std::string_view line, std::string_view separator, FieldTable& table,
                  int32_t limit = MaxFields);

// The two ways SplitLine has, which give the same fields: the separator
// searched for eight bytes at a time, on any processor, and 16 at a time
// with the vector instructions of x86 processors (wide_scan.h), which
// SplitLine takes where the processor has them (wide::UsesWideScan).
// SplitLineWide falls back to the portable way where it has not. For the
// tests, which compare them.
int32_t SplitLinePortable(std::string_view line, std::string_view separator, FieldTable& table,
                          int32_t limit = MaxFields);
int32_t SplitLineWide(std::string_view line, std::string_view separator, FieldTable& table,
                      int32_t limit = MaxFields);

}  // namespace rowlink
