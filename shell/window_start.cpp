#include "shell/window_start.h"

#include "engine/system/file_io.h"
#include "shell/named_options.h"

namespace rowlink {

std::optional<std::string> WindowInputFile(std::span<const std::string> arguments) {
  if (arguments.size() != 2) return std::nullopt;
  const std::string& parameter = arguments[1];
  if (parameter.empty() || IsOption(parameter) || parameter == kShortHelpOption) return std::nullopt;
  if (!IsRegularFile(parameter)) return std::nullopt;
  return parameter;
}

}  // namespace rowlink
