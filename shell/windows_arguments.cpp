#include "shell/windows_arguments.h"

#include <windows.h>

#include <cwchar>

#include "shell/command_line.h"

namespace rowlink {

std::vector<std::string> ProcessArguments() {
  const wchar_t* wide = ::GetCommandLineW();
  const int size = static_cast<int>(std::wcslen(wide));
  std::string text;
  if (size > 0) {
    const int length = ::WideCharToMultiByte(CP_UTF8, 0, wide, size, nullptr, 0, nullptr, nullptr);
    text.resize(static_cast<size_t>(length > 0 ? length : 0));
    ::WideCharToMultiByte(CP_UTF8, 0, wide, size, text.data(), length, nullptr, nullptr);
  }
  // Splitting UTF-8 gives what splitting UTF-16 would: only blanks, control
  // characters and quotes count, and they are single bytes in both.
  std::vector<std::string> arguments = SplitCommandLine(text);
  if (arguments.empty()) arguments.emplace_back("rowlink");
  return arguments;
}

}  // namespace rowlink
