#include "ui/win32/window_base.h"

#include "ui/win32/message_loop.h"

namespace rowlink::ui::win32 {

WindowBase::~WindowBase() {
  if (window_ != nullptr) {
    UnregisterOwnWindow(window_);
    SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    DestroyWindow(window_);
  }
}

HICON ApplicationIcon(bool small) {
  const int size = GetSystemMetrics(small ? SM_CXSMICON : SM_CXICON);
  return static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1), IMAGE_ICON,
                                       size, size, LR_DEFAULTCOLOR | LR_SHARED));
}

void WindowBase::CreateTopWindow(const wchar_t* class_name, const wchar_t* caption, DWORD style) {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW existing{};
  existing.cbSize = sizeof existing;
  if (!GetClassInfoExW(instance, class_name, &existing)) {
    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof window_class;
    window_class.lpfnWndProc = Procedure;
    window_class.hInstance = instance;
    window_class.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
    window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    window_class.lpszClassName = class_name;
    window_class.hIcon = ApplicationIcon(false);
    window_class.hIconSm = ApplicationIcon(true);
    RegisterClassExW(&window_class);
  }
  window_ = CreateWindowExW(WS_EX_CONTROLPARENT, class_name, caption, style, CW_USEDEFAULT,
                            CW_USEDEFAULT, 100, 100, nullptr, nullptr, instance, this);
  if (window_ == nullptr) return;
  RegisterOwnWindow(window_);
  OnCreate();
  // The focused control always shows its focus mark, not only once the
  // keyboard was used.
  SendMessageW(window_, WM_UPDATEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS | UISF_HIDEACCEL),
               0);
}

HWND WindowBase::AddControl(int id, const wchar_t* window_class, const wchar_t* text, DWORD style,
                            DWORD ex_style) {
  return CreateWindowExW(ex_style, window_class, text, WS_CHILD | WS_CLIPSIBLINGS | style, 0, 0,
                         10, 10, window_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                         GetModuleHandleW(nullptr), nullptr);
}

void WindowBase::OnClose() {
  const bool active = GetActiveWindow() == window_;
  ShowWindow(window_, SW_HIDE);
  if (active && return_to_ != nullptr && IsWindowVisible(return_to_) &&
      IsWindowEnabled(return_to_)) {
    SetForegroundWindow(return_to_);
    SetActiveWindow(return_to_);
  }
}

LRESULT WindowBase::OnMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_DPICHANGED: {
      const auto* suggested = reinterpret_cast<const RECT*>(lparam);
      SetWindowPos(window_, nullptr, suggested->left, suggested->top, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      Layout(HIWORD(wparam));
      return 0;
    }
    case WM_CLOSE:
      OnClose();
      return 0;
    case WM_COMMAND:
      // Esc, which the dialog keys make a Cancel, closes the window as its
      // close button does.
      if (LOWORD(wparam) == IDCANCEL && HIWORD(wparam) == BN_CLICKED) {
        OnClose();
        return 0;
      }
      break;
    default:
      break;
  }
  return DefWindowProcW(window_, message, wparam, lparam);
}

LRESULT CALLBACK WindowBase::Procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lparam);
    auto* self = static_cast<WindowBase*>(create->lpCreateParams);
    self->window_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<WindowBase*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self == nullptr) return DefWindowProcW(window, message, wparam, lparam);
  return self->OnMessage(message, wparam, lparam);
}

}  // namespace rowlink::ui::win32
