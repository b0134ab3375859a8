// One batch conversion, from parameters to exit code.
#pragma once

#include <ostream>
#include <span>
#include <string>
#include <string_view>

namespace rowlink {

// Converts as the nine `parameters` say (see SettingsFromCommandLine) and
// returns the exit code: kExitSuccess only when the network file was
// written. Every refusal and error goes to `errors` as one line; an error
// is written as messages::kException (shell/messages.h) gives it. A run of
// the positional parameters ends with a second's pause, unless `pause` is
// false; a run by name (IsRunByName) never pauses.
int RunBatch(std::span<const std::string> parameters, std::string_view program_name,
             std::ostream& errors, bool pause = true);

}  // namespace rowlink
