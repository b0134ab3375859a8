// Whether a start of the program with windows opens them with a file: a
// file dropped on the program's icon, or opened with it from the file
// manager, arrives as the program's only parameter.
#pragma once

#include <optional>
#include <span>
#include <string>

namespace rowlink {

// The file to open the windows with, for the command line `arguments` (the
// program's own name first): the one parameter, when it names an existing
// ordinary file (through links), and nothing otherwise. A folder, a named
// pipe or a device is no such file (the window would wait on a pipe's or a
// device's first line for ever); nor is an option (IsOption, or kShortHelpOption),
// whichever file it names, so that --help and --version keep their
// meaning. Two or more parameters, and one that names nothing, make a
// batch run as before. The path is returned as given (UTF-8 on Windows,
// the system's bytes on Linux), relative to the current directory when it
// is relative.
std::optional<std::string> WindowInputFile(std::span<const std::string> arguments);

}  // namespace rowlink
