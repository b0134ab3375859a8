// How the program names itself in its messages.
#pragma once

#include <string_view>

namespace rowlink {

// The program's file name from the path it was started by, without the
// folder and, on Windows, without ".exe" in any case, so that messages name
// the program alike on every system. The result views `path`. Each system's
// program_name.cpp (engine/posix/, engine/windows/) defines it.
std::string_view ProgramName(std::string_view path);

}  // namespace rowlink
