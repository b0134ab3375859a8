// The texts that the command line writes itself, word for word as scripts
// may look for them; a run's own texts are in engine/messages.h, whose rules
// hold here too: variable parts are written {like_this}, and the user
// guide's table of messages lists every text (docs/tests/ holds it to them).
#pragma once

#include <string_view>

#include "engine/messages.h"

namespace rowlink::messages {

// A column parameter that is a whole number out of the field table's range.
inline constexpr std::string_view kNotAColumn =
    "Error: Parameter {position} ({number}) is not a column number from 0 to 10000!";
// An error that ends a batch run: its class (for instance "EInOutError"),
// the program's name and the error's text.
inline constexpr std::string_view kException =
    "Exception {class} in module {program}: {message}.";
// The first line of the usage that --help prints.
inline constexpr std::string_view kUsage =
    "Usage: rowlink INPUT OUTPUT SEPARATOR FIRST SECOND VALUE SKIP MODE DIRECTION";
// What --version prints.
inline constexpr std::string_view kVersion = "rowlink {version}";

inline constexpr std::string_view kShellMessages[] = {
    kNotAColumn, kException, kUsage, kVersion,
};

}  // namespace rowlink::messages
