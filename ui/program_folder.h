// Where the running program's file lies, which the Info window's link to the
// user guide beside it starts from. One file for each system (posix/,
// windows/); the build compiles one.
#pragma once

#include <string>

namespace rowlink::ui {

// The folder of the program's own file (UTF-8, without a separator at its
// end), whatever name or link it was started by; empty when the system does
// not say.
std::string ProgramFolder();

}  // namespace rowlink::ui
