/*
 * Turns a vertex table's cells into partitions and vectors: PartitionsOf and VectorsOf make one
 * object per settings column, the first mode's and then, in a 2-mode run only, the second's.
 * AddVertex is then called once per listed vertex in row order, so that entry k - 1 belongs to
 * vertex k.
 */
#include "engine/registry/vertex_partitions.h"

#include "engine/reading/value_cell.h"
#include "engine/text.h"

namespace rowlink {

void VertexPartition::AddVertex(std::string_view cell) {
  if (cell.empty()) {
    ++EmptyCells;
    Classes.push_back(0);
    return;
  }
  key_.assign(cell);
  // Folding a copy in the reused key_ puts texts that differ only in the case of a to z into one
  // class, while Texts keeps the first row's spelling.
  for (char& c : key_) c = static_cast<char>(FoldByte(static_cast<unsigned char>(c)));
  // A new text gets Texts.size() + 1, so classes run 1, 2, ... and 0 stays free for empty cells.
  const auto [at, is_new] = classes_.try_emplace(key_, static_cast<uint32_t>(Texts.size() + 1));
  if (is_new) Texts.emplace_back(cell);
  Classes.push_back(at->second);
}

bool VertexVector::AddVertex(std::string_view cell, bool commas) {
  const ValueCell value =
      ReadValueCell(cell, commas ? DecimalMarks::PointOrComma : DecimalMarks::Point);
  if (value.Kind == ValueCellKind::NoNumber) return false;
  if (value.Kind == ValueCellKind::Empty) {
    ++EmptyCells;
    values_ += '0';
    ends_.push_back(values_.size());
    return true;
  }
  const NumberParts& n = value.Number;
  // Bounding the power first keeps the zeros that are inserted or appended below at most
  // kMaxShift.
  if (n.Power > kMaxShift || n.Power < -kMaxShift) return false;
  // The digits with the point moved by the power, leading and trailing
  // zeros of no meaning left out.
  std::string digits(n.Whole);
  digits += n.Fraction;
  int64_t point = static_cast<int64_t>(n.Whole.size()) + n.Power;
  size_t lead = 0;
  // Example: Whole "0", Fraction "0125", Power 2 gives digits "00125" with point 3; two leading
  // zeros go, leaving "125" with point 1, which is written as "1.25".
  while (lead < digits.size() && digits[lead] == '0' && point > 0) {
    ++lead;
    --point;
  }
  digits.erase(0, lead);
  // Example: digits "5" with point -2 become "005" with point 0, written as "0.005".
  if (point < 0) {
    digits.insert(0, static_cast<size_t>(-point), '0');
    point = 0;
  }
  if (static_cast<int64_t>(digits.size()) < point) {
    digits.append(static_cast<size_t>(point) - digits.size(), '0');
  }
  std::string whole = digits.substr(0, static_cast<size_t>(point));
  std::string fraction = digits.substr(static_cast<size_t>(point));
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  if (whole.empty()) whole = "0";
  // A negative zero is written as "0", without a sign.
  const bool zero = whole == "0" && fraction.empty();
  if (n.Negative && !zero) values_ += '-';
  values_ += whole;
  if (!fraction.empty()) values_ += '.' + fraction;
  ends_.push_back(values_.size());
  return true;
}

std::vector<VertexVector> VectorsOf(const ConversionSettings& settings) {
  std::vector<VertexVector> vectors;
  for (const int32_t column : settings.VectorColumns) vectors.emplace_back(0, column);
  if (settings.TwoMode) {
    for (const int32_t column : settings.VectorColumns2) vectors.emplace_back(1, column);
  }
  return vectors;
}

std::vector<VertexPartition> PartitionsOf(const ConversionSettings& settings) {
  std::vector<VertexPartition> partitions;
  for (const int32_t column : settings.PartitionColumns) {
    partitions.emplace_back(0, column);
  }
  if (settings.TwoMode) {
    for (const int32_t column : settings.PartitionColumns2) {
      partitions.emplace_back(1, column);
    }
  }
  return partitions;
}

}  // namespace rowlink
