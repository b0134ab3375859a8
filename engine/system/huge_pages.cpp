/*
 * Keeps one block from the system's Allocate and hands it back through Free. A move passes the
 * pointer and size on and leaves the source empty, so only one object frees each block.
 */
#include "engine/system/huge_pages.h"

#include <utility>

namespace rowlink {

HugeBlock::HugeBlock(size_t size) : size_(size) {
  // A zero size allocates nothing and leaves data_ null, so the destructor then frees nothing.
  if (size != 0) data_ = Allocate(size);
}

HugeBlock::HugeBlock(HugeBlock&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}

HugeBlock& HugeBlock::operator=(HugeBlock&& other) noexcept {
  if (this != &other) {
    if (data_ != nullptr) Free(data_, size_);
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
  }
  return *this;
}

HugeBlock::~HugeBlock() {
  if (data_ != nullptr) Free(data_, size_);
}

}  // namespace rowlink
