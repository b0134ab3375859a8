// The Windows half of the table of I/O error codes (engine/system/errors.h). The
// classic codes 2 to 5 are Windows's own numbers for these errors.
#include <windows.h>

#include <string>

#include "engine/system/errors.h"
#include "engine/utf16.h"

namespace rowlink {

// Maps a Windows error to the classic I/O code: several path and name errors all give 3, both
// disk-full errors give 101, and any unlisted error gives 0.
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

std::string SystemErrorDescription(int system_error) {
  // Zero stands for no error, so no text is looked up.
  if (system_error == 0) return {};
  wchar_t* text = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, static_cast<DWORD>(system_error), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  // FormatMessageW allocated the buffer itself, and LocalFree releases it once it is copied; a
  // code with no system message gives an empty text.
  if (length == 0 || text == nullptr) return {};
  std::wstring wide(text, length);
  LocalFree(text);
  // System messages end in a line break, so a text ending in "\r\n" loses both characters.
  while (!wide.empty() && (wide.back() == L'\r' || wide.back() == L'\n' || wide.back() == L' ')) {
    wide.pop_back();
  }
  return Utf16ToUtf8(wide);
}

}  // namespace rowlink
