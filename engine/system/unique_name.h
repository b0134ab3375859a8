// Names for the files that the program makes beside a user's file.
#pragma once

#include <string>

namespace rowlink {

// Six letters and digits that differ from call to call and from process to
// process. They make a clash unlikely; the file layer still creates such a
// file only where no file of that name exists, and tries another suffix if
// one does.
std::string UniqueSuffix();

}  // namespace rowlink
