// What the program's three windows share: a window class of their own, the
// window procedure that hands each message to its object, and their
// standing among the program's own windows.
#pragma once

#include <windows.h>

namespace rowlink::ui::win32 {

class WindowBase {
 public:
  WindowBase() = default;
  virtual ~WindowBase();
  WindowBase(const WindowBase&) = delete;
  WindowBase& operator=(const WindowBase&) = delete;

  HWND Handle() const { return window_; }
  // The window that becomes active when this one, active, closes (the main
  // window for the Info and Report windows), so that the user is back where
  // they were and its focused control has the focus again.
  void SetReturnWindow(HWND window) { return_to_ = window; }

 protected:
  // Creates the hidden top-level window of class `class_name` (registered
  // on first use) with `caption` and `style`. Controls are made in OnCreate.
  void CreateTopWindow(const wchar_t* class_name, const wchar_t* caption, DWORD style);
  // Creates the child control `id` of `window_class` at a place set later.
  HWND AddControl(int id, const wchar_t* window_class, const wchar_t* text, DWORD style,
                  DWORD ex_style = 0);

  virtual void OnCreate() {}
  // Places the controls and fonts for `dpi`; called again when the window
  // moves to a monitor of another density, after it took the place that
  // Windows suggests there.
  virtual void Layout(int dpi) = 0;
  // The window's close button: the window hides, unless a window overrides
  // it, handing the activation to its return window.
  virtual void OnClose();
  // Messages the window handles itself; the rest goes to the defaults here
  // (WM_DPICHANGED, WM_CLOSE, and Esc's Cancel, which closes the window as
  // its close button does) and then to Windows.
  virtual LRESULT OnMessage(UINT message, WPARAM wparam, LPARAM lparam);

  HWND window_ = nullptr;

 private:
  HWND return_to_ = nullptr;

  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
};

// The application's icon, from the program's resources (none in a program
// built without them).
HICON ApplicationIcon(bool small);

}  // namespace rowlink::ui::win32
