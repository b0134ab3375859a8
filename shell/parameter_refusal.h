// The refusal of a command line that names no run the program can make.
#pragma once

#include "engine/system/errors.h"

namespace rowlink {

// A parameter or an option the run cannot use: a column number out of range,
// an unknown option, an option without its value, a setting given twice.
// what() is the message; the batch entry shows it alone, as the run shows
// its own refusals, and nothing is read or written.
class ParameterRefusal : public RowlinkError {
 public:
  using RowlinkError::RowlinkError;
  const char* ClassName() const override { return "ParameterRefusal"; }
};

}  // namespace rowlink
