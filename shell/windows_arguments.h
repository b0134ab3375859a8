// The command line of a Windows process in the form the program works with.
#pragma once

#include <string>
#include <vector>

namespace rowlink {

// The `count` parameters of `wide` (UTF-16, as wmain receives them) as UTF-8.
// A lone surrogate, which UTF-8 cannot hold, becomes U+FFFD.
std::vector<std::string> Utf8Arguments(int count, const wchar_t* const* wide);

}  // namespace rowlink
