#include "engine/interrupt_cleanup.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <signal.h>
#include <unistd.h>
#endif

#include <atomic>
#include <csignal>
#include <cstring>
#include <string>

#include "engine/file_io.h"

namespace rowlink {
namespace {

constexpr int kSlots = 4;
constexpr size_t kMaxPath = 4096;

// Written only outside the handler; a slot's path is complete before the
// slot is marked in use (a release store, which the handler's acquire load
// pairs with: on Windows the handler runs on another thread), and the mark
// goes before the path changes again.
char g_paths[kSlots][kMaxPath];
std::atomic<int> g_in_use[kSlots];
static_assert(std::atomic<int>::is_always_lock_free, "the handler may only touch lock-free atomics");

#ifdef _WIN32

// Windows calls this on a thread of its own when Ctrl+C or Ctrl+Break is
// pressed or the console closes. The files were created so that they can
// be removed while the run still has them open.
// Being an ordinary thread, it may remove them through the file layer,
// which also reaches names longer than Windows's usual limit.
BOOL WINAPI RemoveRegisteredFiles(DWORD) {
  RemoveFilesRegisteredForInterrupt();
  // Not handled: the system's own handler then ends the process.
  return FALSE;
}

}  // namespace

void RemoveFilesRegisteredForInterrupt() noexcept {
  for (int slot = 0; slot < kSlots; ++slot) {
    if (g_in_use[slot].load(std::memory_order_acquire)) {
      RemoveFileQuietly(std::string(g_paths[slot]));
    }
  }
}

void InstallInterruptCleanup() {
  // A process started to ignore Ctrl+C is not called for it.
  ::SetConsoleCtrlHandler(RemoveRegisteredFiles, TRUE);
}

#else

// Only async-signal-safe calls here.
void UnlinkRegisteredFiles() noexcept {
  for (int slot = 0; slot < kSlots; ++slot) {
    if (g_in_use[slot].load(std::memory_order_acquire)) ::unlink(g_paths[slot]);
  }
}

void RemoveRegisteredFiles(int signal_number) {
  UnlinkRegisteredFiles();
  // The handler was reset to the default on entry, so this ends the process
  // once the handler returns, with the status the signal gives.
  ::raise(signal_number);
}

}  // namespace

void RemoveFilesRegisteredForInterrupt() noexcept { UnlinkRegisteredFiles(); }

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
    if (!g_in_use[slot].load(std::memory_order_relaxed)) {
      std::memcpy(g_paths[slot], path.c_str(), path.size() + 1);
      g_in_use[slot].store(1, std::memory_order_release);
      slot_ = slot;
      return;
    }
  }
}

RemovedOnInterrupt::~RemovedOnInterrupt() {
  if (slot_ >= 0) g_in_use[slot_].store(0, std::memory_order_release);
}

}  // namespace rowlink
