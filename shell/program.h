// The program's start: the choice of mode from the command line.
#pragma once

#include <ostream>
#include <span>
#include <string>

namespace rowlink {

// Runs the program for the command line `arguments` (the program's own name
// first) and returns its exit code. "--help" or "-h" alone prints the usage,
// "--version" alone the version, both to `out`. Any other parameters make one
// batch conversion; messages and errors go to `errors`. Without parameters
// (which open the window in a build that has one, before this is called,
// as a file to open does: WindowInputFile)
// the usage goes to `errors` and the exit code is kExitFailure.
int RunProgram(std::span<const std::string> arguments, std::ostream& out, std::ostream& errors);

// The usage text: the nine parameters, their meanings and an example.
std::string UsageText();

}  // namespace rowlink
