// How many processors the program may run on.
#pragma once

namespace rowlink {

// The processors this process may use now, at least 1: those of its
// affinity mask, so a program started on one processor (taskset, start
// /affinity) counts one whatever the machine has. Each system's
// processors.cpp (engine/system/posix/, engine/system/windows/) defines it.
int AvailableProcessors();

}  // namespace rowlink
