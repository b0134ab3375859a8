// How the program names itself in its messages, and where its own file
// lies. Each system's program_name.cpp (engine/system/posix/, engine/system/windows/)
// defines both.
#pragma once

#include <string>
#include <string_view>

namespace rowlink {

// The program's file name from the path it was started by, without the
// folder and, on Windows, without ".exe" in any case, so that messages name
// the program alike on every system. The result views `path`.
std::string_view ProgramName(std::string_view path);

// The folder of the program's own file (UTF-8, without a separator at its
// end), whatever name or link it was started by; empty when the system does
// not say. The Info window's link to the guide and the Linux program's
// window module are found from it.
std::string ProgramFolder();

}  // namespace rowlink
