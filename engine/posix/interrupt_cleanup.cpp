// The interrupt clean-up on POSIX systems: handlers for the signals that
// end a program from outside.
#include "engine/interrupt_cleanup.h"

#include <signal.h>
#include <unistd.h>

namespace rowlink {
namespace {

// Only async-signal-safe calls here.
void Unlink(const char* path) { ::unlink(path); }

void RemoveRegisteredFiles(int signal_number) {
  ForEachFileRegisteredForInterrupt(Unlink);
  // The handler was reset to the default on entry, so this ends the process
  // once the handler returns, with the status the signal gives.
  ::raise(signal_number);
}

}  // namespace

void RemoveFilesRegisteredForInterrupt() noexcept { ForEachFileRegisteredForInterrupt(Unlink); }

void InstallInterruptCleanup() {
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    struct sigaction old_action;
    if (::sigaction(signal_number, nullptr, &old_action) != 0) continue;
    if (old_action.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = RemoveRegisteredFiles;
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal_number, &action, nullptr);
  }
}

}  // namespace rowlink
