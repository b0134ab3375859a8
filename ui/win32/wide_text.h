// Texts between the windows (UTF-16) and the window logic (UTF-8).
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace rowlink::ui::win32 {

// `text` (UTF-8) as UTF-16; a malformed byte becomes U+FFFD.
std::wstring Wide(std::string_view text);
std::string Utf8(std::wstring_view text);

// The whole text of a window or control.
std::wstring WindowText(HWND window);

}  // namespace rowlink::ui::win32
