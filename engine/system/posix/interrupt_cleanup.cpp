// The interrupt clean-up on POSIX systems: a handler for every signal that
// would end the program, so that none of them leaves a half-written network
// file behind.
#include "engine/system/interrupt_cleanup.h"

#include <signal.h>
#include <unistd.h>

namespace rowlink {
namespace {

// Only async-signal-safe calls here.
void Unlink(const char* path) { ::unlink(path); }

void RemoveRegisteredFiles(int signal_number) {
  ForEachFileRegisteredForInterrupt(Unlink);
  // The handler was reset to the default on entry and the signal is blocked
  // while it runs, so this ends the process once the handler returns, with
  // the status (and, for a fault, the core file) the signal gives.
  ::raise(signal_number);
}

// SIGPIPE and SIGXFSZ are sent by a write that then fails, with EPIPE (the
// reader of a pipe has gone) or EFBIG (the file size limit, `ulimit -f`):
// caught, they leave the failure to the write, which the run reports as a
// file error, and the program ends with 1 and its message. A handler that
// does nothing rather than SIG_IGN, because programs started from this one
// (the window opens the user guide in a browser) inherit ignored signals,
// whereas caught ones are reset for them.
void LetTheWriteFail(int) {}

// Installs `handler` for `signal_number` unless the signal is not at its
// default action: ignored since the process started (nohup, a shell's
// `trap '' TERM`), or handled by a run-time that came first (a sanitizer's
// report of a fault).
void Install(int signal_number, void (*handler)(int), int flags) {
  struct sigaction old_action;
  if (::sigaction(signal_number, nullptr, &old_action) != 0) return;
  if ((old_action.sa_flags & SA_SIGINFO) != 0 || old_action.sa_handler != SIG_DFL) return;
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = flags;
  sigemptyset(&action.sa_mask);
  ::sigaction(signal_number, &action, nullptr);
}

}  // namespace

void RemoveFilesRegisteredForInterrupt() noexcept { ForEachFileRegisteredForInterrupt(Unlink); }

void InstallInterruptCleanup() {
  // Every signal whose default action ends the process, as Linux has them.
  // SIGKILL cannot be caught; SIGIO (also named SIGPOLL), SIGSTKFLT and
  // SIGPWR end a process on Linux only.
  static constexpr int kEnding[] = {
      SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU,
#ifdef __linux__
      SIGIO,
#ifdef SIGSTKFLT
      SIGSTKFLT,
#endif
#ifdef SIGPWR
      SIGPWR,
#endif
#endif
      // The faults, which dump core. Removing the files is as safe in them
      // as in the others: the handler reads only the registered paths and
      // calls nothing but unlink. A fault on an exhausted stack cannot run
      // a handler and ends the process as before.
      SIGILL, SIGTRAP, SIGABRT, SIGBUS, SIGFPE, SIGSEGV, SIGSYS,
  };
  for (int signal_number : kEnding) Install(signal_number, RemoveRegisteredFiles, SA_RESETHAND);
#ifdef SIGRTMIN
  // The real-time signals; those the C library keeps for itself lie below
  // SIGRTMIN.
  for (int signal_number = SIGRTMIN; signal_number <= SIGRTMAX; ++signal_number) {
    Install(signal_number, RemoveRegisteredFiles, SA_RESETHAND);
  }
#endif
  for (int signal_number : {SIGPIPE, SIGXFSZ}) Install(signal_number, LetTheWriteFail, SA_RESTART);
}

}  // namespace rowlink
