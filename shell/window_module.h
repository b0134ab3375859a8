// Opening the windows on Linux: the window module is loaded when the program
// starts without parameters, and only then.
#pragma once

#include <ostream>

namespace rowlink {

// Loads the window module and runs its windows; returns their exit code.
// The module is looked for beside the program's own file, as in a build,
// then in the program's library folder, as the packages install it.
// When the module cannot be loaded (it is missing, or Qt is), writes "The
// windows could not be opened." and the system's reason to `errors` and
// returns kExitFailure.
int RunWindowModule(int& argc, char** argv, std::ostream& errors);

}  // namespace rowlink
