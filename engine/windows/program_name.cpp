#include "engine/program_name.h"

#include "engine/text.h"

namespace rowlink {

std::string_view ProgramName(std::string_view path) {
  const size_t slash = path.find_last_of("/\\");
  std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  if (name.size() > 4 && name[name.size() - 4] == '.' &&
      FoldByte(name[name.size() - 3]) == 'E' && FoldByte(name[name.size() - 2]) == 'X' &&
      FoldByte(name[name.size() - 1]) == 'E') {
    name.remove_suffix(4);
  }
  return name;
}

}  // namespace rowlink
