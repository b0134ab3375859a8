// One conversion from a delimited text file to a network file.
#pragma once

#include "engine/conversion_observer.h"
#include "engine/conversion_settings.h"

namespace rowlink {

// How a run ended, when it returned.
enum class RunOutcome {
  Written,  // the network file is in place
  Refused,  // a check failed before any file was read: missing input, blank
            // output path, empty separator
  Stopped,  // stopped on an empty cell or a loop: an interactive run, or a
            // batch run that checks its cells (BatchChecksCells)
};

// Reads the input file once (an interactive run counts its lines first),
// gives every distinct name of the chosen columns a vertex number, and writes
// the network file:
//
//   *Vertices <all>[ <first mode>]     header; the count of the first mode
//   1 "name"                           follows only in a 2-mode network
//   ...
//   *Edges   (or *Arcs)
//   1 2[ value][ info 1][ info 2]      one line per non-blank data line
//
// Every line ends with CR LF. In a 2-mode network the vertices of the second
// column are numbered after those of the first.
//
// The new network file replaces an old one only when it is complete: after a
// refusal, a stop or an error the file at OutputPath is as it was. The run
// keeps its vertex and tie lines in work files beside the output file,
// under names no other file has, and removes them on every way out.
//
// Reports through `observer` as ConversionObserver says. File errors throw
// EInOutError; nothing else is thrown but std::bad_alloc.
RunOutcome RunConversion(const ConversionSettings& settings, ConversionObserver& observer);

}  // namespace rowlink
