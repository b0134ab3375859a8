#include "engine/huge_pages.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/mman.h>
#endif

#include <new>
#include <utility>

namespace rowlink {
namespace {

void Release(char* data, size_t size) {
#ifdef _WIN32
  (void)size;
  ::VirtualFree(data, 0, MEM_RELEASE);
#else
  ::munmap(data, size);
#endif
}

}  // namespace

HugeBlock::HugeBlock(size_t size) : size_(size) {
  if (size == 0) return;
#ifdef _WIN32
  // Large pages need a privilege that users lack; ordinary pages, zeroed
  // by the system, do the same work.
  void* block = ::VirtualAlloc(nullptr, size, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
  if (block == nullptr) throw std::bad_alloc();
#else
  void* block = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (block == MAP_FAILED) throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
  // Only a hint: without huge pages the block works the same, just slower.
  if (size >= (2u << 20)) ::madvise(block, size, MADV_HUGEPAGE);
#endif
#endif
  data_ = static_cast<char*>(block);
}

HugeBlock::HugeBlock(HugeBlock&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}

HugeBlock& HugeBlock::operator=(HugeBlock&& other) noexcept {
  if (this != &other) {
    if (data_ != nullptr) Release(data_, size_);
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
  }
  return *this;
}

HugeBlock::~HugeBlock() {
  if (data_ != nullptr) Release(data_, size_);
}

}  // namespace rowlink
