#include "engine/registry/vertex_partitions.h"

#include "engine/text.h"

namespace rowlink {

void VertexPartition::AddVertex(std::string_view cell) {
  if (cell.empty()) {
    ++EmptyCells;
    Classes.push_back(0);
    return;
  }
  key_.assign(cell);
  for (char& c : key_) c = static_cast<char>(FoldByte(static_cast<unsigned char>(c)));
  const auto [at, is_new] = classes_.try_emplace(key_, static_cast<uint32_t>(Texts.size() + 1));
  if (is_new) Texts.emplace_back(cell);
  Classes.push_back(at->second);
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
