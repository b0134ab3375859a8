// Random numbers from the system, for what an input must not be able to
// predict.
#pragma once

#include <cstdint>

namespace rowlink {

// 64 bits from the system's random source, new at every call: getrandom on
// Linux, rand_s of the C run-time on Windows. Should the source fail, the
// bits come from the clock, the process number and where the system placed
// the program's memory, which an input cannot know either. Never fails.
// Each system's random_seed.cpp (engine/system/posix/, engine/system/windows/) defines it.
uint64_t RandomSeed();

}  // namespace rowlink
