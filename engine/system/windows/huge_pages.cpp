// Large blocks on Windows. Large pages need a privilege that users lack;
// ordinary pages, zeroed by the system, do the same work.
#include <windows.h>

#include <new>

#include "engine/system/huge_pages.h"

namespace rowlink {

char* HugeBlock::Allocate(size_t size) {
  void* block = ::VirtualAlloc(nullptr, size, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
  if (block == nullptr) throw std::bad_alloc();
  return static_cast<char*>(block);
}

void HugeBlock::Free(char* data, size_t) noexcept { ::VirtualFree(data, 0, MEM_RELEASE); }

}  // namespace rowlink
