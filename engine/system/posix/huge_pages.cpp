// Large blocks on POSIX systems: anonymous mappings, which the system hands
// out zero-filled, with a hint for huge pages where Linux has them.
#include <sys/mman.h>

#include <new>

#include "engine/system/huge_pages.h"

namespace rowlink {

char* HugeBlock::Allocate(size_t size) {
  void* block = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (block == MAP_FAILED) throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
  // Only a hint: without huge pages the block works the same, just slower.
  if (size >= (2u << 20)) ::madvise(block, size, MADV_HUGEPAGE);
#endif
  return static_cast<char*>(block);
}

void HugeBlock::Free(char* data, size_t size) noexcept { ::munmap(data, size); }

}  // namespace rowlink
