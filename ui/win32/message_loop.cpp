#include "ui/win32/message_loop.h"

#include <algorithm>
#include <vector>

namespace rowlink::ui::win32 {
namespace {

std::vector<HWND>& OwnWindows() {
  static std::vector<HWND> windows;
  return windows;
}

bool IsPushButton(HWND control) {
  wchar_t name[16] = {};
  GetClassNameW(control, name, 16);
  if (lstrcmpiW(name, L"Button") != 0) return false;
  const LONG_PTR type = GetWindowLongPtrW(control, GWL_STYLE) & BS_TYPEMASK;
  return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON;
}

}  // namespace

void RegisterOwnWindow(HWND window) { OwnWindows().push_back(window); }

void UnregisterOwnWindow(HWND window) {
  auto& windows = OwnWindows();
  windows.erase(std::remove(windows.begin(), windows.end(), window), windows.end());
}

bool IsOwnWindow(HWND window) {
  if (window == nullptr) return false;
  HWND root = GetAncestor(window, GA_ROOT);
  const auto& windows = OwnWindows();
  return std::find(windows.begin(), windows.end(), root) != windows.end();
}

bool HandleDialogKeys(MSG& message) {
  if (!IsOwnWindow(message.hwnd)) return false;
  // Return presses the button that has the focus, whichever it is.
  if (message.message == WM_KEYDOWN && message.wParam == VK_RETURN) {
    HWND focus = GetFocus();
    if (focus != nullptr && IsOwnWindow(focus) && IsPushButton(focus)) {
      SendMessageW(focus, BM_CLICK, 0, 0);
      return true;
    }
  }
  return IsDialogMessageW(GetAncestor(message.hwnd, GA_ROOT), &message) != FALSE;
}

int RunMessageLoop() {
  MSG message{};
  for (;;) {
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got == 0 || got == -1) break;
    if (HandleDialogKeys(message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return message.message == WM_QUIT ? static_cast<int>(message.wParam) : 0;
}

}  // namespace rowlink::ui::win32
