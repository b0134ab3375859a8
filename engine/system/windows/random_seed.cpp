// rand_s of msvcrt.dll, the C run-time that every Windows since Vista has:
// it asks the system's random source (RtlGenRandom) for its numbers. The
// program's other choices would load a DLL of their own (bcrypt.dll,
// advapi32.dll's CryptGenRandom), which it does not; rand_s is looked up in
// msvcrt.dll, which the program loads anyway.
#define _CRT_RAND_S
#include <stdlib.h>

#include <windows.h>

#include "engine/system/random_seed.h"

namespace rowlink {

uint64_t RandomSeed() {
  unsigned int low = 0, high = 0;
  if (rand_s(&low) == 0 && rand_s(&high) == 0) return static_cast<uint64_t>(high) << 32 | low;
  // No rand_s: the clock, the process and the address of the stack, which
  // varies between runs.
  LARGE_INTEGER now{};
  QueryPerformanceCounter(&now);
  const uint64_t parts[] = {static_cast<uint64_t>(now.QuadPart), GetTickCount64(),
                            GetCurrentProcessId(), GetCurrentThreadId(),
                            static_cast<uint64_t>(reinterpret_cast<uintptr_t>(&low))};
  uint64_t seed = 0;
  for (const uint64_t part : parts) {
    seed = (seed ^ part) * 0x9e3779b97f4a7c15ull;
    seed ^= seed >> 32;
  }
  return seed;
}

}  // namespace rowlink
