/*
 * Returns the part of the start path behind its last slash, or all of it.
 */
#include "engine/program_name.h"

namespace rowlink {

std::string_view ProgramName(std::string_view path) {
  const size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace rowlink
