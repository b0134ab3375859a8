// The nine positional parameters of a batch run.
#pragma once

#include <span>
#include <stdexcept>
#include <string>

#include "engine/conversion_settings.h"

namespace rowlink {

// A parameter that is a whole number but not one the run can use.
class ParameterRefusal : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Builds the settings of a batch run from the parameters behind the
// program's name:
//   1 input path, 2 output path (both as given; the run trims them),
//   3 separator: "comma", "semicolon" or "blank" exactly, anything else a tab,
//   4, 5 the columns of the two ends of each tie,
//   6 value: 0 the constant 1, n > 0 column n, n < 0 no value,
//   7 lines to skip, 8 network kind (2: 2-mode), 9 tie kind (1: "*Edges").
// A missing parameter reads as the empty text; parameters behind the ninth
// are ignored. All number parameters are converted, in the order 4, 5, 8, 7,
// 6, 9, before anything else happens: the first one that is no whole number
// throws EConvertError. Then a column number outside 0 to 10000 (parameters
// 4, 5, and 6 when positive) throws ParameterRefusal. A batch run allows
// empty cells and loops and writes no further line information.
ConversionSettings SettingsFromCommandLine(std::span<const std::string> parameters);

}  // namespace rowlink
