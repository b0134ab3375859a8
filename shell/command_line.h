// The nine positional parameters of a batch run.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/conversion_settings.h"
#include "shell/parameter_refusal.h"

namespace rowlink {

// Splits a whole command line, as Windows hands it to a program, into the
// program's name and its parameters, by the rules that batch callers of
// Rowlink rely on:
//   - parameters are separated by one or more characters of codes 1 to 32;
//   - a double quote opens a stretch that runs to the next double quote or
//     to the end, and belongs to the parameter, blanks included, without the
//     quotes; stretches that touch make one parameter;
//   - two double quotes at the start of a parameter are skipped, so an empty
//     quoted argument gives no parameter at all;
//   - there is no escape character: a backslash is a backslash, and no
//     parameter holds a double quote.
// Works on UTF-8 as on any encoding whose multi-byte characters have no
// bytes below 128. The first element is the program's name.
std::vector<std::string> SplitCommandLine(std::string_view command_line);

// Builds the settings of a batch run from the parameters behind the
// program's name.
//
// Without options (parameters that begin with "--"), the nine positional
// parameters:
//   1 input path, 2 output path (both as given; the run trims them),
//   3 separator: "comma", "semicolon" or "blank" exactly, anything else a tab,
//   4, 5 the columns of the two ends of each tie,
//   6 value: 0 the constant 1, n > 0 column n, n < 0 no value,
//   7 lines to skip, 8 network kind (2: 2-mode), 9 tie kind (1: "*Edges").
// A missing parameter reads as the empty text. All number parameters are
// converted, in the order 4, 5, 8, 7, 6, 9, before anything else happens:
// the first one that is no whole number throws EConvertError. Then a
// column number outside 0 to 10000 (parameters 4, 5, and 6 when positive)
// throws ParameterRefusal. Then a parameter behind the ninth that begins
// with "-" throws ParameterRefusal (messages::kUnknownParameter); any other
// is ignored, with the warning messages::kParameterIgnored. Such a run
// allows empty cells and loops and writes no further line information.
//
// With options (see ReadOptions in shell/named_options.h, which throws their
// refusals first, a tenth positional parameter's among them): without
// positional parameters, a run by name, of NamedRunDefaults() and the
// options; with them, the positional parameters' run as above, which the
// options complete. Either way the run stops at empty cells and loops as
// the options say.
//
// The warnings, each a line for the user, are added to `warnings` when it
// is given.
ConversionSettings SettingsFromCommandLine(std::span<const std::string> parameters,
                                           std::vector<std::string>* warnings = nullptr);

// Whether `parameters`, which SettingsFromCommandLine took, make a run by
// name: options, and no positional parameter. Such a run ends as soon as
// its files are safe; a run of the nine positional parameters ends with its
// second's pause, which batch files may wait on.
bool IsRunByName(std::span<const std::string> parameters);

}  // namespace rowlink
