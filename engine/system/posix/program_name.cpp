#include "engine/system/program_name.h"

#include <unistd.h>

#include <vector>

namespace rowlink {

std::string_view ProgramName(std::string_view path) {
  const size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string ProgramFolder() {
  // The kernel's link to the program's file names it whatever the program
  // was started by.
  std::vector<char> path(4096);
  const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size());
  if (length <= 0 || static_cast<size_t>(length) >= path.size()) return {};
  const std::string program(path.data(), static_cast<size_t>(length));
  return program.substr(0, program.rfind('/'));
}

}  // namespace rowlink
