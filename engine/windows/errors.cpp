// The Windows half of the table of I/O error codes (engine/errors.h). The
// classic codes 2 to 5 are Windows's own numbers for these errors.
#include <windows.h>

#include "engine/errors.h"

namespace rowlink {

int ClassicInOutCode(int system_error) {
  switch (static_cast<DWORD>(system_error)) {
    case ERROR_FILE_NOT_FOUND: return 2;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_DIRECTORY: return 3;
    case ERROR_TOO_MANY_OPEN_FILES: return 4;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT: return 5;
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_DISK_FULL: return 101;
    default: return 0;
  }
}

}  // namespace rowlink
