// The application's title, which captions its message boxes and which the
// Info window shows as the program's name.
#pragma once

#include <string_view>

namespace rowlink::ui {

inline constexpr std::string_view kApplicationTitle = "Rowlink";

}  // namespace rowlink::ui
