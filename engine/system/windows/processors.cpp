/*
 * Counts the processors this process may use as the set bits of its affinity mask, and gives one
 * when the call fails or the mask is empty.
 */
#include "engine/system/processors.h"

#include <windows.h>

#include <bit>
#include <cstdint>

namespace rowlink {

int AvailableProcessors() {
  DWORD_PTR process_mask = 0;
  DWORD_PTR system_mask = 0;
  if (GetProcessAffinityMask(GetCurrentProcess(), &process_mask, &system_mask) &&
      process_mask != 0) {
    return std::popcount(static_cast<uintptr_t>(process_mask));
  }
  return 1;
}

}  // namespace rowlink
