#include "ui/win32/run_guard.h"

#include <shellapi.h>

#include <algorithm>

namespace rowlink::ui::win32 {
namespace {

RunGuard* current_guard = nullptr;

bool IsUserInput(UINT message) {
  return (message >= WM_KEYFIRST && message <= WM_KEYLAST) ||
         (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) ||
         (message >= WM_NCMOUSEMOVE && message <= WM_NCXBUTTONDBLCLK) ||
         message == WM_NCMOUSEHOVER || message == WM_NCMOUSELEAVE || message == WM_MOUSEHOVER ||
         message == WM_MOUSELEAVE || message == WM_CLOSE || message == WM_SYSCOMMAND ||
         message == WM_CONTEXTMENU || message == WM_INPUT;
}

}  // namespace

RunGuard::RunGuard(std::initializer_list<HWND> blocked) : blocked_(blocked) {
  blocked_.erase(std::remove(blocked_.begin(), blocked_.end(), nullptr), blocked_.end());
  focus_before_ = GetFocus();
  active_before_ = GetActiveWindow();
  current_guard = this;
  // Messages that a window takes from the queue pass the hook first, also
  // in a message box's own loop; input for the blocked windows dies there.
  hook_ = SetWindowsHookExW(WH_GETMESSAGE, DropInput, nullptr, GetCurrentThreadId());
  for (HWND window : blocked_) {
    if (IsWindowEnabled(window)) enabled_before_.push_back(window);
    EnableWindow(window, FALSE);
  }
}

RunGuard::~RunGuard() {
  // Input that arrived during the run goes now, to the hook, so that no
  // click made while the run worked acts after it.
  MSG message{};
  while (PeekMessageW(&message, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
  }
  while (PeekMessageW(&message, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) {
  }
  if (hook_ != nullptr) UnhookWindowsHookEx(hook_);
  current_guard = nullptr;
  for (HWND window : enabled_before_) {
    if (IsWindow(window)) EnableWindow(window, TRUE);
  }
  if (active_before_ != nullptr && IsWindow(active_before_) && IsWindowVisible(active_before_)) {
    SetActiveWindow(active_before_);
  }
  if (focus_before_ != nullptr && IsWindow(focus_before_) && IsWindowVisible(focus_before_)) {
    SetFocus(focus_before_);
  }
}

void RunGuard::Paint() {
  // Only what paints is taken from the queue; sent messages are handled by
  // any look into it.
  MSG message{};
  while (PeekMessageW(&message, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE)) {
    DispatchMessageW(&message);
  }
}

bool RunGuard::IsBlocked(HWND window) const {
  if (window == nullptr) return false;
  HWND root = GetAncestor(window, GA_ROOT);
  return std::find(blocked_.begin(), blocked_.end(), root) != blocked_.end();
}

LRESULT CALLBACK RunGuard::DropInput(int code, WPARAM wparam, LPARAM lparam) {
  if (code == HC_ACTION && wparam == PM_REMOVE && current_guard != nullptr) {
    auto* message = reinterpret_cast<MSG*>(lparam);
    if ((IsUserInput(message->message) || message->message == WM_DROPFILES) &&
        current_guard->IsBlocked(message->hwnd)) {
      // A dropped file's list is the receiver's to free.
      if (message->message == WM_DROPFILES) DragFinish(reinterpret_cast<HDROP>(message->wParam));
      message->message = WM_NULL;
    }
  }
  return CallNextHookEx(nullptr, code, wparam, lparam);
}

}  // namespace rowlink::ui::win32
