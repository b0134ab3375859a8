// The program's exit codes. Scripts test them, so they never change.
#pragma once

namespace rowlink {

// The network file was written, or help or the version was shown.
constexpr int kExitSuccess = 0;
// Anything else: a refusal, a bad parameter, a file error, or no parameters.
constexpr int kExitFailure = 1;

}  // namespace rowlink
