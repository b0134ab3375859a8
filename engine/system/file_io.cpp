// The part of the file layer that is the same on every system, written on
// top of each system's calls.
#include <memory>

#include "engine/system/file_io.h"

namespace rowlink {

void CopyBlocks(const FileHandle& from, const std::string& from_path, const FileHandle& to,
                const std::string& to_path, const std::function<void(std::string_view)>& each_block) {
  constexpr size_t kBlock = 1 << 20;
  const std::unique_ptr<char[]> block(new char[kBlock]);
  while (const size_t got = ReadSome(from, from_path, block.get(), kBlock)) {
    if (each_block) each_block(std::string_view(block.get(), got));
    WriteAll(to, to_path, block.get(), got);
  }
}

}  // namespace rowlink
