// The interrupt clean-up on Windows: a console control handler for Ctrl+C,
// Ctrl+Break and the closing of the console.
#include "engine/system/interrupt_cleanup.h"

#include <windows.h>

#include <string>

#include "engine/system/file_io.h"

namespace rowlink {
namespace {

// Through the file layer, which also reaches names longer than Windows's
// usual limit. The handler runs on an ordinary thread, so it may.
void Remove(const char* path) {
  try {
    RemoveFileQuietly(std::string(path));
  } catch (...) {
    // No memory for the path: nothing more can be done on the way out.
  }
}

// Windows calls this on a thread of its own. The files were created so that
// they can be removed while the run still has them open.
BOOL WINAPI RemoveRegisteredFiles(DWORD) {
  ForEachFileRegisteredForInterrupt(Remove);
  // Not handled: the system's own handler then ends the process.
  return FALSE;
}

}  // namespace

void RemoveFilesRegisteredForInterrupt() noexcept { ForEachFileRegisteredForInterrupt(Remove); }

void InstallInterruptCleanup() {
  // A process started to ignore Ctrl+C is not called for it.
  ::SetConsoleCtrlHandler(RemoveRegisteredFiles, TRUE);
}

}  // namespace rowlink
