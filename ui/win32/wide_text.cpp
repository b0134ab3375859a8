#include "ui/win32/wide_text.h"

#include "engine/utf16.h"

namespace rowlink::ui::win32 {

std::wstring Wide(std::string_view text) {
  std::wstring wide;
  if (Utf8ToUtf16(text, wide)) return wide;
  // Not UTF-8: the system's conversion marks what it cannot read.
  const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                       nullptr, 0);
  wide.assign(static_cast<size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
  return wide;
}

std::string Utf8(std::wstring_view text) { return Utf16ToUtf8(text); }

std::wstring WindowText(HWND window) {
  std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  const int length = GetWindowTextW(window, text.data(), static_cast<int>(text.size()));
  text.resize(static_cast<size_t>(length > 0 ? length : 0));
  return text;
}

}  // namespace rowlink::ui::win32
