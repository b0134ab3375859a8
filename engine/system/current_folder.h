// The program's current folder, as the window's open dialog asks for it.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace rowlink {

// The program's current folder (UTF-8, ending with its folder separator)
// when it holds an ordinary file whose name ends in one of `endings` (".txt",
// say), the case of a to z aside; else empty. A folder that cannot be read
// holds none.
std::string CurrentFolderHolding(std::span<const std::string_view> endings);

}  // namespace rowlink
