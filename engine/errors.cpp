#include "engine/errors.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#endif

namespace rowlink {

EInOutError::EInOutError(int code, std::string message, std::string path,
                         int system_error)
    : RowlinkError(message),
      code_(code),
      path_(std::move(path)),
      system_error_(system_error) {}

std::string InOutErrorMessage(int code) {
  switch (code) {
    case 2: return "The specified file was not found";
    // The "%s" is part of the message users have always seen.
    case 3: return "Invalid file name - %s";
    case 4: return "Too many open files";
    case 5: return "File access denied";
    case 100: return "Read beyond end of file";
    case 101: return "Disk full";
    case 106: return "Invalid numeric input";
    default: return "I/O error " + std::to_string(code);
  }
}

namespace {

// 0 for an error without a classic code.
int ClassicCode(int system_error) {
#ifdef _WIN32
  // The classic codes 2 to 5 are Windows's own numbers for these errors.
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
#else
  switch (system_error) {
    case ENOENT: return 2;
    case ENOTDIR:
    case ENAMETOOLONG: return 3;
    case EMFILE:
    case ENFILE: return 4;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR: return 5;
    case ENOSPC:
    case EDQUOT: return 101;
    default: return 0;
  }
#endif
}

}  // namespace

EInOutError FileError(std::string_view path, int system_error) {
  // Some system numbers coincide with classic codes (EIO is 5), so an error
  // without a classic code takes the generic text rather than the table.
  const int classic = ClassicCode(system_error);
  const int code = classic != 0 ? classic : system_error;
  std::string message = classic != 0 ? InOutErrorMessage(classic)
                                     : "I/O error " + std::to_string(system_error);
  return EInOutError(code, std::move(message), std::string(path), system_error);
}

}  // namespace rowlink
