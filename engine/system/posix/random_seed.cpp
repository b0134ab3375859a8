#include "engine/system/random_seed.h"

#include <sys/random.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

namespace rowlink {

uint64_t RandomSeed() {
  uint64_t seed = 0;
  // The system's pool once it is ready; GRND_NONBLOCK, so that a run early
  // in a boot does not wait for it.
  for (;;) {
    const ssize_t got = ::getrandom(&seed, sizeof seed, GRND_NONBLOCK);
    if (got == static_cast<ssize_t>(sizeof seed)) return seed;
    if (got < 0 && errno == EINTR) continue;
    break;
  }
  // No pool (ENOSYS before Linux 3.17, EAGAIN early in a boot): the clock,
  // the process and the address of the stack, which varies between runs.
  struct timespec now {};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  const uint64_t parts[] = {static_cast<uint64_t>(now.tv_sec), static_cast<uint64_t>(now.tv_nsec),
                            static_cast<uint64_t>(::getpid()),
                            static_cast<uint64_t>(reinterpret_cast<uintptr_t>(&seed))};
  for (const uint64_t part : parts) {
    seed = (seed ^ part) * 0x9e3779b97f4a7c15ull;
    seed ^= seed >> 32;
  }
  return seed;
}

}  // namespace rowlink
