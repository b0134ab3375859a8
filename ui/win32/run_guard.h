// How the windows stay painted, but deaf to the user, while a run works on
// the user-interface thread.
#pragma once

#include <windows.h>

#include <initializer_list>
#include <vector>

namespace rowlink::ui::win32 {

// While the object lives the program's own windows (`blocked`) are
// disabled and take no input, not even input posted to them; the run's
// message boxes take theirs as usual. Input that arrived meanwhile is
// dropped when the object goes. One guard at a time.
class RunGuard {
 public:
  explicit RunGuard(std::initializer_list<HWND> blocked);
  ~RunGuard();
  RunGuard(const RunGuard&) = delete;
  RunGuard& operator=(const RunGuard&) = delete;

  // Lets the windows repaint (a large file must not leave them blank)
  // without taking the user's input.
  static void Paint();

 private:
  static LRESULT CALLBACK DropInput(int code, WPARAM wparam, LPARAM lparam);
  bool IsBlocked(HWND window) const;

  std::vector<HWND> blocked_;
  std::vector<HWND> enabled_before_;
  HWND focus_before_ = nullptr;
  HWND active_before_ = nullptr;
  HHOOK hook_ = nullptr;
};

}  // namespace rowlink::ui::win32
