#include "engine/interrupt_cleanup.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <signal.h>
#include <unistd.h>
#endif

#include <csignal>
#include <cstring>

namespace rowlink {
namespace {

constexpr int kSlots = 4;
constexpr size_t kMaxPath = 4096;

// Written only outside the handler; a slot's path is complete before the
// slot is marked in use, and the mark goes before the path changes again.
char g_paths[kSlots][kMaxPath];
volatile sig_atomic_t g_in_use[kSlots];

#ifdef _WIN32

// Windows calls this on a thread of its own when Ctrl+C or Ctrl+Break is
// pressed or the console closes. The files were created so that they can
// be removed while the run still has them open.
BOOL WINAPI RemoveRegisteredFiles(DWORD) {
  for (int slot = 0; slot < kSlots; ++slot) {
    if (!g_in_use[slot]) continue;
    static wchar_t wide[kMaxPath];
    if (::MultiByteToWideChar(CP_UTF8, 0, g_paths[slot], -1, wide, kMaxPath) > 0) {
      ::DeleteFileW(wide);
    }
  }
  // Not handled: the system's own handler then ends the process.
  return FALSE;
}

}  // namespace

void InstallInterruptCleanup() {
  // A process started to ignore Ctrl+C is not called for it.
  ::SetConsoleCtrlHandler(RemoveRegisteredFiles, TRUE);
}

#else

void RemoveRegisteredFiles(int signal_number) {
  for (int slot = 0; slot < kSlots; ++slot) {
    if (g_in_use[slot]) ::unlink(g_paths[slot]);
  }
  // The handler was reset to the default on entry, so this ends the process
  // once the handler returns, with the status the signal gives.
  ::raise(signal_number);
}

}  // namespace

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

#endif

RemovedOnInterrupt::RemovedOnInterrupt(const std::string& path) : slot_(-1) {
  if (path.size() >= kMaxPath) return;
  for (int slot = 0; slot < kSlots; ++slot) {
    if (!g_in_use[slot]) {
      std::memcpy(g_paths[slot], path.c_str(), path.size() + 1);
      g_in_use[slot] = 1;
      slot_ = slot;
      return;
    }
  }
}

RemovedOnInterrupt::~RemovedOnInterrupt() {
  if (slot_ >= 0) g_in_use[slot_] = 0;
}

}  // namespace rowlink
