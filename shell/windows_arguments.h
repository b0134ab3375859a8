// The command line of a Windows process in the form the program works with.
#pragma once

#include <string>
#include <vector>

namespace rowlink {

// The process's command line (which Windows keeps as UTF-16), split into the
// program's name and its parameters by SplitCommandLine, each as UTF-8. A
// lone surrogate, which UTF-8 cannot hold, becomes U+FFFD.
std::vector<std::string> ProcessArguments();

}  // namespace rowlink
