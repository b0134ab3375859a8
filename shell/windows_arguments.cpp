#include "shell/windows_arguments.h"

#include <windows.h>

namespace rowlink {

std::vector<std::string> Utf8Arguments(int count, const wchar_t* const* wide) {
  std::vector<std::string> arguments;
  arguments.reserve(static_cast<size_t>(count > 0 ? count : 0));
  for (int n = 0; n < count; ++n) {
    const int length =
        ::WideCharToMultiByte(CP_UTF8, 0, wide[n], -1, nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<size_t>(length > 0 ? length : 1), '\0');
    if (length > 0) {
      ::WideCharToMultiByte(CP_UTF8, 0, wide[n], -1, text.data(), length, nullptr, nullptr);
    }
    text.pop_back();  // the terminating NUL
    arguments.push_back(std::move(text));
  }
  return arguments;
}

}  // namespace rowlink
