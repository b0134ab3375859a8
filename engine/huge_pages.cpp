#include "engine/huge_pages.h"

#include <sys/mman.h>

#include <new>
#include <utility>

namespace rowlink {

HugeBlock::HugeBlock(size_t size) : size_(size) {
  if (size == 0) return;
  void* block = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (block == MAP_FAILED) throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
  // Only a hint: without huge pages the block works the same, just slower.
  if (size >= (2u << 20)) ::madvise(block, size, MADV_HUGEPAGE);
#endif
  data_ = static_cast<char*>(block);
}

HugeBlock::HugeBlock(HugeBlock&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}

HugeBlock& HugeBlock::operator=(HugeBlock&& other) noexcept {
  if (this != &other) {
    if (data_ != nullptr) ::munmap(data_, size_);
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
  }
  return *this;
}

HugeBlock::~HugeBlock() {
  if (data_ != nullptr) ::munmap(data_, size_);
}

}  // namespace rowlink
