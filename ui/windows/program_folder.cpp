#include "ui/program_folder.h"

#include <windows.h>

#include "engine/utf16.h"

namespace rowlink::ui {

std::string ProgramFolder() {
  // Room for a long path, up to the system's limit of 32767 characters.
  std::wstring path(32768, L'\0');
  const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
  if (length == 0 || length >= path.size()) return {};
  path.resize(length);
  const size_t slash = path.find_last_of(L"\\/");
  return Utf16ToUtf8(slash == std::wstring::npos ? std::wstring_view()
                                                 : std::wstring_view(path).substr(0, slash));
}

}  // namespace rowlink::ui
