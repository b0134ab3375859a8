// Large zero-filled memory blocks for the vertex registry, backed by huge
// pages where the system offers them: a registry of millions of names is
// read at random, and with ordinary pages almost every lookup also misses
// the processor's address cache.
#pragma once

#include <cstddef>

namespace rowlink {

// Owns `size` zero-filled bytes, released when the object goes. Move-only.
class HugeBlock {
 public:
  HugeBlock() = default;
  explicit HugeBlock(size_t size);
  HugeBlock(HugeBlock&& other) noexcept;
  HugeBlock& operator=(HugeBlock&& other) noexcept;
  HugeBlock(const HugeBlock&) = delete;
  HugeBlock& operator=(const HugeBlock&) = delete;
  ~HugeBlock();

  char* Data() const { return data_; }
  size_t Size() const { return size_; }

 private:
  // Each system's huge_pages.cpp (engine/system/posix/, engine/system/windows/): `size`
  // zero-filled bytes, which Free gives back. Allocate throws
  // std::bad_alloc when the system has no memory to give.
  static char* Allocate(size_t size);
  static void Free(char* data, size_t size) noexcept;

  char* data_ = nullptr;
  size_t size_ = 0;
};

}  // namespace rowlink
