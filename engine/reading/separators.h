// The separators that have names, as the window's list and the command line
// offer them. The window adds "other" (a text of the user's own) behind them.
#pragma once

#include <optional>
#include <string_view>

namespace rowlink {

struct NamedSeparator {
  std::string_view Name;   // as the user picks or types it
  std::string_view Bytes;  // what separates the cells
};

// In the window's order.
inline constexpr NamedSeparator kNamedSeparators[] = {
    {"tab", "\t"}, {"comma", ","}, {"semicolon", ";"}, {"blank", " "}};

// The separator called `name` exactly, or nothing.
inline std::optional<std::string_view> SeparatorNamed(std::string_view name) {
  for (const NamedSeparator& separator : kNamedSeparators) {
    if (separator.Name == name) return separator.Bytes;
  }
  return std::nullopt;
}

}  // namespace rowlink
