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
// Refusals of the named options; {option} is the option as written up to
// its "=", for instance "--first".
inline constexpr std::string_view kUnknownOption = "Error: Unknown option {option}!";
inline constexpr std::string_view kOptionNotAlone =
    "Error: Option {option} takes no other parameters!";
inline constexpr std::string_view kOptionNeedsValue = "Error: Option {option} needs a value!";
inline constexpr std::string_view kOptionTakesNoValue = "Error: Option {option} takes no value!";
inline constexpr std::string_view kOptionNotANumber =
    "Error: Option {option} ({value}) is not a whole number!";
inline constexpr std::string_view kOptionOutOfRange =
    "Error: Option {option} ({number}) is out of range, not a number from {lowest} to {highest}!";
inline constexpr std::string_view kOptionNotAChoice =
    "Error: Option {option} ({value}) is not one of {choices}!";
inline constexpr std::string_view kOptionGivenTwice = "Error: Option {option} is given twice!";
inline constexpr std::string_view kOptionsGiveOneSetting =
    "Error: Options {first} and {second} give the same setting!";
inline constexpr std::string_view kOptionAndParameter =
    "Error: Option {option} and parameter {position} give the same setting!";
inline constexpr std::string_view kOptionMissing = "Error: Option {option} is missing!";
// A parameter that is no option and none of the nine: beside options that
// give the nine's settings, behind the ninth, or there beginning with "-".
inline constexpr std::string_view kUnknownParameter = "Error: Unknown parameter {parameter}!";
// A parameter behind the ninth of a run without options, which reads the
// nine as scripts rely on.
inline constexpr std::string_view kParameterIgnored =
    "Warning: Parameter {position} ({parameter}) was ignored!";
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
    kNotAColumn,         kUnknownOption,    kOptionNotAlone,        kOptionNeedsValue,
    kOptionTakesNoValue, kOptionNotANumber, kOptionOutOfRange,      kOptionNotAChoice,
    kOptionGivenTwice,   kOptionMissing,    kOptionsGiveOneSetting, kOptionAndParameter,
    kException,          kUsage,            kVersion,               kUnknownParameter,
    kParameterIgnored,
};

}  // namespace rowlink::messages
