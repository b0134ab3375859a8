/*
 * Counts the processors in this process's affinity mask where CPU_COUNT is defined, otherwise the
 * online processors from sysconf, and never answers below 1.
 */
#include "engine/system/processors.h"

#include <sched.h>
#include <unistd.h>

namespace rowlink {

int AvailableProcessors() {
#ifdef CPU_COUNT
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    const int count = CPU_COUNT(&set);
    if (count > 0) return count;
  }
#endif
  const long online = sysconf(_SC_NPROCESSORS_ONLN);
  return online > 0 ? static_cast<int>(online) : 1;
}

}  // namespace rowlink
