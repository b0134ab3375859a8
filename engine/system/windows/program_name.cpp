/*
 * Works out a program's display name from a path and finds the folder that holds the running
 * executable, accepting either slash in Windows paths.
 */
#include "engine/system/program_name.h"

#include <windows.h>

#include "engine/text.h"
#include "engine/utf16.h"

namespace rowlink {

std::string_view ProgramName(std::string_view path) {
  const size_t slash = path.find_last_of("/\\");
  std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  // Strips a final ".exe", its letters compared through FoldByte, only when something is left in
  // front of it: "a.EXE" gives "a", while ".exe" alone is kept.
  if (name.size() > 4 && name[name.size() - 4] == '.' &&
      FoldByte(name[name.size() - 3]) == 'E' && FoldByte(name[name.size() - 2]) == 'X' &&
      FoldByte(name[name.size() - 1]) == 'E') {
    name.remove_suffix(4);
  }
  return name;
}

std::string ProgramFolder() {
  // Room for a long path, up to the system's limit of 32767 characters.
  std::wstring path(32768, L'\0');
  const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
  // Zero is a failure, and a length that fills the whole buffer means the path was cut short, so
  // both give an empty folder.
  if (length == 0 || length >= path.size()) return {};
  path.resize(length);
  const size_t slash = path.find_last_of(L"\\/");
  // A module path with no slash at all gives an empty folder.
  return Utf16ToUtf8(slash == std::wstring::npos ? std::wstring_view()
                                                 : std::wstring_view(path).substr(0, slash));
}

}  // namespace rowlink
