// Removing the half-written network file when the program is interrupted.
//
// Work files have no name and vanish by themselves however the process ends;
// the new network file needs a name until it is moved into place, so the
// program removes it when a signal ends it.
#pragma once

#include <string>

namespace rowlink {

// Makes SIGINT, SIGTERM, SIGHUP and SIGQUIT remove every registered file
// before the process ends as the signal says. A signal that the process was
// started to ignore stays ignored. On Windows the same is done for Ctrl+C,
// Ctrl+Break and the closing of the console. Call once, at the program's start.
void InstallInterruptCleanup();

// Removes every registered file now; the handlers call this. The process
// may still hold the files open: on Windows they were created so that they
// can be removed then, and they go when the last handle closes.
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

}  // namespace rowlink
