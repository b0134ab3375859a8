// Removing the half-written network file when the program is interrupted.
//
// Work files and, where the file system allows, the new network file have no
// name and vanish by themselves however the process ends. A network file
// that has a name before it is moved into place (on file systems without
// unnamed files, and in the last moments before the move everywhere) is
// registered here, and the program removes it when a signal ends it.
//
// Threads: registrations may be made and dropped on any thread. The removal
// may run at any moment: on POSIX in a signal handler on whichever thread
// the signal interrupts, on Windows on a thread of the system's own. It only
// ever sees complete paths.
#pragma once

#include <string>

namespace rowlink {

// Makes every signal that would end the process (SIGINT, SIGTERM, SIGHUP,
// SIGQUIT, SIGUSR1, the real-time signals, the faults such as SIGSEGV, ...)
// remove every registered file before the process ends as the signal says.
// SIGPIPE and SIGXFSZ instead let the write that raised them fail (EPIPE,
// EFBIG), so that the run reports a file error. A signal that is not at its
// default action, because the process was started to ignore it or a
// run-time (a sanitizer) handles it, is left as it is. On Windows the same
// is done for Ctrl+C, Ctrl+Break and the closing of the console. Call once,
// at the program's start.
// Each system's interrupt_cleanup.cpp (engine/system/posix/, engine/system/windows/)
// defines it.
void InstallInterruptCleanup();

// Removes every registered file now; the handlers call this. The process
// may still hold the files open: on Windows they were created so that they
// can be removed then, and they go when the last handle closes. Defined by
// each system's interrupt_cleanup.cpp.
void RemoveFilesRegisteredForInterrupt() noexcept;

// Registers `path` for removal on a signal while the object lives. Paths of
// more than 4095 bytes, and more than a few paths at once, go unregistered.
class RemovedOnInterrupt {
 public:
  explicit RemovedOnInterrupt(const std::string& path);
  ~RemovedOnInterrupt();
  RemovedOnInterrupt(const RemovedOnInterrupt&) = delete;
  RemovedOnInterrupt& operator=(const RemovedOnInterrupt&) = delete;

 private:
  int slot_;  // -1: not registered
};

// For the systems' removal: calls `remove` with the path of every registered
// file. It touches nothing but lock-free atomics and the paths, so a signal
// handler may call it, with a `remove` that a signal handler may call.
void ForEachFileRegisteredForInterrupt(void (*remove)(const char* path)) noexcept;

}  // namespace rowlink
