#include "shell/windows_arguments.h"

#include <windows.h>

#include <string_view>

#include "engine/utf16.h"
#include "shell/command_line.h"

namespace rowlink {

std::vector<std::string> ProcessArguments() {
  const std::string text = Utf16ToUtf8(std::wstring_view(::GetCommandLineW()));
  // Splitting UTF-8 gives what splitting UTF-16 would: only blanks, control
  // characters and quotes count, and they are single bytes in both.
  std::vector<std::string> arguments = SplitCommandLine(text);
  if (arguments.empty()) arguments.emplace_back("rowlink");
  return arguments;
}

}  // namespace rowlink
