/*
 * Trims a cell's blanks and tabs, and turns a numeric cell's decimal comma into a point in place.
 */
#include "engine/reading/cell_rules.h"

#include "engine/reading/csv_format.h"
#include "engine/reading/value_cell.h"

namespace rowlink {

std::string_view TrimBlanksAndTabs(std::string_view cell) {
  size_t begin = 0;
  size_t end = cell.size();
  while (begin < end && IsBlankOrTab(cell[begin])) ++begin;
  while (end > begin && IsBlankOrTab(cell[end - 1])) --end;
  return cell.substr(begin, end - begin);
}

std::optional<std::span<char>> NumberWithPoint(std::span<char> cell) {
  const ValueCell read =
      ReadValueCell(std::string_view(cell.data(), cell.size()), DecimalMarks::PointOrComma);
  if (read.Kind != ValueCellKind::Number) return std::nullopt;
  // read.Text views the cell's own bytes, so its distance from cell.data() places the number
  // within the writable span.
  const std::span<char> number =
      cell.subspan(static_cast<size_t>(read.Text.data() - cell.data()), read.Text.size());
  // The mark stands right behind the whole part's digits, when there is one.
  const size_t whole_end =
      static_cast<size_t>(read.Number.Whole.data() - read.Text.data()) + read.Number.Whole.size();
  // For " 12,5", Text is "12,5" and Whole is "12", so whole_end is 2 and the comma there becomes a
  // point.
  if (whole_end < number.size() && number[whole_end] == ',') number[whole_end] = '.';
  return number;
}

}  // namespace rowlink
