// Opening the windows on Linux: the window module is loaded when the program
// starts without parameters or with a file to open (WindowInputFile), and
// only then.
#pragma once

#include <ostream>
#include <string>

namespace rowlink {

// Loads the window module and runs its windows with the command line `argc`
// and `argv` (kept in the module's entry: the toolkit may change them);
// with an `input_file` (empty for none), the main window opens with it
// picked. Returns the windows' exit code.
// The module is looked for beside the program's own file, as in a build,
// then in the folder whose absolute path the install wrote into the
// program (the packages' library folder), and nowhere else. It is loaded
// only when neither it nor any folder above it may be changed by users
// other than root and the one the program runs as, and only when it is
// not cut short. Otherwise, or when it cannot be loaded (Qt is missing),
// writes "The windows could not be opened." and the reason to `errors` and
// returns kExitFailure.
int RunWindowModule(int& argc, char** argv, const std::string& input_file,
                    std::ostream& errors);

}  // namespace rowlink
