// The first line of an input file, for choosing its columns.
#pragma once

#include <string>

namespace rowlink {

struct FirstLine {
  enum Kind {
    Missing,  // no file of that name (a folder does not count)
    Empty,    // the file holds no data at all
    Special,  // a device or a pipe: its data could only be read once
    Read,     // Text holds the first line
  };
  Kind Status = Missing;
  std::string Text;  // without its line end, by the same rules as a run
};

// Reads only the first line of the file at `path`, however large the file.
// A file that exists but cannot be read throws EInOutError.
FirstLine ReadFirstLine(const std::string& path);

}  // namespace rowlink
